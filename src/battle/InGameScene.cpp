// Builds the battle scene "InGame": camera, light, battle display, banners, result host and the controller.
#include "battle/BattleScenes.h"
#include "state/Localization.h"
#include "battle/CameraMovement.h"
#include "battle/ArenaTemplates.h"
#include "battle/BattleEffects.h"
#include "battle/InGameController.h"
#include "common/InGameSoundManager.h"
#include "battle/UICanvasInGame.h"
#include "common/ResourcesLoader.h"
#include "battle/UIResult.h"
#include "battle/UISpecialButton.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/render/Light.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Factory.h"
#include "platform/core/Services.h"
#include "services/ThirdPartySDK.h"
#include "tops/DrawLinePanel.h"
#include "tops/SpinnerGeneral.h"
#include <memory>
#include <vector>

namespace battle {
namespace {

// Registers the builder of the scene "InGame" and lets other code append steps to it. The builder
// needs the ThirdPartySDK service and diverts to the loading scene without it. Otherwise it
// creates the world, camera and canvases first and the controller object last, so the objects the
// controller refers to exist when they are assigned. The appended steps sit in one static list,
// run in the order they were added at the end of a full build, and stay there for the next build.
std::vector<std::function<void()>>& Parts() {
    static std::vector<std::function<void()>> parts;
    return parts;
}

// Tables belong to the scene: each battle reads them fresh, as the scene would from its assets.
struct SceneTables : engine::Component {
    // Both tables load while the component is constructed, so they are filled before their
    // addresses are handed out.
    LevelTable levelTable = LevelTable::Load();
    ReadyFightTableManager readyFight = ReadyFightTableManager::Load();
};

engine::GameObject* MakeBanner(engine::Transform* canvas, const std::string& name, const std::string& text,
                               glm::vec4 colour) {
    auto* t = engine::ui::MakeText(canvas, name, text, engine::ui::TextRole::Number,
                                   engine::ui::Placing::At({0.5f, 0.62f}, {0, 0}, {1000, 260}), colour);
    t->style.fontSize = 180;
    t->style.outlineWidth = 6;
    // Banners start hidden; the returned object is what the controller keeps in order to show it
    // later.
    t->gameObject().SetActive(false);
    return &t->gameObject();
}

void BuildInGame() {
    if (!engine::Services::Find<ThirdPartySDK>()) {
        // Opened without start-up: go through the loading scene first.
        engine::SceneManager::LoadScene("LoadingScene");
        // Nothing has been created yet at this point, and leaving here also skips the appended
        // steps.
        return;
    }
    engine::GameObject* sun = engine::GameObject::Create("Directional Light");
    sun->transform().setEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>();

    SpinnerGeneral::Create();
    arena::CreateSky();
    InGameSoundManager::Create();
    CameraMovement::CreateBattleCamera();
    DrawLinePanelOptions panel;
    panel.battle = true;
    DrawLinePanel::Build(panel);

    auto* canvas = engine::ui::MakeCanvas("UICanvas", 0);
    canvas->gameObject().tag = "UICanvas";
    UICanvasInGame* hud = UICanvasInGame::Create(&canvas->transform());
    UISpecialButton* special = UISpecialButton::Create(&canvas->transform());
    engine::GameObject* ready = MakeBanner(&canvas->transform(), "textReady", Tr("battle.ready"), {1.0f, 0.85f, 0.24f, 1.0f});
    engine::GameObject* fight = MakeBanner(&canvas->transform(), "textFight", Tr("battle.fight"), {1.0f, 0.42f, 0.27f, 1.0f});
    ResourcesLoader::InstantiateIfRegistered(ResourcesLoader::LoadSettingsButton(), &canvas->transform());
    // Its own canvas, above the result cards it opens over.
    ResourcesLoader::InstantiateIfRegistered(ResourcesLoader::LoadAppReview(), nullptr);
    ResourcesLoader::InstantiateIfRegistered(ResourcesLoader::LoadTutorialInGame(), nullptr);
    ResourcesLoader::InstantiateIfRegistered(ResourcesLoader::LoadCanvasResolution(), nullptr);

    auto* resultCanvas = engine::ui::MakeCanvas("UIResultCanvas", 10);
    UIResult::Create(&resultCanvas->transform());

    engine::GameObject* controllerObj = engine::GameObject::Create("GameController");
    controllerObj->tag = "GameController";
    auto* tables = controllerObj->AddComponent<SceneTables>();
    // The controller's references are filled in only after this call returns, so anything that
    // runs during it still finds levelTable and the others null.
    auto* controller = controllerObj->AddComponent<InGameController>();
    controller->levelTable = &tables->levelTable;
    controller->readyFightTableManager = &tables->readyFight;
    controller->canvasInGame = hud;
    controller->specialButton = special;
    // The button was made before the controller, so its link back can be set only now.
    special->inGameController = controller;
    controller->textReady = ready;
    controller->textFight = fight;
    controller->VFXChampion = battle_effects::Champion();
    controller->VFXAura = battle_effects::Aura();
    controller->VFXAuraFollow = battle_effects::AuraFollow();
    // This is the same instance the controller reads, held by the controller's object; the bound
    // pointer is usable only while that object lives.
    engine::Services::Bind<LevelTable>(&tables->levelTable);
    // Runs last so that a step finds the controller wired. A step must not call AddToInGame,
    // because growing the list would invalidate this loop.
    for (const auto& part : Parts()) part();
}

}  // namespace

void RegisterInGameScene() { engine::SceneManager::Register("InGame", BuildInGame); }
// Duplicates are not filtered: a step added twice runs twice per build.
void AddToInGame(std::function<void()> part) { Parts().push_back(std::move(part)); }

}  // namespace battle
