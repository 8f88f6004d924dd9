// The platform-services facade object and its single-instance rule.
#include "services/ThirdPartySDK.h"
#include "platform/core/Log.h"

ThirdPartySDK* ThirdPartySDK::Create() {
    if (instance) return instance;
    engine::GameObject* go = engine::GameObject::Create("ThirdPartySDK");
    engine::GameObject::DontDestroyOnLoad(go);
    return go->AddComponent<ThirdPartySDK>();
}

void ThirdPartySDK::Awake() {
    if (instance && instance != this) {
        // A second facade would double every outside-service callback; keep the first.
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::Log("------------------------------- ThirdPartySDK ready");
}

void ThirdPartySDK::OnDestroy() {
    if (instance == this) instance = nullptr;
}
