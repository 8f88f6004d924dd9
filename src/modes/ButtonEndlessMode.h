// The menu's way into endless mode: the side button once the mode is open, and its released and free-play popups.
#pragma once
#include "platform/core/GameObject.h"

namespace engine::ui { class Button; class CanvasGroup; }

class ButtonEndlessMode : public engine::Component {
public:
    engine::Ref<engine::ui::Button> btEndlessMode;
    engine::Ref<engine::ui::CanvasGroup> releasedPopup, freePopup;

    static bool CheckEndlessModeOpened();
    static bool CheckRemoteConfigEnableEndlessMode();
    // Shown only when asked, the mode is switched on and it is open.
    void TryActive(bool isActive);
    bool Shown() const;
    // Its released or free-play popup is up.
    bool PopupShown() const;
    // The released popup (once ever) or the free-play popup, when due; true when one opened.
    bool TryOpenPopup();

    void Start() override;

    // The button on the menu's left rail and the popups on the overlay.
    static ButtonEndlessMode* Build(engine::Transform* canvas, engine::Transform* overlay);

private:
    void Enter();
};
