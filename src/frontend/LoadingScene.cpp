// The start-up scene: creates the surviving services, shows the progress bar and opens the menu once the first fetch is handled.
#include "frontend/Scenes.h"
#include "state/Localization.h"
#include "common/GamePlayModeController.h"
#include "common/ItemManager.h"
#include "frontend/ConsentScreen.h"
#include "tops/BrushRules.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/services/Http.h"
#include "platform/ui/Factory.h"
#include "services/ServiceSettings.h"
#include "services/ThirdPartyManager.h"
#include "frontend/TemplateLoading.h"
#include "ui/LoadingView.h"
#include "services/ThirdPartySDK.h"
#include <algorithm>
#include <chrono>
#include <thread>

namespace ui = engine::ui;

namespace frontend {
namespace {

// The menu loads in the background with its activation held; it opens when the first fetch has been
// handled, at once when the device is offline, or after the start time-out when no answer ever comes
// (a failed dependency check starts no fetch, so its completion would never arrive).
class LoadingController : public engine::Component {
public:
    engine::Ref<ui::Image> barFill;
    engine::Ref<ui::Text> status;

    void Start() override {
        sdk_ = ThirdPartySDK::Create();
        GamePlayModeController::Ensure();
        ItemManager::Ensure();  // after the facade: old skin records move with the visible catalogue
        BrushRules::BindHitSounds(BrushTable::Shipped());
        op_ = engine::SceneManager::LoadSceneAsync("TopScene");
        if (op_) op_->allowSceneActivation = false;
        if (ThirdPartySDK* sdk = sdk_.get()) listener_ = sdk->OnFetchRemoteConfigComplete.Add([this] { OnNext("fetched"); });
        GDPR_UI::Create();
    }

    void OnDestroy() override {
        if (ThirdPartySDK* sdk = sdk_.get(); sdk && listener_) sdk->OnFetchRemoteConfigComplete.Remove(listener_);
    }

    void Update() override {
        // Wall time, not frame time: a headless run makes frames far faster than any server answers.
        waited_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        if (!why_ && engine::Http::Offline()) OnNext("offline");
        if (!why_ && waited_ >= ServiceSettings::startTimeoutSeconds) {
            engine::Log("loading: no fetch answer after " + std::to_string(ServiceSettings::startTimeoutSeconds) +
                        " s; opening the menu with the values at hand");
            OnNext("timeout");
        }
        const bool consent = GDPR_UI::Showing();
        // The bar creeps towards nine tenths while waiting and fills once the menu may open.
        float target = why_ ? 1.0f : std::min(0.9f, 0.25f + 0.65f * static_cast<float>(waited_ / ServiceSettings::startTimeoutSeconds));
        shown_ += (target - shown_) * std::min(1.0f, engine::Time::unscaledDeltaTime * 10.0f);
        if (ui::Image* f = barFill.get()) f->fillAmount = shown_;
        if (ui::Text* t = status.get()) t->text = Tr(consent ? "loading.consentWait" : why_ ? "loading.ready" : "loading.loading");
        // A headless run outpaces any server by far; while it waits for an answer it keeps to real time,
        // so game-time limits of scripts mean what they say.
        if (!why_ && engine::Screen::headless) std::this_thread::sleep_for(std::chrono::milliseconds(15));
        if (why_ && !consent && op_ && !op_->allowSceneActivation) {
            op_->allowSceneActivation = true;
            engine::EventLog::Emit("loading_done", {{"reason", why_}, {"waited", waited_}});
        }
    }

private:
    void OnNext(const char* why) {
        if (!why_) why_ = why;
    }

    engine::Ref<ThirdPartySDK> sdk_;
    std::shared_ptr<engine::AsyncLoad> op_;
    int listener_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    double waited_ = 0.0;
    float shown_ = 0.0f;
    const char* why_ = nullptr;
};

void BuildLoadingScene() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0.49f, 0.78f, 0.96f, 1.0f};
    auto* canvas = ui::MakeCanvas("LoadingCanvas", 0);
    ui::MakeImage(canvas, "loadingSky", ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x7EC8F5));
    ui::MakeImage(canvas, "loadingTop", ui::Shape::Circle, ui::Placing::At({0.5f, 0.62f}, {0, 0}, {300, 300}), ui::Hex(0xFFC83D));
    ui::MakeImage(canvas, "loadingTopTip", ui::Shape::Circle, ui::Placing::At({0.5f, 0.62f}, {0, 0}, {110, 110}), ui::Hex(0x3C8DF0));
    ui::MakeText(canvas, "textTitle", Tr("app.title"), ui::TextRole::Title, ui::Placing::At({0.5f, 0.47f}, {0, 0}, {1000, 200}),
                 {1, 1, 1, 1});
    ui::MakeImage(canvas, "loadingBarTrack", ui::Shape::RoundedRect, ui::Placing::At({0.5f, 0.25f}, {0, 0}, {800, 56}),
                  ui::Hex(0x1E2A5A, 0.55f));
    ui::Image* fill = ui::MakeImage(canvas, "loadingBarFill", ui::Shape::RoundedRect,
                                    ui::Placing::At({0.5f, 0.25f}, {0, 0}, {780, 40}), ui::style::kInk);
    fill->type = ui::ImageType::Filled;
    fill->cornerRadius = 20.0f;
    fill->fillAmount = 0.0f;
    ui::Text* status = ui::MakeText(canvas, "loadingStatus", Tr("loading.loading"), ui::TextRole::Body,
                                    ui::Placing::At({0.5f, 0.21f}, {0, 0}, {800, 90}), {1, 1, 1, 1});
    // The screen comes up out of its own sky colour; the consent screen (above it) can be answered meanwhile.
    LoadingView::Create("LoadingView", ui::Hex(0x7EC8F5), 100)->Hide(0.35f, {});
    // The template's bootstrap: its service manager serves the debug panel's advert test panel. It stays for
    // the run, so the template's reminder trigger follows "NotificationTime" also after the menu opened.
    if (!engine::GameObject::FindObjectOfType<CheckThridParty>()) {
        engine::GameObject* bootstrap = engine::GameObject::Create("CheckThridParty");
        engine::GameObject::DontDestroyOnLoad(bootstrap);
        bootstrap->AddComponent<CheckThridParty>();
    }
    auto* c = engine::GameObject::Create("LoadingController")->AddComponent<LoadingController>();
    c->barFill = fill;
    c->status = status;
}

}  // namespace

void RegisterLoadingScene() {
    engine::SceneManager::Register("LoadingScene", BuildLoadingScene);
    RegisterTemplateLoadingScene();
}

}  // namespace frontend
