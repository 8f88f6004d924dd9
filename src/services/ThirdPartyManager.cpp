// The template's service manager: start order, the advert controller after consent, the fetch as its controller reports it.
#include "services/ThirdPartyManager.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/services/Social.h"
#include "services/AttributionSession.h"
#include "services/Consent.h"
#include "services/FacebookController.h"
#include "services/ServiceSettings.h"
#include "services/ThirdPartySDK.h"
#include "state/HyperCasualTemplate.h"
#include "state/ThirdPartyConfig.h"
#include <clocale>

ThirdPartyManager* ThirdPartyManager::Instance() {
    // The cast relies on Awake, which stores a ThirdPartyManager in this slot; OnDestroy empties
    // it again.
    return static_cast<ThirdPartyManager*>(HyperCasualTemplate::StaticValues::ThirdPartyManager);
}

engine::GameObject* ThirdPartyManager::Build() {
    engine::GameObject* go = engine::GameObject::Create("ThirdPartyManager");
    auto* push = go->AddComponent<LocalPushNotificationAndroid>();
    // The template's messages are the game's own reminder set, in the player's language.
    for (int i = 0; i < 3; ++i) push->messages.push_back({"Quorvane", "notification.set0." + std::to_string(i)});
    push->notificationChannelId = "Quorvane";
    go->AddComponent<ThirdParty::AppLovinController>();
    // Added after the back-end and the advert controller because its Awake looks both up on this
    // object.
    go->AddComponent<ThirdPartyManager>();
    return go;
}

void ThirdPartyManager::Awake() {
    // Numbers in the services' texts read the same on every device.
    std::setlocale(LC_NUMERIC, "C");
    // A second manager destroys its own object before it touches the shared slot. Start and
    // OnDestroy repeat the test, so the duplicate neither starts services nor unregisters the
    // survivor.
    if (Instance() && Instance() != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    HyperCasualTemplate::StaticValues::ThirdPartyManager = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    if (isFacebook) ThirdParty::FacebookController().Initialize();
    appLovin = GetComponent<ThirdParty::AppLovinController>();
    notificationAndroid = static_cast<LocalPushNotificationBase*>(GetComponent<LocalPushNotificationAndroid>());
    activeNotification = notificationAndroid;
}

void ThirdPartyManager::OnDestroy() {
    if (Instance() != this) return;
    HyperCasualTemplate::StaticValues::ThirdPartyManager = nullptr;
    // The listener captures this and has to go before the manager does. The controller lives on
    // another object and may already be gone, hence the check.
    if (ThirdParty::FirebaseController* f = firebase.get(); f && fetchListener_) f->OnIsFetchFirebase().Remove(fetchListener_);
}

void ThirdPartyManager::Start() {
    if (Instance() != this) return;
    StartRoutine(StartSequence());
}

engine::Routine ThirdPartyManager::StartSequence() {
    if (isFacebook) {
        // Waits at most 51 times 0.1 s, about 5 seconds, then goes on whether or not the social
        // SDK is ready.
        for (int waits = 0; waits < 51 && !engine::Social::IsInitialized(); ++waits) co_await engine::WaitRealtime(0.1);
    }
    // Runs as its own routine, so a player who has not answered the consent question does not hold
    // up the steps below.
    if (isAppLovin) StartRoutine(StartAdvertsAfterConsent());
    if (isTenjin) ThirdParty::TenjinController().Connect();
    if (isFirebase) InitializeFirebase();
    else DisableFirebase();
}

engine::Routine ThirdPartyManager::StartAdvertsAfterConsent() {
    // As for the facade: in a consent region no advert SDK starts before the player has answered.
    co_await engine::Until([] { return Consent::AllowsAdverts(); });
    // The reference is read only after the wait, since the controller may have disappeared in the
    // meantime.
    if (ThirdParty::AppLovinController* c = appLovin.get()) c->Initialize();
}

void ThirdPartyManager::InitializeFirebase() {
    if (!firebase) firebase = ThirdParty::FirebaseController::Instance();
    ThirdParty::FirebaseController* f = firebase.get();
    // With no controller nothing would ever report a fetch, so it is marked as handled at once and
    // those waiting on the flag can go on.
    if (!f) {
        DisableFirebase();
        return;
    }
    // The stored id keeps a repeated call from subscribing twice. Subscribing comes before
    // Initialize so that a fetch handled during that call is not missed.
    if (!fetchListener_) fetchListener_ = f->OnIsFetchFirebase().Add([this](bool handled) { if (handled) MarkFetchHandled(); });
    // The controller tells its listeners only when its flag turns true; if that happened before
    // this subscription, the state has to be read directly.
    if (f->IsFetchFirebase()) MarkFetchHandled();
    f->Initialize();
}

void ThirdPartyManager::DisableFirebase() {
    if (!firebase) firebase = ThirdParty::FirebaseController::Instance();
    if (ThirdParty::FirebaseController* f = firebase.get()) f->DisableFirebase();
    // The controller's own event may already have led here through the listener; the second call
    // then does nothing.
    MarkFetchHandled();
}

void ThirdPartyManager::MarkFetchHandled() {
    if (isFetchFirebase_) return;
    // Set before the event, so listeners that ask IsFetchFirebase() get true and a nested call
    // returns early. The event therefore fires at most once per manager.
    isFetchFirebase_ = true;
    OnIsFetchFirebase(true);
}

void ThirdPartyManager::FetchRemoteConfig() {
    // Without a controller the request goes straight to the facade.
    if (ThirdParty::FirebaseController* f = firebase.get()) f->FetchRemoteConfig();
    else if (ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->FetchRemoteData();
}

void ThirdPartyManager::ShowInterstitial() {
    if (ThirdParty::AppLovinController* c = appLovin.get()) c->ShowInterstitialDelay(0.2f);
}

void ThirdPartyManager::ShowRewardedAd() {
    if (ThirdParty::AppLovinController* c = appLovin.get()) c->ShowRewardedAd();
}

void CheckThridParty::Start() {
    // When the manager is created here, currentNotificationTime stays empty, so LateUpdate sees
    // the configured time as a change and sets the first trigger. With a manager already present,
    // the trigger is set right away.
    if (!ThirdPartyManager::Instance()) {
        if (manager) manager();
        return;
    }
    currentNotificationTime = ThirdParty::ConfigData::GetValue<std::string>(ThirdParty::Config::NotificationTime);
    SetTrigger();
}

void CheckThridParty::LateUpdate() {
    const std::string now = ThirdParty::ConfigData::GetValue<std::string>(ThirdParty::Config::NotificationTime);
    // Runs every frame, so the trigger is renewed only when the text differs, for example once a
    // fetched value replaces the default.
    if (now == currentNotificationTime) return;
    currentNotificationTime = now;
    SetTrigger();
}

void CheckThridParty::SetTrigger() {
    // Does nothing while there is no manager or it has no active back-end.
    if (ThirdPartyManager* m = ThirdPartyManager::Instance())
        if (LocalPushNotificationBase* n = m->Notification()) n->AddCalenderTrigger();
}
