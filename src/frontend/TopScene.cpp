// The menu scene "TopScene": arena preview with the spinning top, the bracket, the drawing panel and the start button.
#include "frontend/Scenes.h"
#include "state/Localization.h"
#include "battle/ArenaTemplates.h"
#include "battle/MapController.h"
#include "battle/MenuScene.h"
#include "battle/SkyboxController.h"
#include "common/ResourcesLoader.h"
#include "common/Store.h"
#include "frontend/ChallengeStageMenu.h"
#include "frontend/DailyMission.h"
#include "frontend/GameStartButton.h"
#include "frontend/PopupController.h"
#include "frontend/SpecialBlade.h"
#include "frontend/TitleBackGroundLoad.h"
#include "frontend/TopSceneController.h"
#include "tops/SkinIcons.h"
#include "frontend/StorePanel.h"
#include "frontend/UIBrushSelection.h"
#include "frontend/UIUpgrade.h"
#include "modes/ButtonEndlessMode.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Factory.h"
#include "progression/BracketBuilder.h"
#include "progression/LastLeaguePopup.h"
#include "progression/UICoin.h"
#include "platform/core/Services.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/LevelTable.h"
#include "tops/DrawLine.h"
#include "tops/DrawLinePanel.h"
#include "tops/TopTemplates.h"

namespace ui = engine::ui;

