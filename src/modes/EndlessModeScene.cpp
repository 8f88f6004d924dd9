// The endless-mode menu scene; until the mode itself exists it offers the way back to the menu.
#include "modes/ModeScenes.h"
#include "state/Localization.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Factory.h"
#include "platform/core/Services.h"
#include "services/ThirdPartySDK.h"

namespace modes {
namespace {
void BuildEndlessModeScene() {
    if (!engine::Services::Find<ThirdPartySDK>()) {
        engine::SceneManager::LoadScene("LoadingScene");
        return;
    }
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0.42f, 0.24f, 0.94f, 1.0f};
    auto* canvas = engine::ui::MakeCanvas("UICanvas", 0);
    canvas->gameObject().tag = "UICanvas";
    engine::ui::MakeText(canvas, "textTitle", Tr("endless.title"), engine::ui::TextRole::Title,
                         engine::ui::Placing::At({0.5f, 0.7f}, {0, 0}, {1000, 200}), {1, 1, 1, 1});
    auto* back = engine::ui::MakeButton(canvas, "btBackTop", Tr("endless.back"), engine::ui::ButtonStyle::Secondary,
                                        {0, -600}, {840, 180});
    back->onClick.Add([] { engine::SceneManager::LoadScene("TopScene"); });
}
}  // namespace

void RegisterEndlessModeScene() { engine::SceneManager::Register("EndlessModeScene", BuildEndlessModeScene); }

}  // namespace modes
