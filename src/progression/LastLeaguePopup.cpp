// Last-league popup: shown hidden, opened by the end-of-league sequence, either button restarts the ladder.
#include "progression/LastLeaguePopup.h"
#include "state/Localization.h"
#include "common/Global.h"
#include "common/LevelController.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Factory.h"

namespace ui = engine::ui;

// Shows the message that ends the ladder and restarts it on a tap. Build creates the popup
// invisible but active, Start connects the background and the button to the same handler, and Open
// fades it in and lets it take input. Visibility and input go through the canvas group, not
// through the active state. The handler acts once, and only after Open.
void LastLeaguePopup::Start() {
    SetLocalize();
    if (background) background->onClick.Add([this] { Next(); });
    if (nextButton) nextButton->onClick.Add([this] { Next(); });
    // Open may be called before Start has run. Without the check on open_, Start would then hide
    // the popup again and block its buttons.
    if (!open_ && canvasGroup) {
        canvasGroup->alpha = 0.0f;
        canvasGroup->blocksRaycasts = false;
        canvasGroup->interactable = false;
    }
}

void LastLeaguePopup::SetLocalize() {
    const std::string text = Tr(localizeMessage);
    if (messageText) messageText->text = text;
    if (messageTextCastShadow) messageTextCastShadow->text = text;
}

void LastLeaguePopup::Open() {
    // Set before the null check, because Next refuses to act until this is true, whether or not
    // there is a group to fade.
    open_ = true;
    engine::EventLog::Emit("popup", {{"name", "lastLeague"}});
    if (!canvasGroup) return;
    // Input is on from the first moment, while the fade still needs 0.25 seconds, so an early tap
    // already continues.
    canvasGroup->blocksRaycasts = true;
    canvasGroup->interactable = true;
    engine::Ref<ui::CanvasGroup> g(canvasGroup);
    canvasGroup->transform().setLocalScale(glm::vec3(0.8f));
    engine::Tween::Scale(canvasGroup->transform(), glm::vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack);
    engine::Tween::Value(0.0f, 1.0f, 0.25f, [g](float a) {
        if (g) g->alpha = a;
    }).SetLink(&canvasGroup->gameObject());
}

void LastLeaguePopup::Next() {
    // The background and the button both lead here; leaving_ keeps a second tap from advancing the
    // level twice. It is not reset, so one popup serves one exit.
    if (!open_ || leaving_) return;
    leaving_ = true;
    Global::PlayButtonClick();
    LevelController::NextLevel(true);
}

LastLeaguePopup* LastLeaguePopup::Build(engine::Transform* parent) {
    ui::Image* dim = ui::MakeImage(parent, "LastLeaguePopup", ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x000000, 0.55f));
    auto* popup = dim->gameObject().AddComponent<LastLeaguePopup>();
    popup->canvasGroup = dim->gameObject().AddComponent<ui::CanvasGroup>();
    popup->canvasGroup->alpha = 0.0f;
    popup->canvasGroup->blocksRaycasts = false;
    popup->canvasGroup->interactable = false;
    popup->background = dim->gameObject().AddComponent<ui::Button>();
    // The background button is the root of the popup, so a press effect would shrink the card
    // along with it.
    popup->background->pressedScale = 1.0f;
    ui::Image* card = ui::MakePanel(dim, "card", ui::Placing::At({0.5f, 0.55f}, {0, 0}, {920, 900}));
    ui::MakeImage(card, "iconTrophy", ui::Shape::Trophy, ui::Placing::At({0.5f, 1.0f}, {0, -200}, {260, 260}), ui::style::kCoin);
    ui::MakeText(card, "textTitle", Tr("lastLeague.title"), ui::TextRole::Title, ui::Placing::At({0.5f, 1.0f}, {0, -400}, {860, 120}),
                 ui::style::kPrimary);
    // Created before the real text to be drawn behind it, and shifted by 3 to the right and 3
    // down.
    popup->messageTextCastShadow = ui::MakeText(card, "messageTextCastShadow", "", ui::TextRole::Body,
                                                ui::Placing::At({0.5f, 0.5f}, {3, -103}, {800, 200}), ui::Hex(0x000000, 0.15f));
    popup->messageText = ui::MakeText(card, "messageText", "", ui::TextRole::Body, ui::Placing::At({0.5f, 0.5f}, {0, -100}, {800, 200}));
    popup->nextButton = ui::MakeButton(card, "nextButton", Tr("result.continue"), ui::ButtonStyle::Primary, {0, -330}, {760, 180});
    return popup;
}
