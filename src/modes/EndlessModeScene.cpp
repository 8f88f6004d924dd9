// The endless-mode menu scene: the run's arena with the top spinning, the drawing panel, start, ranking and exit.
#include "modes/EndlessModeScene.h"
#include "battle/ArenaTemplates.h"
#include "battle/MapController.h"
#include "battle/MenuScene.h"
#include "battle/SkyboxController.h"
#include "common/GamePlayModeController.h"
#include "common/Global.h"
#include "modes/DummyRanking.h"
#include "modes/EndlessBattle.h"
#include "modes/EndlessModeStartButton.h"
#include "modes/ModeScenes.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Services.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Factory.h"
#include "battle/BattleScenes.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/Localization.h"
#include "state/DataConfig.h"
#include "tops/DrawLine.h"
#include "tops/DrawLinePanel.h"
#include "tops/TopTemplates.h"
#include <nlohmann/json.hpp>

namespace ui = engine::ui;
using engine::GameObject;

namespace {
// Builds the endless menu and runs it. The builder prepares the run's state, spawns the arena
// preview, then makes the widgets and hands their references to the controller component, whose
// Start skips whatever reference is null when it wires clicks and texts. The run itself lives in
// static fields of Data: battle number, arena and props. A battle number above 0 means a run in
// progress that keeps its arena; leaving through the exit popup sets it back to 0, so the next
// visit draws a new one. The register function also hooks the endless part into battles fought in
// that mode.
constexpr float kPreviewShrink = 0.02f;  // per unit of the arena's camera set-back

}  // namespace

// Reads the table afresh on each call and skips entries that are not strings or are empty. A
// missing table, bad JSON or a list with nothing usable all end in the single entry Stage1, so
// callers may index the result without checking for an empty list.
std::vector<std::string> EndlessmodeScene::EndlessModeLevels() {
    std::vector<std::string> out;
    if (auto text = engine::Resources::LoadText("Data/EndlessModeLevels")) {
        // With exceptions off, bad JSON gives a discarded value instead of a throw; it fails
        // is_object below and leaves the list empty.
        auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_object() && doc.contains("levels") && doc["levels"].is_array())
            for (const auto& l : doc["levels"])
                if (l.is_string() && !l.get<std::string>().empty()) out.push_back(l.get<std::string>());
        // Logged when the table loaded but gave no arena; a missing table falls back silently.
        if (out.empty()) engine::LogError("Data/EndlessModeLevels lists no arena; endless runs use Stage1");
    }
    if (out.empty()) out.push_back("Stage1");
    return out;
}

// Calling this again during a run changes nothing, so a return to the menu keeps the battle
// number, arena and props. With the number at 0 it starts battle 1 and draws both anew.
void PrepareEndlessRun() {
    if (Data::CurrentLevelEndlessMode > 0) return;
    EndlessBattle::isReturnAtBreakTime = false;
    Data::CurrentLevelEndlessMode = 1;
    const auto levels = EndlessmodeScene::EndlessModeLevels();
    // The index is not checked here, so this relies on Range leaving out its upper bound: with one
    // arena it has to return 0.
    Data::endlessModeMapStage = levels[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(levels.size())))];
    Data::endlessModePropsID = engine::Random::Range(0, 5);
}

// Bound as the ClearLinesButton service, so drawing code can toggle the button through that
// interface without knowing this scene. OnDestroy has to undo it, or a lookup could return a dead
// component.
void EndlessmodeScene::Awake() { engine::Services::Bind<ClearLinesButton>(this); }
void EndlessmodeScene::OnDestroy() { engine::Services::Unbind<ClearLinesButton>(this); }

void EndlessmodeScene::SetActiveButtonClearLines(bool active) {
    if (ButtonClearLines) ButtonClearLines->gameObject().SetActive(active);
}

