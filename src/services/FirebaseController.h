// The template's remote-configuration controller: a model of its fetch status, a presenter that hands fetched values
// to ThirdParty::ConfigData, and a controller that rides on the facade's one fetch of the launch.
#pragma once
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/services/RemoteConfig.h"
#include <string>

class ThirdPartySDK;

namespace ThirdParty {

using LastFetchStatus = engine::RemoteConfig::LastFetchStatus;
const char* NameOf(LastFetchStatus s);

class FirebaseModel {
public:
    int sessionTimeoutDuration = 30;  // minutes
    bool IsInitialized = false;
    std::string InstanceId;

    // The dependency check's answer ("unavailable" until it comes).
    const std::string& status() const { return status_; }
    void status(const std::string& v) { status_ = v; }
    // Every fetch's outcome is news, even when it equals the last one: a second successful fetch carries
    // new values, so setting it always tells the listeners.
    LastFetchStatus lastFetchStatus() const { return lastFetchStatus_; }
    void lastFetchStatus(LastFetchStatus v);
    // The fetch has been handled, or is not wanted; told once, when it turns true.
    bool isFetchFirebase() const { return isFetchFirebase_; }
    void isFetchFirebase(bool v);

    engine::Event<bool> OnIsFetchFirebase;
    engine::Event<LastFetchStatus> OnLastFetchStatus;

private:
    std::string status_ = "unavailable";
    LastFetchStatus lastFetchStatus_ = LastFetchStatus::Pending;
    bool isFetchFirebase_ = false;
};

class FirebaseController;

// Turns a change of the last-fetch status into the controller's hand-over of the values.
class FirebasePresenter {
public:
    FirebaseModel* model = nullptr;
    FirebaseController* controller = nullptr;

    void Wire(FirebaseModel& m, FirebaseController& c);
    void Unwire();
    bool Wired() const { return listener_ != 0; }

private:
    int listener_ = 0;
};

// Sits on the facade's object, next to ConfigData. It never sends a request of its own: its fetch is the one the
// facade makes at set-up (joined whether it is still running or already handled), and FetchRemoteConfig() asks the
// facade for the next one. After an activation it copies the template keys into ConfigData and sets it to Remote.
class FirebaseController : public engine::Component {
public:
    FirebaseModel model;
    FirebasePresenter presenter;

    // The controller of the run (ConfigData::FirebaseControllerInstance), or null.
    static FirebaseController* Instance();

    void Awake() override;
    void OnDestroy() override;

    // Once: the dependency check, then the launch's fetch joined and analytics collection on.
    void Initialize();
    // Marks the fetch as handled without one, so waiting screens go on.
    void DisableFirebase();
    // Asks the facade for another fetch (the debug panel's); its outcome is handled like the first.
    void FetchRemoteConfig();
    bool IsFetchFirebase() const { return model.isFetchFirebase(); }
    engine::Event<bool>& OnIsFetchFirebase() { return model.OnIsFetchFirebase; }
    // Success only: every template key takes its activated value (a key the fetch left out, its own default);
    // ConfigData then reads Remote. Returns how many keys carried a fetched value.
    int SetRemoteValue(LastFetchStatus status);

private:
    void Fetch();
    void FetchComplete();
    void Finish(LastFetchStatus status);
    engine::Ref<ThirdPartySDK> sdk_;
    bool initializing_ = false;
    bool joined_ = false;             // handles every facade fetch from its first one on
    bool awaitingActivation_ = false;
    int copied_ = 0;
    int completeListener_ = 0;
    int activatedListener_ = 0;
};

}  // namespace ThirdParty
