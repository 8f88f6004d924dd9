// The menu's endless entry: shown once the start stage is reached, announced once, and again when plays refill.
#include "modes/ButtonEndlessMode.h"
#include "common/GamePlayModeController.h"
#include "common/Global.h"
#include "modes/EndlessRules.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Services.h"
#include "platform/ui/Factory.h"
#include "state/Data.h"
#include "state/Localization.h"
#include "state/DataConfig.h"

namespace ui = engine::ui;
using cfg = Quorvane::DataConfig;

namespace {

// Offers endless mode from the menu through a button and two popups, and switches between the menu
// and endless scenes. Build creates the button and popups hidden and stores references to them;
// Start then wires the button, settles its visibility and tries to open a popup. The button and
// both popups' yes buttons lead to the same Enter, which picks the destination from the active
// scene. Whether a popup is still due is kept in Data, so it outlasts these objects.
ui::CanvasGroup* MakePopup(engine::Transform* overlay, const std::string& name, const std::string& title,
                           const std::string& message, const std::string& yesName, std::function<void()> onYes) {
    ui::RectTransform* root = ui::MakeNode(overlay, name, ui::Placing::Fill());
    auto* group = root->gameObject().AddComponent<ui::CanvasGroup>();
    ui::Button* dim = ui::MakeButton(root, name + "Background", "", ui::ButtonStyle::Secondary, {0, 0}, {1080, 1920});
    if (auto* img = dim->gameObject().GetComponent<ui::Image>()) {
        img->color = glm::vec4(0.05f, 0.06f, 0.12f, 0.7f);
        img->shadow = false;
        img->cornerRadius = 0;
    }
    // The dim covers the whole 1080x1920 layout and is itself a button, so tapping it dismisses
    // the popup without entering the mode. The captured group sits on the dim's parent.
    dim->onClick.Add([group] { engine::ui::CanvasGroup::SetShown(group, false); });
    ui::Image* card = ui::MakePanel(root, name + "Card", ui::Placing::At({0.5f, 0.5f}, {0, 0}, {880, 700}));
    ui::MakeImage(card, name + "Icon", ui::Shape::Star, ui::Placing::At({0.5f, 1.0f}, {0, -110}, {130, 130}), ui::style::kCoin);
    ui::MakeText(card, "messageTitle", title, ui::TextRole::Title, ui::Placing::At({0.5f, 1.0f}, {0, -250}, {820, 110}),
                 ui::Hex(0x6A3DF0));
    ui::MakeText(card, "messageText", message, ui::TextRole::Body, ui::Placing::At({0.5f, 0.5f}, {0, -20}, {800, 160}));
    ui::Button* yes = ui::MakeButton(card, yesName, Tr("endless.play"), ui::ButtonStyle::Primary, {0, -220}, {680, 170});
    yes->onClick.Add(std::move(onYes));
    engine::ui::CanvasGroup::SetShown(group, false);
    return group;
}
}  // namespace

bool ButtonEndlessMode::CheckEndlessModeOpened() {
    return endless_rules::IsOpened(cfg::Get_Quorvane_EndlessMode_StartStage(), Data::CurrentLevel(), Data::CurrentSubLevel());
}

bool ButtonEndlessMode::CheckRemoteConfigEnableEndlessMode() { return cfg::Get_Quorvane_Enable_EndlessMode(); }

// Passing true is a request, not a guarantee: the button stays hidden if the config switch is off
// or the start stage has not been reached. Call Shown() for the actual result.
void ButtonEndlessMode::TryActive(bool isActive) {
    if (btEndlessMode) btEndlessMode->gameObject().SetActive(isActive && CheckRemoteConfigEnableEndlessMode() && CheckEndlessModeOpened());
}

bool ButtonEndlessMode::Shown() const { return btEndlessMode && btEndlessMode->gameObject().activeSelf(); }

// Works in both directions: from TopScene it goes to the endless scene, from anywhere else back to
// TopScene.
void ButtonEndlessMode::Enter() {
    Global::PlayButtonClick();
    const bool inMenu = engine::SceneManager::ActiveSceneName() == "TopScene";
    // The mode is set before the load is requested, so it is already in place for the next scene.
    // Without the controller the scene still changes.
    if (auto* mode = engine::Services::Find<GamePlayModeController>())
        mode->gamePlayMode = inMenu ? GamePlayMode::ENDLESS : GamePlayMode::NORMAL;
    engine::SceneManager::LoadScene(inMenu ? "EndlessModeScene" : "TopScene");
}

