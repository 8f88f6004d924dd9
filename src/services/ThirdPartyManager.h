// The template's service manager and its bootstrap: one per run, it starts the template's advert controller,
// reports when the launch's fetch was handled, and keeps the template's reminder trigger at "NotificationTime".
#pragma once
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "services/AppLovinController.h"
#include "services/FirebaseController.h"
#include "services/LocalPushNotificationTemplate.h"
#include <functional>
#include <string>

class ThirdPartyManager : public engine::Component {
public:
    // Which template controllers this deployment runs. Social and attribution are the facade's (ThirdPartySDK):
    // starting them twice would count every install twice, so those switches are off. The remote-configuration
    // controller rides on the facade's fetch, so it is on without a second request.
    bool isFacebook = false;
    bool isAppLovin = true;
    bool isTenjin = false;
    bool isFirebase = true;

    engine::Ref<ThirdParty::AppLovinController> appLovin;
    engine::Ref<ThirdParty::FirebaseController> firebase;  // on the facade's object, beside ConfigData
    engine::Ref<LocalPushNotificationBase> notificationAndroid;
    engine::Ref<LocalPushNotificationBase> activeNotification;

    // The surviving manager of the run, or null.
    static ThirdPartyManager* Instance();
    // The deployment's manager object: the template controllers and the back-ends on one surviving object.
    static engine::GameObject* Build();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The template's adverts (the debug panel's advert test panel uses them).
    void ShowInterstitial();
    void ShowRewardedAd();
    // Another fetch through the remote-configuration controller; IsFetchFirebase turns true once the
    // controller has handled a fetch of this launch (or, without a controller, at its start).
    void FetchRemoteConfig();
    bool IsFetchFirebase() const { return isFetchFirebase_; }
    engine::Event<bool> OnIsFetchFirebase;
    LocalPushNotificationBase* Notification() { return activeNotification.get(); }
    // Marks the fetch as handled without one (isFirebase off, or no remote-configuration controller).
    void DisableFirebase();

private:
    engine::Routine StartSequence();
    engine::Routine StartAdvertsAfterConsent();
    void InitializeFirebase();
    void MarkFetchHandled();
    bool isFetchFirebase_ = false;
    int fetchListener_ = 0;
};

// The template's bootstrap: creates the manager when none exists yet, then keeps the template's reminder
// trigger in step with the "NotificationTime" parameter.
class CheckThridParty : public engine::Component {
public:
    std::function<engine::GameObject*()> manager = &ThirdPartyManager::Build;
    std::string currentNotificationTime;

    void Start() override;
    void LateUpdate() override;

private:
    void SetTrigger();
};
