// The platform-services facade: created by the loading scene, it survives every scene load.
#pragma once
#include "platform/core/GameObject.h"

class ThirdPartySDK : public engine::Component {
public:
    static inline ThirdPartySDK* instance = nullptr;

    // Creates the surviving facade object once; later calls return the existing one.
    static ThirdPartySDK* Create();

    void Awake() override;
    void OnDestroy() override;
};
