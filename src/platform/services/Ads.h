// Local stand-in for the advert mediation SDK: per-unit load, ready and show, the SDK's events, a banner.
#pragma once
#include "platform/core/EventBus.h"
#include <functional>
#include <string>
#include <vector>

namespace engine {

// What a load or show does: fill (loads and plays), nofill (loads fail), fail (loads, then fails to display).
enum class AdFillMode { Fill, NoFill, Fail };
enum class AdFormat { Interstitial, Rewarded, Banner };

class Ads {
public:
    // The events of one advert unit, in the SDK's vocabulary.
    struct UnitEvents {
        Event<> loaded;
        Event<int> loadFailed;     // error code
        Event<int> displayFailed;  // error code
        Event<> displayed;
        Event<> clicked;
        Event<> hidden;                          // the full-screen advert closed
        Event<std::string, int> receivedReward;  // label, amount
    };

    static constexpr int kNoFillCode = 204;
    static constexpr int kDisplayFailedCode = -23;

    // Hooks the per-frame tick (once) and reads QV_AD_FILL (fill|nofill|fail) from the environment.
    static void Install();

    static void SetSdkKey(const std::string& key);
    // Initialising completes on the next frame, as the real SDK's callback does. Every caller hears it
    // (the game's facade and the template's controller both start the one SDK); a caller that comes after
    // the SDK is up hears it on the next frame.
    static void Initialize(std::function<void()> onInitialized);
    static bool IsInitialized();

    // The player's advertising answer as the SDK is told it: without it adverts are not personalised.
    static void SetHasUserConsent(bool consent);
    static bool HasUserConsent();

    // The SDK's own debugging screen: what it knows of each unit. The debug panel draws it while open.
    struct UnitInfo {
        std::string name;
        AdFormat format = AdFormat::Interstitial;
        bool loading = false;
        bool ready = false;
    };
    static std::vector<UnitInfo> Units();
    static bool SdkKeySet();
    static void ShowMediationDebugger();
    static bool& MediationDebuggerOpen();

    static void Load(const std::string& unit, AdFormat format);
    static bool IsReady(const std::string& unit);
    // Shows a loaded unit full screen; a unit that is not ready reports displayFailed.
    static void Show(const std::string& unit);
    static UnitEvents& Events(const std::string& unit);

    static void CreateBanner(const std::string& unit);
    static void ShowBanner(const std::string& unit);
    static void HideBanner(const std::string& unit);
    static bool IsBannerShowing();

    static void SetFill(AdFillMode mode);
    static AdFillMode Fill();
    // Parses fill|nofill|fail; anything else leaves the mode alone and explains why.
    static bool SetFillFromText(const std::string& mode, std::string& error);

    // A full-screen placeholder is up (its countdown runs on real time, so it runs at time scale 0).
    static bool IsShowing();
    // The player closes the placeholder before its countdown ended: no reward.
    static void CloseEarly();
    // One tick of pending loads and the countdown; the installed hook calls it with real frame time.
    static void Tick(float unscaledDt);
    // Forgets units, events, the SDK state and the placeholder (tests).
    static void Reset();

    // Real seconds a load takes and a placeholder stays up.
    static inline float loadSeconds = 0.1f;
    static inline float interstitialSeconds = 2.0f;
    static inline float rewardedSeconds = 4.0f;
};

}  // namespace engine
