// The menu's confirmation dialog: dimmed screen, white card, pops in with a small overshoot.
#include "frontend/UIModal.h"
#include "common/Global.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Factory.h"

namespace ui = engine::ui;

// Builds and runs a dialog whose confirm action the caller puts in OnConfirm. Build returns it
// hidden; Show sets the message, activates it, makes sure the buttons are wired and starts the
// pop-in. Both buttons hide it, but cancelling drops the action while confirming runs it.
UIModal* UIModal::Build(engine::Transform* parent, const std::string& name, const std::string& confirmLabel,
                        const std::string& cancelLabel) {
    ui::Image* dim = ui::MakeImage(parent, name, ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x000000, 0.55f));
    ui::Image* card = ui::MakePanel(dim, name + "Card", ui::Placing::At({0.5f, 0.5f}, {0, 60}, {880, 560}));
    auto* modal = dim->gameObject().AddComponent<UIModal>();
    modal->textContent = ui::MakeText(card, name + "Text", "", ui::TextRole::Body,
                                      ui::Placing::Fill({60, 220, 60, 60}));
    modal->textContent->style.fontSize = 56.0f;
    modal->textContent->style.bold = true;
    // One button is 520 wide and centred; two are 360 wide each, confirm at x 190 and cancel at
    // -190.
    const bool two = !cancelLabel.empty();
    modal->buttonConfirm = ui::MakeButton(card, name + "Confirm", confirmLabel, ui::ButtonStyle::Primary,
                                          {two ? 190.0f : 0.0f, -170.0f}, {two ? 360.0f : 520.0f, 150.0f});
    if (two)
        modal->buttonCancel = ui::MakeButton(card, name + "Cancel", cancelLabel, ui::ButtonStyle::Danger, {-190.0f, -170.0f},
                                             {360.0f, 150.0f});
    dim->gameObject().SetActive(false);
    return modal;
}

void UIModal::Start() {
    // Show calls Start directly as well, and wiring twice would handle each press twice.
    if (wired_) return;
    wired_ = true;
    if (buttonCancel) buttonCancel->onClick.Add([this] {
        Global::PlayButtonClick();
        // Dropped here so that a cancelled action cannot run at a later confirmation.
        OnConfirm = nullptr;
        Hide();
    });
    if (buttonConfirm) buttonConfirm->onClick.Add([this] { Confirm(); });
}

void UIModal::Show(const std::string& message) {
    if (textContent) textContent->text = message;
    gameObject().SetActive(true);
    Start();  // wired before the first press even when shown in the frame it was built
    // Set back on each showing, so a reopened dialog pops in again.
    transform().setLocalScale(glm::vec3(0.8f));
    engine::Tween::Scale(transform(), glm::vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack);
    engine::EventLog::Emit("popup", {{"name", gameObject().name}});
}

void UIModal::Hide() { gameObject().SetActive(false); }

bool UIModal::shown() const { return gameObject().activeInHierarchy(); }

void UIModal::Confirm() {
    if (!shown()) return;
    Global::PlayButtonClick();
    // Hidden before the action runs, because the action may show this same dialog again and a
    // later Hide would close it.
    Hide();
    // Cleared before running, so a second press or a re-entrant show cannot run it twice.
    std::function<void()> run = std::move(OnConfirm);
    OnConfirm = nullptr;
    // An empty action is allowed: the dialog then just closes.
    if (run) run();
}
