// The start-up scene: creates the surviving services and opens the top scene.
#include "frontend/Scenes.h"
#include "state/Localization.h"
#include "common/GamePlayModeController.h"
#include "common/ItemManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Factory.h"
#include "services/ThirdPartySDK.h"

namespace frontend {
namespace {

// Opens the menu once the services are up; activation is held one frame so the title shows.
class LoadingController : public engine::Component {
public:
    void Start() override {
        ThirdPartySDK::Create();
        GamePlayModeController::Ensure();
        ItemManager::Ensure();  // after the facade: old skin records move with the visible catalogue
        op_ = engine::SceneManager::LoadSceneAsync("TopScene");
        if (op_) op_->allowSceneActivation = true;
    }
    bool WantsUpdate() const override { return false; }

private:
    std::shared_ptr<engine::AsyncLoad> op_;
};

void BuildLoadingScene() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0.49f, 0.78f, 0.96f, 1.0f};
    auto* canvas = engine::ui::MakeCanvas("LoadingCanvas", 0);
    engine::ui::MakeText(canvas, "textTitle", Tr("app.title"), engine::ui::TextRole::Title,
                         engine::ui::Placing::At({0.5f, 0.6f}, {0, 0}, {1000, 200}), {1, 1, 1, 1});
    engine::GameObject::Create("LoadingController")->AddComponent<LoadingController>();
}

}  // namespace

void RegisterLoadingScene() { engine::SceneManager::Register("LoadingScene", BuildLoadingScene); }

}  // namespace frontend
