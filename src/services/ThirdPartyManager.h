// The template's service manager and its bootstrap: one per run, it starts the template's advert controller,
// reports when the launch's fetch was handled, and keeps the template's reminder trigger at "NotificationTime".
#pragma once
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "services/AppLovinController.h"
#include "services/LocalPushNotificationTemplate.h"
#include <functional>
#include <string>

class ThirdPartyManager : public engine::Component {
public:
    // Which template controllers this deployment runs. Social, attribution and the fetch are the facade's
    // (ThirdPartySDK): starting them twice would count every install twice and fetch twice, so here the
    // social and attribution switches are off and the remote-configuration one reports the facade's fetch.
    bool isFacebook = false;
    bool isAppLovin = true;
    bool isTenjin = false;
    bool isFirebase = true;

    engine::Ref<ThirdParty::AppLovinController> appLovin;
    engine::Ref<LocalPushNotificationBase> notificationAndroid;
    engine::Ref<LocalPushNotificationBase> activeNotification;

    // The surviving manager of the run, or null.
    static ThirdPartyManager* Instance();
    // The deployment's manager object: the template controllers and the back-ends on one surviving object.
    static engine::GameObject* Build();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    // The template's adverts (the debug panel's advert test panel uses them).
    void ShowInterstitial();
    void ShowRewardedAd();
    // Asks the facade for another fetch; IsFetchFirebase turns true once a fetch of this launch was handled.
    void FetchRemoteConfig();
    bool IsFetchFirebase() const { return isFetchFirebase_; }
    engine::Event<bool> OnIsFetchFirebase;
    LocalPushNotificationBase* Notification() { return activeNotification.get(); }
    // Marks the fetch as handled without one (no remote-configuration controller in this deployment).
    void DisableFirebase();

private:
    engine::Routine StartSequence();
    engine::Routine StartAdvertsAfterConsent();
    void InitializeFirebase();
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
