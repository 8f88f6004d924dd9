// The bonus-stage offer after a won league: the coin hunt's arena on the menu's table, accepted by rewarded video or declined.
#pragma once
#include "platform/core/GameObject.h"
#include "frontend/OfferVideo.h"
#include "platform/ui/Controls.h"
#include <vector>

class MapController;

// The offer's preview: the bonus arena with its chests and coins (or rocks) in place of the menu's arena.
class BonusStageDisplayPreview : public engine::Component {
public:
    float displaySize = 1.0f;       // the preview arena's scale
    float displaySizeItems = 1.0f;  // each previewed object's scale
    // What the preview stands in for while it is up (the menu's arena and its controls).
    std::vector<engine::Ref<engine::GameObject>> hidden;
    engine::Ref<engine::GameObject> stage;

    void Start() override;
    void OnDestroy() override;
};

class UIBonusStage : public engine::Component {
public:
    static inline const char* kTemplate = "Prefabs/UI/BonusStageGroup";

    engine::Ref<engine::ui::Button> buttonAccepted;  // "buttonBonusAccept": a video, then the bonus stage
    engine::Ref<engine::ui::Button> buttonNotNow;    // "buttonBonusNotNow": on to the rest of the league's end
    engine::Ref<engine::ui::Text> coinText;           // what a full clear pays
    engine::Ref<engine::ui::Text> messageText;

    void Start() override;

    void onClickAccepted();
    void onClickNotNow();

private:
    void Close();
    offer_video::State video_;
};

// Registers the offer's template (the menu opens it when the league's end makes it due).
void RegisterBonusStageOffer();
