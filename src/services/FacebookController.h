// The social-SDK wrapper of the services facade: start-up or activation report, and a still game while the
// SDK covers it with its own screen.
#pragma once

namespace ThirdParty {

class FacebookController {
public:
    bool advertiserTrackingEnabled = false;  // a deployment setting of the platform; the desktop has none

    // Already initialised: reports the app's activation; otherwise initialises, then reports activation,
    // or logs the failure and carries on without the SDK.
    void Initialize();
    bool IsAdvertiserTrackingEnabled() const { return advertiserTrackingEnabled; }
    // The platform decides; the game never changes it.
    void SetAdvertiserTrackingEnabled(bool) {}
};

}  // namespace ThirdParty
