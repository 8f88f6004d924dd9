// Wires the template menu's buttons and switches to the template flags and the two pages.
#include "ui/OptionMenu.h"
#include "platform/services/Device.h"
#include "state/DataConfig.h"
#include "state/HyperCasualTemplate.h"

using Flags = HyperCasualTemplate::Data;

// Shows and hides the menu and ties its controls to the stored template flags. A sound change is
// written to the flag and then announced by event, which each ToggleSound follows to mute its own
// audio source.
void OptionMenu::SetShow(bool show) {
    if (canvasGroup) {
        // Alpha alone would leave an invisible menu that still catches touches, so all three
        // change together.
        canvasGroup->alpha = show ? 1.0f : 0.0f;
        canvasGroup->blocksRaycasts = show;
        canvasGroup->interactable = show;
    }
    // Listeners hear real changes only; the SetShow(false) in Start raises no event on a menu that
    // was never shown.
    if (isShow_ != show) {
        isShow_ = show;
        isShowChanged_(show);
    }
}

void OptionMenu::ShowMenu() { SetShow(true); }
void OptionMenu::HideMenu() { SetShow(false); }

void OptionMenu::Start() {
    SetShow(false);
    engine::Ref<OptionMenu> self = this;
    if (buttonOpen) buttonOpen->onClick.Add([self] { if (self) self->ShowMenu(); });
    if (buttonClose) buttonClose->onClick.Add([self] { if (self) self->HideMenu(); });
    if (toggleSound) {
        // Set silently, or loading the stored value would count as a switch by the player.
        toggleSound->SetIsOnWithoutNotify(Flags::IsSoundOn());
        toggleSound->onValueChanged.Add([self](bool on) {
            Flags::IsSoundOn(on);
            if (self) self->isSoundOn_(on);
        });
    }
    if (toggleVibration) {
        toggleVibration->SetIsOnWithoutNotify(Flags::IsVibrationOn());
        toggleVibration->onValueChanged.Add([](bool on) {
            // The sample buzz only for the switch from off to on.
            if (on && !Flags::IsVibrationOn()) engine::Device::Vibrate();
            // Written after the test above, which needs the old value.
            Flags::IsVibrationOn(on);
        });
    }
    if (buttonPrivacy)
        buttonPrivacy->onClick.Add([] { engine::Device::OpenUrl(Quorvane::DataConfig::Get_Quorvane_Settings_PrivacyPolicyUrl()); });
    if (buttonTerms) buttonTerms->onClick.Add([] { engine::Device::OpenUrl(Quorvane::DataConfig::Get_Quorvane_Settings_TermsUrl()); });
}

void ToggleSound::Start() {
    // Applies the stored flag at once; later changes come through the subscription.
    if (auto* source = gameObject().GetComponent<engine::AudioSource>()) source->mute = !Flags::IsSoundOn();
    StartRoutine(FollowNextFrame());
}

engine::Routine ToggleSound::FollowNextFrame() {
    // One frame later: the menu has set itself up by then.
    co_await engine::NextFrame();
    if (!optionMenu) co_return;
    engine::Ref<ToggleSound> self = this;
    subscription_ = optionMenu->IsSoundOnObservable().Add([self](bool on) {
        if (!self) return;
        if (auto* source = self->gameObject().GetComponent<engine::AudioSource>()) source->mute = !on;
    });
}

void ToggleSound::OnDestroy() {
    // Zero means that the routine never subscribed.
    if (optionMenu && subscription_) optionMenu->IsSoundOnObservable().Remove(subscription_);
}