void EndlessmodeScene::Start() {
    // Fresh means not coming back from a break; it does not promise battle 1, since
    // PrepareEndlessRun leaves a number above 0 as it is.
    const bool fresh = !EndlessBattle::isReturnAtBreakTime;
    if (endlessModeStartButton) endlessModeStartButton->Initialize(fresh);
    if (fresh) {
        if (DummyRanking::needShow && dummyRanking) {
            // A one-time request: cleared as the ranking opens, so the next visit does not open it
            // again. It stays set on a return from a break.
            DummyRanking::needShow = false;
            dummyRanking->Open();
        }
        DummyRanking::isNewRecord = false;
    }
    // Replaces the builder's placeholder number with the run's real battle.
    if (txtTittle) txtTittle->text = Tr("battle.endless", Data::CurrentLevelEndlessMode);
    if (txtHighScore) {
        const int best = Data::EndlessModeHighScore();
        txtHighScore->text = best > 0 ? Tr("endless.best", best) : Tr("endless.bestNone");
    }
    // Going back just opens the popup; the run's state is untouched until the yes button is
    // pressed.
    if (btBackToHome) btBackToHome->onClick.Add([this] {
        Global::PlayButtonClick();
        engine::ui::CanvasGroup::SetShown(popupExit.get(), true);
    });
    if (btLeaderBoard) btLeaderBoard->onClick.Add([this] {
        Global::PlayButtonClick();
        if (dummyRanking) dummyRanking->Open();
    });
    if (exitNoButton) exitNoButton->onClick.Add([this] {
        Global::PlayButtonClick();
        engine::ui::CanvasGroup::SetShown(popupExit.get(), false);
    });
    // Ends the run. The zero makes the next PrepareEndlessRun draw a new arena, and the cleared
    // flag makes the next Start count as fresh. The handler uses static state and services alone,
    // so it captures nothing.
    if (exitYesButton) exitYesButton->onClick.Add([] {
        Global::PlayButtonClick();
        Data::CurrentLevelEndlessMode = 0;
        EndlessBattle::isReturnAtBreakTime = false;
        // The mode has to go back to NORMAL, because the battle hook in RegisterEndlessModeScene
        // adds the endless part whenever the current mode is ENDLESS.
        if (auto* mode = engine::Services::Find<GamePlayModeController>()) mode->gamePlayMode = GamePlayMode::NORMAL;
        engine::SceneManager::LoadScene("TopScene");
    });
    engine::EventLog::Emit("endless_menu_shown", {{"battleNumber", Data::CurrentLevelEndlessMode}, {"fresh", fresh},
                                                  {"arena", Data::endlessModeMapStage.value_or("")}});
}

// Synced every frame, as the panel's state can change at any time; a missing or inactive drawLine
// counts as not drawing.
void EndlessmodeScene::Update() {
    DrawLinePanel::SyncMenuButtons(ButtonClearLines.get(), ButtonAutoDrawing.get(),
                                   drawLine && drawLine->gameObject().activeInHierarchy());
}

