// The menu scene "TopScene": arena preview with the spinning top, the bracket, the drawing panel and the start button.
#include "frontend/Scenes.h"
#include "state/Localization.h"
#include "battle/ArenaTemplates.h"
#include "battle/MapController.h"
#include "battle/SkyboxController.h"
#include "common/ResourcesLoader.h"
#include "common/Store.h"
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
#include "state/LevelTable.h"
#include "tops/DrawLine.h"
#include "tops/DrawLinePanel.h"
#include "tops/TopTemplates.h"

namespace ui = engine::ui;

namespace frontend {
namespace {

LevelTable& SceneLevelTable() {
    static LevelTable table;
    table = LevelTable::Load();
    return table;
}

void BuildTopScene() {
    if (!engine::Services::Find<ThirdPartySDK>()) {
        engine::SceneManager::LoadScene("LoadingScene");
        return;
    }
    auto* controller = engine::GameObject::Create("TopSceneController")->AddComponent<TopSceneController>();

    engine::GameObject* sun = engine::GameObject::Create("Directional Light");
    sun->transform().setEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>();

    // The arena of the coming battle with the player's top spinning on it.
    auto* background = engine::GameObject::Create("TitleBackGroundLoad")->AddComponent<TitleBackGroundLoad>();
    background->levelTable = &SceneLevelTable();
    background->SwitchStage();
    engine::Transform* arenaT = background->previewMap ? &background->previewMap->transform() : &background->transform();
    engine::GameObject* previewRoot = engine::GameObject::Create("PreviewTopRoot", arenaT);
    glm::vec3 spot = background->previewMap ? TitleBackGroundLoad::PreviewSpot(*background->previewMap) : glm::vec3(0.0f);
    previewRoot->transform().setLocalPosition(spot + glm::vec3(0, 0.45f, 0));
    TopTemplates::BuildPreview(Store::getSelectedItem(Store::NameOfFirstTab), &previewRoot->transform());

    SkyboxController::CreateMenuCamera();

    DrawLine* drawLine = DrawLinePanel::Build();
    controller->drawLine = drawLine;
    controller->ButtonClearLines = DrawLinePanel::PanelButton(drawLine, "UICanvasDrawLine/ButtonClearLines");
    controller->ButtonAutoDrawing = DrawLinePanel::PanelButton(drawLine, "UICanvasDrawLine/ButtonAutoDrawing");

    auto* canvas = ui::MakeCanvas("UICanvas", 0);
    canvas->gameObject().tag = "UICanvas";
    // The counter sits above the reward panel's dim so the chest coins are seen landing.
    UICoin::Build(&ui::MakeCanvas("UICanvasCoin", 30)->transform());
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
    // START leaves the row below it to the upgrade shop.
    sgrt->anchoredPosition = {0, -70};
    sgrt->sizeDelta = {840, 130};
    ui::Button* start = ui::MakeButton(startGroup, "defaultStartButton", Tr("menu.start"), ui::ButtonStyle::Primary, {0, 0}, {840, 130});
    ui::MakeImage(start, "iconPlay", ui::Shape::Play, ui::Placing::At({0.0f, 0.5f}, {90, 0}, {84, 84}), ui::Hex(0x2A9A45));

    auto* starter = engine::GameObject::Create("GameStartButton")->AddComponent<GameStartButton>();
    starter->drawLine = drawLine;
    starter->controller = controller;
    starter->defaultStartButton = start;
    starter->defaultCanvasGroup = startGroup->AddComponent<ui::CanvasGroup>();
    starter->allHideCanvasGroup = hintGroup->AddComponent<ui::CanvasGroup>();

    SpecialBlade::Create(&canvas->transform(), controller);
    ResourcesLoader::InstantiateIfRegistered(ResourcesLoader::LoadSettingsButton(), &canvas->transform());
    ResourcesLoader::InstantiateIfRegistered(ResourcesLoader::LoadTutorialTop(), nullptr);
    ResourcesLoader::InstantiateIfRegistered(ResourcesLoader::LoadCanvasResolution(), nullptr);

    // Reward panel and popups draw above the drawing panel.
    auto* overlay = ui::MakeCanvas("UICanvasScreenSpace", 20);
    controller->uiCanvasScreenSpace = &overlay->transform();
    UIUpgrade::Build(&canvas->transform(), &overlay->transform());
    DailyMission::Build(&canvas->transform(), &overlay->transform());
    StorePanel::Build(&canvas->transform(), &overlay->transform());
    engine::GameObject::Create("SkinIcons")->AddComponent<SkinIcons>();
    controller->ButtonBrush = UIBrushSelection::Build(&canvas->transform(), &overlay->transform(), drawLine)->buttonBrush;
    LastLeaguePopup* lastLeague = LastLeaguePopup::Build(&overlay->transform());
    ButtonEndlessMode::Build(&canvas->transform(), &overlay->transform());
    auto* popups = engine::GameObject::Create("PopupController");
    popups->SetActive(false);  // wired before OnEnable subscribes
    auto* popupController = popups->AddComponent<PopupController>();
    popupController->topSceneController = controller;
    popupController->lastLeaguePopup = lastLeague;
    popups->SetActive(true);
}

}  // namespace

void RegisterTopScene() { engine::SceneManager::Register("TopScene", BuildTopScene); }

}  // namespace frontend
