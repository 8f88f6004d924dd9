// The template start-up scene: the bootstrap makes sure of the manager, the fade view uncovers the screen, the
// template consent screen asks where the template's parameters say so, and the loading screen moves on.
#include "frontend/TemplateLoading.h"
#include "frontend/TemplateConsentScreen.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/services/Http.h"
#include "platform/ui/Factory.h"
#include "platform/core/Time.h"
#include "services/ServiceSettings.h"
#include "services/ThirdPartyManager.h"
#include "state/Localization.h"
#include "ui/LoadingView.h"

namespace ui = engine::ui;

void Loading::Start() { StartRoutine(LoadWhenReady()); }

engine::Routine Loading::LoadWhenReady() {
    co_await engine::Until([] { return ThirdPartyManager::Instance() != nullptr; });
    // As the game's loading scene does: a fetch that never ends (a failed dependency check starts none) does not
    // hold the screen for ever; after the start time-out it goes on with the values at hand.
    const double startedAt = engine::Time::realtimeSinceStartup;
    if (!engine::Http::Offline())
        co_await engine::Until([startedAt] {
            ThirdPartyManager* m = ThirdPartyManager::Instance();
            return (m && m->IsFetchFirebase()) || engine::Time::realtimeSinceStartup - startedAt >= ServiceSettings::startTimeoutSeconds;
        });
    // The template screen's answer comes first: a screen still asking holds the next scene.
    co_await engine::Until([this] {
        auto* screen = engine::GameObject::FindObjectOfType<HyperCasualTemplate::GDPR_UI>();
        return !screen || !screen->IsShowGdpr();
    });
    engine::EventLog::Emit("loading_done", {{"reason", "template"}, {"next", nextSceneName}});
    engine::SceneManager::LoadScene(nextSceneName);
}

namespace frontend {
namespace {

void BuildTemplateLoadingScene() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0.12f, 0.16f, 0.35f, 1.0f};
    auto* canvas = ui::MakeCanvas("TemplateLoadingCanvas", 0);
    ui::MakeImage(canvas, "templateLoadingBack", ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x1E2A5A));
    ui::MakeText(canvas, "templateLoadingTitle", Tr("app.title"), ui::TextRole::Title,
                 ui::Placing::At({0.5f, 0.55f}, {0, 0}, {1000, 200}), {1, 1, 1, 1});
    ui::MakeText(canvas, "templateLoadingStatus", Tr("loading.loading"), ui::TextRole::Body,
                 ui::Placing::At({0.5f, 0.45f}, {0, 0}, {800, 90}), {1, 1, 1, 1});
    engine::GameObject::Create("CheckThridParty")->AddComponent<CheckThridParty>();
    HyperCasualTemplate::GDPR_UI::Create(500);
    // Under the consent screen, so the screen can be answered while the cover still clears.
    LoadingView* view = LoadingView::Create("TemplateLoadingView", ui::Hex(0x000000), 400);
    view->Hide(0.5f, {});
    engine::GameObject::Create("Loading")->AddComponent<Loading>()->nextSceneName = "TopScene";
}

}  // namespace

void RegisterTemplateLoadingScene() { engine::SceneManager::Register("TemplateLoadingScene", BuildTemplateLoadingScene); }

}  // namespace frontend