namespace modes {
namespace {

// Relies on PrepareEndlessRun having chosen the arena and props; with no arena stored it shows
// Stage1. If the map does not load, the menu goes on with an empty holder and no top.
void BuildPreview() {
    // The run's arena, shrunk the further its camera sits back, with the player's top spinning on it.
    GameObject* holder = GameObject::Create("titleBackGroundLoadEndlessMode");
    MapController* map = MapController::LoadMap(Data::endlessModeMapStage.value_or("Stage1"), Data::endlessModePropsID);
    if (!map) return;
    map->transform().SetParent(&holder->transform(), false);
    map->transform().setLocalPosition(glm::vec3(0.0f));
    map->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 c = map->CameraPositionCorrection();
    // Sideways offset is ignored, and a camera correction below zero flips the sign, which
    // enlarges the arena instead. For c = (0, 3, 4), d is 5 and the scale 1 - 0.02 * 5 = 0.9; for
    // (0, -3, 4), d is -5 and the scale 1.1. The scale would reach zero at d = 50.
    float d = glm::length(glm::vec3(0.0f, c.y, c.z));
    if (c.y < 0.0f) d = -d;
    map->transform().setLocalScale(glm::vec3(1.0f - kPreviewShrink * d));
    // A child of the map, so the top shrinks with the arena and its position is in the map's own
    // units.
    GameObject* topRoot = GameObject::Create("PreviewTopRoot", &map->transform());
    // Near side of the centre, clear of a centre pillar, above the start button.
    topRoot->transform().setLocalPosition({0, 0.45f, -1.3f});
    TopTemplates::BuildPreview("Top1", &topRoot->transform());
}

// Takes a standard button and restyles it as a disc. Both anchors are set to one point, so the
// size stays 150 by 150 and pos is an offset from that point: {1, 1} with {-110, -130} lands near
// the top right corner.
ui::Button* RoundButton(engine::Transform* parent, const std::string& name, ui::Shape icon, glm::vec2 anchor, glm::vec2 pos,
                        glm::vec4 colour) {
    ui::Button* b = ui::MakeButton(parent, name, "", ui::ButtonStyle::Secondary, pos, {150, 150});
    if (auto* rt = b->gameObject().GetComponent<ui::RectTransform>()) rt->anchorMin = rt->anchorMax = anchor;
    if (auto* img = b->gameObject().GetComponent<ui::Image>()) {
        img->shape = ui::Shape::Circle;
        img->color = colour;
    }
    // The icon ignores taps so that they reach the button beneath. Its name, the button's name
    // plus "Icon", is what the scene builder uses to find it again.
    ui::MakeImage(b, name + "Icon", icon, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {80, 80}), glm::vec4(1.0f))->raycastTarget = false;
    return b;
}

void BuildEndlessModeScene() {
    // Opened before the services exist, the scene builds nothing and sends the player through
    // LoadingScene first.
    if (!engine::Services::Find<ThirdPartySDK>()) {
        engine::SceneManager::LoadScene("LoadingScene");
        return;
    }
    // Has to come before BuildPreview, which reads the arena and props chosen here.
    PrepareEndlessRun();
    auto* controller = GameObject::Create("EndlessmodeScene")->AddComponent<EndlessmodeScene>();
    BuildPreview();

    const MenuSceneBasics basics = BuildMenuSceneBasics();
    DrawLine* drawLine = basics.drawLine;
    controller->drawLine = drawLine;
    controller->ButtonClearLines = basics.clearLines;
    controller->ButtonAutoDrawing = basics.autoDrawing;
    ui::Canvas* canvas = basics.canvas;
    ui::Text* mode = ui::MakeText(canvas, "txtMode", Tr("endless.title"), ui::TextRole::Body,
                                  ui::Placing::At({0.5f, 1.0f}, {0, -110}, {700, 80}), ui::style::kCoin);
    mode->style.outlineWidth = ui::style::kNumberOutline;
    ui::Text* title = ui::MakeText(canvas, "txtTittle", Tr("battle.endless", 1), ui::TextRole::Title,
                                   ui::Placing::At({0.5f, 1.0f}, {0, -210}, {800, 140}), glm::vec4(1.0f));
    title->style.fontSize = 120;
    title->style.outlineWidth = 6;
    controller->txtTittle = title;
    ui::Text* best = ui::MakeText(canvas, "txtHighScore", "", ui::TextRole::Body,
                                  ui::Placing::At({0.5f, 1.0f}, {0, -320}, {900, 80}), glm::vec4(1.0f));
    best->style.outlineWidth = ui::style::kNumberOutline;
    controller->txtHighScore = best;
    controller->btBackToHome = RoundButton(&canvas->transform(), "btBackToHome", ui::Shape::Arrow, {0.0f, 1.0f}, {110, -130},
                                           ui::style::kSecondary);
    // The same arrow shape is turned half round to point back; if the child is not found, it keeps
    // its direction.
    if (auto* icon = controller->btBackToHome->transform().Find("btBackToHomeIcon"))
        if (auto* img = icon->gameObject().GetComponent<ui::Image>()) img->angle = 180.0f;
    controller->btLeaderBoard = RoundButton(&canvas->transform(), "btLeaderBoard", ui::Shape::Trophy, {1.0f, 1.0f}, {-110, -130},
                                            ui::Hex(0xFFB020));

    GameObject* hintGroup = GameObject::Create("allHideGroup", &canvas->transform());
    hintGroup->AddComponent<ui::RectTransform>()->Stretch();
    ui::Text* hint = ui::MakeText(hintGroup, "textDrawHint", Tr("menu.drawHint"), ui::TextRole::Title,
                                  ui::Placing::At({0.5f, 0.5f}, {0, -120}, {1000, 120}), glm::vec4(1.0f));
    hint->style.fontSize = 80.0f;
    hint->style.outlineWidth = 5.0f;
    GameObject* startGroup = GameObject::Create("endlessStartGroup", &canvas->transform());
    auto* sgrt = startGroup->AddComponent<ui::RectTransform>();
    sgrt->anchoredPosition = {0, -215};  // lower than the league menu's: no upgrade row here
    sgrt->sizeDelta = {840, 190};
    // Both start buttons fill the same spot in the group; EndlessModeStartButton keeps one of them
    // active at a time.
    ui::Button* start = ui::MakeButton(startGroup, "buttonDefaultStart", Tr("menu.start"), ui::ButtonStyle::Primary, {0, 0}, {840, 190});
    ui::MakeImage(start, "iconPlay", ui::Shape::Play, ui::Placing::At({0.0f, 0.5f}, {100, 0}, {100, 100}), ui::Hex(0x2A9A45));
    ui::Button* adStart = ui::MakeButton(startGroup, "buttonAdStart", Tr("endless.adStart"), ui::ButtonStyle::Secondary, {0, 0}, {840, 190});
    ui::MakeImage(adStart, "iconVideo", ui::Shape::Play, ui::Placing::At({0.0f, 0.5f}, {90, 0}, {90, 90}), glm::vec4(1.0f));
    auto* starter = GameObject::Create("endlessModeStartButton")->AddComponent<EndlessModeStartButton>();
    starter->buttonDefaultStart = start;
    starter->buttonAdStart = adStart;
    starter->group = startGroup->AddComponent<ui::CanvasGroup>();
    starter->hintGroup = hintGroup->AddComponent<ui::CanvasGroup>();
    starter->drawLine = drawLine;
    controller->endlessModeStartButton = starter;

    auto* overlay = ui::MakeCanvas("UICanvasScreenSpace", 20);
    controller->dummyRanking = DummyRanking::Create(&overlay->transform());

    // Leaving ends the run: asked first.
    ui::RectTransform* exitRoot = ui::MakeNode(overlay, "popupExit", ui::Placing::Fill());
    auto* exitGroup = exitRoot->gameObject().AddComponent<ui::CanvasGroup>();
    ui::Image* dim = ui::MakeImage(exitRoot, "exitBackground", ui::Shape::Rect, ui::Placing::Fill(), glm::vec4(0.05f, 0.06f, 0.12f, 0.7f));
    (void)dim;
    ui::Image* card = ui::MakePanel(exitRoot, "exitCard", ui::Placing::At({0.5f, 0.5f}, {0, 0}, {880, 620}));
    ui::MakeText(card, "messageText", Tr("endlessModeExit"), ui::TextRole::Body,
                 ui::Placing::At({0.5f, 1.0f}, {0, -170}, {800, 220}));
    controller->exitYesButton = ui::MakeButton(card, "endlessExitYesButton", Tr("endless.leave"), ui::ButtonStyle::Danger, {-200, -180}, {340, 150});
    controller->exitNoButton = ui::MakeButton(card, "endlessExitNoButton", Tr("endless.stay"), ui::ButtonStyle::Primary, {200, -180}, {340, 150});
    // Hidden through its CanvasGroup, the same switch the back and stay buttons use later.
    engine::ui::CanvasGroup::SetShown(exitGroup, false);
    controller->popupExit = exitGroup;
}
}  // namespace

void RegisterEndlessModeScene() {
    engine::SceneManager::Register("EndlessModeScene", BuildEndlessModeScene);
    static bool added = false;
    // Registering the scene may repeat, but a second battle hook would run AddToBattleScene twice
    // in one battle.
    if (added) return;
    added = true;
    battle::AddToInGame([] {
        // The mode is tested when the hook runs, not at registration, so battles of other modes
        // are left alone.
        if (GamePlayModeController::Current() == GamePlayMode::ENDLESS) EndlessBattle::AddToBattleScene();
    });
}

}  // namespace modes
