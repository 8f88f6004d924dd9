// The rewarded video an offer card plays before it lets the player in (the VIP challenger, the bonus stage).
#include "frontend/OfferVideo.h"
#include "common/Global.h"
#include "platform/core/Services.h"
#include "progression/Toast.h"
#include "services/ThirdPartySDK.h"
#include <vector>

namespace offer_video {

void Ask(engine::Component& card, State& state, std::initializer_list<engine::ui::Button*> buttons,
         std::function<void()> watched) {
    if (state.busy()) return;
    Global::PlayButtonClick();
    ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>();
    if (!sdk) return;
    state.asking = true;
    std::vector<engine::Ref<engine::ui::Button>> held;
    for (engine::ui::Button* b : buttons)
        if (b) {
            b->interactable = false;
            held.emplace_back(b);
        }
    engine::Ref<engine::Component> self(&card);
    State* kept = &state;  // lives in the card: touched only while the card does
    bool answered = false;
    bool* answeredNow = &answered;
    sdk->ShowRewardedAd([self, kept, held, watched, answeredNow](bool seen) {
        if (answeredNow) *answeredNow = true;
        if (!self) return;
        kept->asking = false;
        for (const auto& b : held)
            if (b) b->interactable = true;
        if (!seen) return;  // the offer stays open
        kept->leaving = true;
        watched();
    });
    if (answered && !state.leaving)
        if (engine::Transform* panel = card.transform().Find("card")) toast::Show(panel, toast::kNoVideo);
    answeredNow = nullptr;
}

}  // namespace offer_video