namespace frontend {
namespace {

// The static table keeps one address for the whole run while its contents are loaded again on each
// call. The background and the challenge menu are handed that address, so it must not become a
// local object.
LevelTable& SceneLevelTable() {
    static LevelTable table;
    table = LevelTable::Load();
    return table;
}

// Entering or leaving challenge mode changes the menu: the start button, the side buttons, the bracket and the arena.
void WireChallengeMode(ChallengeStageController* challenge, GameStartButton* starter, SpecialBlade* blade, ButtonEndlessMode* endless,
                       TitleBackGroundLoad* background) {
    // Without a challenge controller nothing is wired. The other parts are optional, and each is
    // tested before use.
    if (!challenge) return;
    challenge->endlessEntry = endless;
    if (blade) {
        blade->challengeStageButton = challenge->menuButton.defaultButton;
        if (endless) blade->endlessModeButton = endless->btEndlessMode;
    }
    // The handler captures references and tests them on each switch, so a part that has since been
    // destroyed is skipped rather than reached through a stale pointer.
    engine::Ref<GameStartButton> s(starter);
    engine::Ref<SpecialBlade> b(blade);
    engine::Ref<ButtonEndlessMode> e(endless);
    engine::Ref<TitleBackGroundLoad> bg(background);
    // Looked up once, at wiring time, so the bracket must already be built; if no sheet is found,
    // the handler leaves that step out.
    engine::Ref<engine::GameObject> sheet(engine::GameObject::Find("TournamentSheet"));
    // The endless button and the sheet follow Data::IsChallengeStage as it stands when the event
    // is raised, so the flag has to hold the new mode by then. SwitchStage replaces the arena and
    // carries the preview top over to the new one.
    challenge->OnSwitchChallengeGame.Add([s, b, e, bg, sheet] {
        if (s) s->SwitchButton();
        if (b) b->SwitchButton();
        if (e) e->TryActive(!Data::IsChallengeStage);
        if (sheet) sheet->SetActive(!Data::IsChallengeStage);
        if (bg) bg->SwitchStage();
    });
}

// Builds the menu from back to front: arena and top, the drawing basics, bracket and start
// buttons, then the overlay with its popups. The wiring steps come last because they need the
// objects made before them.
void BuildTopScene() {
    // When the SDK service is not registered the menu hands over to the loading scene and returns
    // before creating a single object of its own.
    if (!engine::Services::Find<ThirdPartySDK>()) {
        engine::SceneManager::LoadScene("LoadingScene");
        return;
    }
    auto* controller = engine::GameObject::Create("TopSceneController")->AddComponent<TopSceneController>();

    // The arena of the coming battle with the player's top spinning on it.
    auto* background = engine::GameObject::Create("TitleBackGroundLoad")->AddComponent<TitleBackGroundLoad>();
    // Must be set before SwitchStage: without a table the arena choice falls back to "Stage1"
    // instead of the player's league position.
    background->levelTable = &SceneLevelTable();
    // Called here rather than left to the component's Start, because PlaceTop needs the arena to
    // find a clear spot. Start then sees an existing preview map and does not build a second one.
    background->SwitchStage();
    engine::GameObject* previewRoot = engine::GameObject::Create("PreviewTopRoot");
    // Hangs the root on the arena, or on the background itself if no arena could be loaded. The
    // background remembers the root, so later stage switches move it along.
    background->PlaceTop(&previewRoot->transform());
    // The skin selected in the store's first tab is built under the root, so the model follows
    // wherever PlaceTop puts that root.
    TopTemplates::BuildPreview(Store::getSelectedItem(Store::NameOfFirstTab), &previewRoot->transform());

    const MenuSceneBasics basics = BuildMenuSceneBasics();
    DrawLine* drawLine = basics.drawLine;
    controller->drawLine = drawLine;
    controller->ButtonClearLines = basics.clearLines;
    controller->ButtonAutoDrawing = basics.autoDrawing;
    ui::Canvas* canvas = basics.canvas;
    // The counter sits above the reward panel's dim so the chest coins are seen landing.
    UICoin::Build(&ui::MakeCanvas("UICanvasCoin", 30)->transform());
    // Has to come before WireChallengeMode, which looks for the "TournamentSheet" object by name.
    TournamentUpdater* bracket = Bracket::Build(&canvas->transform(), {0.5f, 1.0f}, {0, -430});
    if (bracket)
        if (engine::GameObject* sheet = engine::GameObject::Find("TournamentSheet")) sheet->transform().setLocalScale(glm::vec3(0.86f));

    // Before enough ink is used a hint stands where the start button will appear.
    engine::GameObject* hintGroup = engine::GameObject::Create("allHideGroup", &canvas->transform());
    hintGroup->AddComponent<ui::RectTransform>()->Stretch();
    ui::Text* hint = ui::MakeText(hintGroup, "textDrawHint", Tr("menu.drawHint"), ui::TextRole::Title,
                                  ui::Placing::At({0.5f, 0.5f}, {0, -70}, {1000, 120}), glm::vec4(1.0f));
    hint->style.fontSize = 80.0f;
    hint->style.outlineWidth = 5.0f;
    engine::GameObject* startGroup = engine::GameObject::Create("defaultStartGroup", &canvas->transform());
    auto* sgrt = startGroup->AddComponent<ui::RectTransform>();
    // START leaves the row below it to the upgrade shop, and is narrow enough to clear the rail buttons beside it.
    const glm::vec2 startSize{660, 130};
    // The same height as the hint above, -70 from the middle, so the button takes the hint's place
    // without a jump.
    sgrt->anchoredPosition = {0, -70};
    sgrt->sizeDelta = startSize;
    ui::Button* start = ui::MakeButton(startGroup, "defaultStartButton", Tr("menu.start"), ui::ButtonStyle::Primary, {0, 0}, startSize);
    ui::MakeImage(start, "iconPlay", ui::Shape::Play, ui::Placing::At({0.0f, 0.5f}, {90, 0}, {84, 84}), ui::Hex(0x2A9A45));

    auto* starter = engine::GameObject::Create("GameStartButton")->AddComponent<GameStartButton>();
    starter->drawLine = drawLine;
    starter->controller = controller;
    starter->defaultStartButton = start;
    // The canvas group sits on the parent, so the button and its play icon are shown or hidden as
    // one.
    starter->defaultCanvasGroup = startGroup->AddComponent<ui::CanvasGroup>();
    starter->allHideCanvasGroup = hintGroup->AddComponent<ui::CanvasGroup>();
    // In challenge mode the same place starts the chosen stage.
    engine::GameObject* challengeGroup = engine::GameObject::Create("challengeStartGroup", &canvas->transform());
    auto* cgrt = challengeGroup->AddComponent<ui::RectTransform>();
    // Position and size are copied from the default group, so moving or resizing START there keeps
    // both buttons in the same place.
    cgrt->anchoredPosition = sgrt->anchoredPosition;
    cgrt->sizeDelta = sgrt->sizeDelta;
    ui::Button* challengeStart = ui::MakeButton(challengeGroup, "challengeStartButton", Tr("menu.start"), ui::ButtonStyle::Primary, {0, 0},
                                                startSize);
    if (auto* img = challengeStart->GetComponent<ui::Image>()) img->color = ui::Hex(0xFF8A3D);
    ui::MakeImage(challengeStart, "iconChallenge", ui::Shape::Star, ui::Placing::At({0.0f, 0.5f}, {90, 0}, {84, 84}), glm::vec4(1.0f));
    starter->challengeStartButton = challengeStart;
    starter->challengeCanvasGroup = challengeGroup->AddComponent<ui::CanvasGroup>();

    SpecialBlade* blade = SpecialBlade::Create(&canvas->transform(), controller);
    ResourcesLoader::InstantiateIfRegistered(ResourcesLoader::LoadSettingsButton(), &canvas->transform());
    ResourcesLoader::InstantiateIfRegistered(ResourcesLoader::LoadTutorialTop(), nullptr);
    ResourcesLoader::InstantiateIfRegistered(ResourcesLoader::LoadCanvasResolution(), nullptr);

    // Reward panel and popups draw above the drawing panel.
    auto* overlay = ui::MakeCanvas("UICanvasScreenSpace", 20);
    // This canvas has order 20 and the coin counter's has 30, which is what keeps the counter
    // above the panels built on the overlay. Raising this order past 30 would cover it.
    controller->uiCanvasScreenSpace = &overlay->transform();
    UIUpgrade::Build(&canvas->transform(), &overlay->transform());
    DailyMission::Build(&canvas->transform(), &overlay->transform());
    StorePanel::Build(&canvas->transform(), &overlay->transform());
    engine::GameObject::Create("SkinIcons")->AddComponent<SkinIcons>();
    controller->ButtonBrush = UIBrushSelection::Build(&canvas->transform(), &overlay->transform(), drawLine)->buttonBrush;
    LastLeaguePopup* lastLeague = LastLeaguePopup::Build(&overlay->transform());
    ButtonEndlessMode* endless = ButtonEndlessMode::Build(&canvas->transform(), &overlay->transform());
    // Gets the same table as the background, so the challenge menu and the arena preview work from
    // one loaded set of levels.
    ChallengeStageController* challenge = ChallengeStageController::Build(&canvas->transform(), &overlay->transform(), background->levelTable);
    // Called once the start button, side buttons, bracket and background all exist, since it
    // stores links between them and finds the bracket sheet by name.
    WireChallengeMode(challenge, starter, blade, endless, background);
    auto* popups = engine::GameObject::Create("PopupController");
    popups->SetActive(false);  // wired before OnEnable subscribes
    auto* popupController = popups->AddComponent<PopupController>();
    // Both links are set while the object is inactive, so they are in place when activation below
    // runs OnEnable.
    popupController->topSceneController = controller;
    popupController->lastLeaguePopup = lastLeague;
    popups->SetActive(true);
}

}  // namespace

// Only stores the builder under its name; the menu is built when a scene load asks for "TopScene",
// as the template's loading screen does.
void RegisterTopScene() { engine::SceneManager::Register("TopScene", BuildTopScene); }

}  // namespace frontend