// At most one popup opens per call. The release announcement comes first and returns, leaving a
// free-play popup that is also due for a later call.
bool ButtonEndlessMode::TryOpenPopup() {
    // With a start stage of "1-1" the release is not announced, and its shown flag stays as it
    // was.
    if (!Data::IsPopupEndlessModeReleasedShown() && CheckRemoteConfigEnableEndlessMode() &&
        cfg::Get_Quorvane_EndlessMode_StartStage() != "1-1" && CheckEndlessModeOpened()) {
        Data::IsPopupEndlessModeReleasedShown(true);
        engine::ui::CanvasGroup::SetShown(releasedPopup.get(), true);
        engine::EventLog::Emit("popup_shown", {{"popup", "EndlessModeReleasedPopup"}});
        return true;
    }
    // Shown() makes this depend on an earlier TryActive: while the button is hidden, the free-play
    // flag is left set and the popup can still open later.
    if (Shown() && Data::IsNeedPopupEndlessModeFree() && Data::IsFreePlayIntervalHoursPassed()) {
        // Clearing the flag keeps the next call from opening the same popup again until something
        // sets it anew.
        Data::IsNeedPopupEndlessModeFree(false);
        engine::ui::CanvasGroup::SetShown(freePopup.get(), true);
        engine::EventLog::Emit("popup_shown", {{"popup", "EndlessModeFreePopup"}});
        return true;
    }
    return false;
}

bool ButtonEndlessMode::PopupShown() const {
    // An active object alone does not count as up, since a canvas group can be active yet fully
    // transparent.
    auto up = [](const engine::Ref<engine::ui::CanvasGroup>& g) { return g && g->gameObject().activeInHierarchy() && g->alpha > 0.0f; };
    return up(releasedPopup) || up(freePopup);
}

void ButtonEndlessMode::Start() {
    if (btEndlessMode) btEndlessMode->onClick.Add([this] { Enter(); });
    // Must come before TryOpenPopup, whose free-play branch tests whether the button is visible.
    TryActive(!Data::IsChallengeStage);
    TryOpenPopup();
}

ButtonEndlessMode* ButtonEndlessMode::Build(engine::Transform* canvas, engine::Transform* overlay) {
    // In the top bar, left of the settings gear: the side rails are taken by the shop's rows at this height.
    ui::Button* b = ui::MakeButton(canvas, "btEndlessMode", "", ui::ButtonStyle::Secondary, {-250, -90}, {140, 140});
    // Both anchors move to the top right corner, so the offset {-250, -90} places the button 250
    // left of and 90 below that corner.
    if (auto* rt = b->gameObject().GetComponent<ui::RectTransform>()) rt->anchorMin = rt->anchorMax = {1.0f, 1.0f};
    if (auto* img = b->gameObject().GetComponent<ui::Image>()) {
        img->shape = ui::Shape::Circle;
        img->color = ui::Hex(0x6A3DF0);
    }
    // The icon ignores raycasts so that a tap on it reaches the button beneath.
    ui::MakeImage(b, "btEndlessModeIcon", ui::Shape::Ring, ui::Placing::At({0.5f, 0.5f}, {0, 16}, {64, 64}), ui::style::kCoin)->raycastTarget = false;
    ui::MakeDiscCaption(b, "btEndlessModeLabel", Tr("endless.title"), glm::vec4(1.0f));
    b->gameObject().SetActive(false);
    // On its own object: the button starts hidden, and a hidden object's components do not start.
    auto* self = engine::GameObject::Create("ButtonEndlessMode")->AddComponent<ButtonEndlessMode>();
    self->btEndlessMode = b;
    auto enter = [self] { self->Enter(); };
    self->releasedPopup = MakePopup(overlay, "EndlessModeReleasedPopup", Tr("endlessModeReleasedTitle"),
                                    Tr("endless.releasedMessage"), "endlessReleasedYesButton", enter);
    self->freePopup = MakePopup(overlay, "EndlessModeFreePopup", Tr("endlessModeFree"),
                                Tr("endless.freeMessage"), "endlessFreeYesButton", enter);
    return self;
}
