// The VIP challenger offer after a won league: the challenger top on the menu's preview, accepted by rewarded video or declined.
#pragma once
#include "platform/core/GameObject.h"
#include "frontend/OfferVideo.h"
#include "platform/ui/Controls.h"

class UIVIPChallenger : public engine::Component {
public:
    static inline const char* kTemplate = "Prefabs/UI/VipChallengerGroup";

    engine::Ref<engine::ui::Button> buttonAccepted;  // "buttonVipAccept": a video, then the VIP battle
    engine::Ref<engine::ui::Button> buttonNotNow;    // "buttonVipNotNow": on to the rest of the league's end
    engine::Ref<engine::ui::RectTransform> topIcon;

    void Start() override;

    void onClickAccepted();
    void onClickNotNow();

private:
    // The menu's own controls are hidden while the offer is up: the offer is the one thing to answer, and its title
    // and the challenger on the table take the bracket's place.
    engine::Ref<engine::GameObject> menuCanvas_;
    offer_video::State video_;
};

// Registers the offer's template and binds ChallengerSkinStock for the run.
void RegisterVipChallengerOffer();
