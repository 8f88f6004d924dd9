// The menu scene "TopScene": arena preview, the spinning preview top, the drawing panel and the start button.
#include "frontend/Scenes.h"
#include "battle/GamePlayModeController.h"
#include "battle/MapController.h"
#include "battle/SkyboxController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Factory.h"
#include "services/ThirdPartySDK.h"
#include "state/Config.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/LevelTable.h"
#include "tops/DrawLine.h"
#include "tops/DrawLinePanel.h"
#include "tops/TopTemplates.h"

namespace frontend {
namespace {

constexpr float kStartInk = 0.3f;  // the start button appears once this much of the ink bar is used

// Shows the start button once enough ink is used and starts the battle when it is pressed.
class GameStartButton : public engine::Component {
public:
    DrawLine* drawLine = nullptr;
    engine::ui::Button* defaultStartButton = nullptr;

    void Start() override {
        if (!defaultStartButton) return;
        defaultStartButton->gameObject().SetActive(false);
        if (drawLine) subscription_ = drawLine->OnPRBar.Add([this](float fill) { OnBar(fill); });
        defaultStartButton->onClick.Add([this] { Press(); });
    }
    void OnDestroy() override {
        if (drawLine && subscription_) drawLine->OnPRBar.Remove(subscription_);
    }
    bool WantsUpdate() const override { return false; }

private:
    void OnBar(float fill) {
        if (defaultStartButton) defaultStartButton->gameObject().SetActive(fill >= kStartInk);
    }
    void Press() {
        if (pressed_) return;  // a second tap during the scene switch must not start twice
        pressed_ = true;
        if (GamePlayModeController::instance) GamePlayModeController::instance->gamePlayMode = GamePlayMode::NORMAL;
        engine::SceneManager::LoadScene("InGame");
    }
    int subscription_ = 0;
    bool pressed_ = false;
};

void BuildTopScene() {
    if (!ThirdPartySDK::instance) {
        engine::SceneManager::LoadScene("LoadingScene");
        return;
    }
    Data::IsVipChallengerAccepted = false;
    Data::IsBonusStageAccepted = false;
    if (GamePlayModeController::instance) GamePlayModeController::instance->gamePlayMode = GamePlayMode::NORMAL;

    engine::GameObject* sun = engine::GameObject::Create("Directional Light");
    sun->transform().setEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>();

    // The preview: this league's arena with the player's top spinning on it.
    LevelTable table = LevelTable::Load();
    const auto* sub = table.GetSubLevel(Quorvane::DataConfig::Get_LevelTableId(), Data::CurrentLevel(), Data::CurrentSubLevel());
    MapController* arena = MapController::LoadMap(sub ? sub->stage : std::string("Stage1"), Data::CurrentLevel());
    engine::Transform* arenaT = arena ? &arena->transform() : nullptr;
    engine::GameObject* previewRoot = engine::GameObject::Create("PreviewTopRoot", arenaT);
    previewRoot->transform().setLocalPosition({0, 0.45f, 0});
    TopTemplates::BuildPreview("Top1", &previewRoot->transform());

    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    cam->transform().setPosition({0, 6.2f, -7.8f});
    cam->transform().LookAt({0, -0.9f, 0.6f});
    cam->AddComponent<SkyboxController>();

    DrawLine* drawLine = DrawLinePanel::Build();

    auto* canvas = engine::ui::MakeCanvas("UICanvas", 0);
    canvas->gameObject().tag = "UICanvas";
    engine::ui::MakeText(canvas, "textLeague", "League " + std::to_string(Data::CurrentLevel() + 1), engine::ui::TextRole::Title,
                         engine::ui::Placing::At({0.5f, 1.0f}, {0, -170}, {1000, 140}), {1, 1, 1, 1})
        ->style.outlineWidth = 5;
    auto* coinIcon = engine::ui::MakeImage(canvas, "imgCoin", engine::ui::Shape::Coin,
                                           engine::ui::Placing::At({0.0f, 1.0f}, {110, -90}, {96, 96}));
    (void)coinIcon;
    auto* coins = engine::ui::MakeText(canvas, "textCoin", std::to_string(Data::CurrentCoin()), engine::ui::TextRole::Number,
                                       engine::ui::Placing::At({0.0f, 1.0f}, {330, -90}, {320, 110}), {1, 1, 1, 1});
    coins->style.fontSize = 72;
    coins->style.alignment = engine::ui::TextAnchor::MiddleLeft;
    engine::ui::MakeText(canvas, "textDrawHint", "Draw your wing!", engine::ui::TextRole::Body,
                         engine::ui::Placing::At({0.5f, 0.0f}, {0, 700}, {1000, 80}), {1, 1, 1, 1})
        ->style.outlineWidth = 3;
    auto* start = engine::ui::MakeButton(canvas, "defaultStartButton", "START", engine::ui::ButtonStyle::Primary,
                                         {0, -120}, {840, 180});
    auto* starter = engine::GameObject::Create("GameStartButton")->AddComponent<GameStartButton>();
    starter->drawLine = drawLine;
    starter->defaultStartButton = start;
}

}  // namespace

void RegisterTopScene() { engine::SceneManager::Register("TopScene", BuildTopScene); }

}  // namespace frontend
