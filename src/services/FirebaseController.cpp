// The template's remote-configuration controller over the facade's fetch: status lines, the model's events, the hand-over.
#include "services/FirebaseController.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "services/ThirdPartySDK.h"
#include "state/ThirdPartyConfig.h"

namespace ThirdParty {

const char* NameOf(LastFetchStatus s) {
    switch (s) {
        case LastFetchStatus::Success: return "success";
        case LastFetchStatus::Failure: return "failure";
        case LastFetchStatus::Pending: break;
    }
    return "pending";
}

void FirebaseModel::lastFetchStatus(LastFetchStatus v) {
    lastFetchStatus_ = v;
    OnLastFetchStatus(v);
}

void FirebaseModel::isFetchFirebase(bool v) {
    if (isFetchFirebase_ == v) return;
    isFetchFirebase_ = v;
    OnIsFetchFirebase(v);
}

void FirebasePresenter::Wire(FirebaseModel& m, FirebaseController& c) {
    if (Wired()) return;
    model = &m;
    controller = &c;
    listener_ = m.OnLastFetchStatus.Add([this](LastFetchStatus s) { controller->SetRemoteValue(s); });
}

void FirebasePresenter::Unwire() {
    if (model && listener_) model->OnLastFetchStatus.Remove(listener_);
    listener_ = 0;
}

namespace {
const char* kTag = "[Firebase RemoteConfig]";
void LogLoaded() { engine::Log("Remote data loaded and ready (last fetch time " + engine::RemoteConfig::Info().fetchTime + ")."); }
}  // namespace

FirebaseController* FirebaseController::Instance() {
    return static_cast<FirebaseController*>(ConfigData::FirebaseControllerInstance);
}

void FirebaseController::Awake() {
    if (!ConfigData::FirebaseControllerInstance) ConfigData::FirebaseControllerInstance = this;
}

void FirebaseController::OnDestroy() {
    if (ConfigData::FirebaseControllerInstance == this) ConfigData::FirebaseControllerInstance = nullptr;
    presenter.Unwire();
    if (ThirdPartySDK* sdk = sdk_.get()) {
        if (completeListener_) sdk->OnFetchRemoteConfigComplete.Remove(completeListener_);
        if (activatedListener_) sdk->OnFetchActivated.Remove(activatedListener_);
    }
}

void FirebaseController::Initialize() {
    if (model.IsInitialized || initializing_) return;
    initializing_ = true;
    presenter.Wire(model, *this);
    engine::Ref<FirebaseController> self(this);
    ThirdPartySDK::CheckAndFixDependenciesAsync([self](const std::string& status) {
        FirebaseController* c = self.get();
        if (!c) return;
        c->initializing_ = false;
        c->model.status(status);
        if (status != "available") {
            engine::LogError(std::string("Could not resolve all Firebase dependencies: ") + status);
            return;
        }
        // The template's defaults were registered with the service at the facade's creation, before the values an
        // earlier launch activated were restored and under the game's table, whose "AdInterval" (milliseconds) the
        // facade's pacing reads; registering them again here would put the template's seconds in its place.
        c->Fetch();
        if (ThirdPartySDK* sdk = c->sdk_.get()) sdk->AnalyticsEnableCollection(c->model.sessionTimeoutDuration);
        c->model.IsInitialized = true;
    });
}

void FirebaseController::Fetch() {
    engine::Log("Fetching data...");
    sdk_ = engine::Services::Find<ThirdPartySDK>();
    ThirdPartySDK* sdk = sdk_.get();
    if (!sdk) {
        // Nothing fetches in this run: the template keys keep their local values and waiting screens go on.
        engine::Log(std::string(kTag) + "No remote-configuration service in this run.");
        Finish(LastFetchStatus::Pending);
        return;
    }
    if (!completeListener_) {
        completeListener_ = sdk->OnFetchRemoteConfigComplete.Add([this] { if (joined_) FetchComplete(); });
        activatedListener_ = sdk->OnFetchActivated.Add([this](bool activated) {
            if (!awaitingActivation_) return;
            awaitingActivation_ = false;
            if (activated) {
                LogLoaded();
                // A stand-in fetch (the shipped values) succeeded even when the server did not: the service's status.
                Finish(engine::RemoteConfig::Info().lastFetchStatus);
            } else {
                Finish(LastFetchStatus::Failure);
            }
        });
    }
    joined_ = true;
    // The launch's fetch was already handled before this controller started: its outcome is this fetch's.
    if (sdk->fetchesHandled > 0 && !sdk->fetchInFlight) FetchComplete();
}

void FirebaseController::FetchComplete() {
    ThirdPartySDK* sdk = sdk_.get();
    if (!sdk) return;
    const ThirdPartySDK::FetchOutcome& o = sdk->lastFetch;
    const std::string tag = kTag;
    if (o.status == "skipped") {
        engine::Log(tag + "No remote configuration source: the template keys keep their local values.");
        Finish(LastFetchStatus::Pending);
        return;
    }
    engine::Log(o.status == "success" ? "Fetch completed successfully!" : "Fetch encountered an error.");
    switch (o.info.lastFetchStatus) {
        case LastFetchStatus::Pending: engine::Log(tag + "Latest Fetch call sill pending."); break;
        case LastFetchStatus::Failure:
            if (o.info.failureReason == engine::RemoteConfig::FetchFailureReason::Throttled)
                engine::Log(tag + "Fetch throttled until " + o.info.throttledEndTime);
            else
                engine::Log(tag + "Fetch failed for unknown reason.");
            if (o.fallback) engine::Log(tag + "The values shipped with the game stand in for the server's.");
            break;
        case LastFetchStatus::Success: break;
    }
    // The values reach ConfigData once they are active, not at the completion: copied earlier, they would be the
    // ones an earlier launch activated.
    if (o.activationPending) {
        awaitingActivation_ = true;
        return;
    }
    if (o.status == "success" || o.fallback) {
        // Joined after the activation had already run.
        LogLoaded();
        Finish(engine::RemoteConfig::Info().lastFetchStatus);
        return;
    }
    Finish(o.info.lastFetchStatus);
}

void FirebaseController::Finish(LastFetchStatus status) {
    copied_ = 0;
    model.lastFetchStatus(status);  // the presenter hands the values over on success
    nlohmann::json ev = {{"status", NameOf(status)}, {"copied", copied_}};
    if (ThirdPartySDK* sdk = sdk_.get()) {
        ev["fetch"] = sdk->lastFetch.status;
        if (sdk->lastFetch.fallback) ev["fallback"] = "shipped";
        if (!sdk->lastFetch.info.throttledEndTime.empty()) ev["throttledUntil"] = sdk->lastFetch.info.throttledEndTime;
    }
    engine::EventLog::Emit("template_fetch", ev);
    model.isFetchFirebase(true);
}

int FirebaseController::SetRemoteValue(LastFetchStatus status) {
    if (status != LastFetchStatus::Success) return 0;
    int fetched = 0;
    for (Config c : ConfigData::GetConfigs()) {
        auto v = engine::RemoteConfig::GetValue(NameOf(c));
        // Every key gets a remote value, or a key the server left out would read empty in remote mode.
        if (v.source == engine::RemoteConfig::ValueSource::Remote) {
            ConfigData::SetRemoteValue(c, v);
            ++fetched;
        } else {
            ConfigData::SetRemoteValueToDefault(c);
        }
    }
    ConfigData::Mode(ConfigData::ConfigMode::Remote);
    copied_ = fetched;
    return fetched;
}

void FirebaseController::DisableFirebase() { model.isFetchFirebase(true); }

void FirebaseController::FetchRemoteConfig() {
    // The facade makes the request; this controller hears its outcome like the first one's once it has joined.
    ThirdPartySDK* sdk = sdk_.get();
    if (!sdk) sdk = engine::Services::Find<ThirdPartySDK>();
    if (sdk) sdk->FetchRemoteData();
}

}  // namespace ThirdParty
