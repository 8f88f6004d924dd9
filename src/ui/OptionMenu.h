// The game template's own options menu over the template's sound and vibration flags, and the sources it mutes.
#pragma once
#include "platform/audio/Audio.h"
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"

class OptionMenu : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::Button> buttonOpen, buttonClose, buttonPrivacy, buttonTerms;
    engine::Ref<engine::ui::Toggle> toggleSound, toggleVibration;

    void ShowMenu();
    void HideMenu();
    bool IsShow() const { return isShow_; }
    engine::Event<bool>& IsShowObservable() { return isShowChanged_; }
    // Every sound switch change, for the ToggleSound components that follow it.
    engine::Event<bool>& IsSoundOnObservable() { return isSoundOn_; }

    void Start() override;

private:
    void SetShow(bool show);
    bool isShow_ = false;
    engine::Event<bool> isShowChanged_;
    engine::Event<bool> isSoundOn_;
};

// Mutes its object's audio source while the template's sound flag is off.
class ToggleSound : public engine::Component {
public:
    engine::Ref<OptionMenu> optionMenu;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine FollowNextFrame();
    int subscription_ = 0;
};
