// Free plays and the advert start of the endless menu; the battle opens once a wing is drawn.
#include "modes/EndlessModeStartButton.h"
#include "common/Global.h"
#include "modes/EndlessRules.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Services.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "services/RewardedVideo.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "tops/DrawLine.h"

namespace {
// Chooses between a free start and an advert start, and keeps either hidden until enough ink is
// drawn. Initialize sets the button from the stored free plays, while the draw line's bar event
// drives Reveal, which swaps the hint for the button group. A tap then loads the battle, or plays
// a video that grants one play and brings the free start back.
constexpr float kRevealInk = 0.3f;  // as the menu's start: no battle with a bare top
}  // namespace

void EndlessModeStartButton::Start() {
    if (buttonDefaultStart) buttonDefaultStart->onClick.Add([this] { StartRun(); });
    if (buttonAdStart) buttonAdStart->onClick.Add([this] { WatchAd(); });
    if (DrawLine* d = drawLine.get()) barSubscription_ = d->OnPRBar.Add([this](float fill) { Reveal(fill); });
    engine::ui::CanvasGroup::SetShown(group.get(), false);
    engine::ui::CanvasGroup::SetShown(hintGroup.get(), true);
}

void EndlessModeStartButton::OnDestroy() {
    // An id of 0 means nothing was subscribed. Removing it matters because the callback holds a
    // bare this pointer.
    if (DrawLine* d = drawLine.get(); d && barSubscription_) d->OnPRBar.Remove(barSubscription_);
}

void EndlessModeStartButton::Initialize(bool freshRun) {
    if (!freshRun) {
        ShowDefault();
        return;
    }
    const auto f = endless_rules::CheckFreePlays(Data::EndlessModeFreePlayCount(),
                                                 Quorvane::DataConfig::Get_Quorvane_EndlessMode_FreePlayCount(),
                                                 Data::IsFreePlayIntervalHoursPassed());
    // Written back when a refill changed it: with 0 stored, the wait over and a parameter of 3,
    // the stored count becomes 3.
    if (f.afterCheck != f.stored) Data::EndlessModeFreePlayCount(f.afterCheck);
    if (f.available) ShowDefault();
    else ShowAd(true);
    engine::EventLog::Emit("endless_menu", {{"freePlays", Data::EndlessModeFreePlayCount()}, {"adStart", adMode_}});
}

void EndlessModeStartButton::ShowDefault() {
    adMode_ = false;
    if (buttonDefaultStart) buttonDefaultStart->gameObject().SetActive(true);
    if (buttonAdStart) buttonAdStart->gameObject().SetActive(false);
}

void EndlessModeStartButton::ShowAd(bool enabled) {
    adMode_ = true;
    if (buttonDefaultStart) buttonDefaultStart->gameObject().SetActive(false);
    if (buttonAdStart) {
        buttonAdStart->gameObject().SetActive(true);
        buttonAdStart->interactable = enabled;
    }
}

void EndlessModeStartButton::Reveal(float ink) {
    const bool want = ink >= kRevealInk;
    // The bar may report many times while drawing; acting just on a crossing keeps the pop-in from
    // restarting. Falling below 0.3 again brings the hint back.
    if (want == shown_) return;
    shown_ = want;
    engine::ui::CanvasGroup::SetShown(group.get(), want);
    engine::ui::CanvasGroup::SetShown(hintGroup.get(), !want);
    if (want && group) {
        group->transform().setLocalScale(glm::vec3(0.8f));
        engine::Tween::Scale(group->transform(), glm::vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack);
    }
}

void EndlessModeStartButton::StartRun() {
    if (starting_ || adMode_) return;  // a second tap during the scene switch starts nothing more
    starting_ = true;
    Global::PlayButtonClick();
    engine::SceneManager::LoadScene("InGame");
}

void EndlessModeStartButton::WatchAd() {
    if (!buttonAdStart || !buttonAdStart->interactable) return;
    Global::PlayButtonClick();
    // Locked while the video is pending, so a second tap cannot ask for another; ShowAd(true)
    // unlocks it on failure.
    buttonAdStart->interactable = false;
    auto* ads = engine::Services::Find<RewardedVideo>();
    if (!ads) {
        ShowAd(true);
        return;
    }
    engine::Ref<EndlessModeStartButton> self(this);
    ads->ShowRewardedAd([self](bool completed) {
        // The answer may come after the scene has closed, so the reference is tested before use.
        if (!self) return;
        if (!completed) {
            self->ShowAd(true);
            return;
        }
        // Set rather than added: the advert start appears when the count is 0, so this grants
        // exactly one play.
        Data::EndlessModeFreePlayCount(1);
        self->ShowDefault();
        if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->AnalyticsLogEventDadPlayReward("endless_play");
    });
}
