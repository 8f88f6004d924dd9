// The advert stand-in: loads resolve after a short real delay, shows put a countdown placeholder on top.
#include "platform/services/Ads.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Factory.h"
#include "platform/ui/TextLookup.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace engine {
namespace {

// Plays the part of an advert SDK with timers and a placeholder screen. Load starts a timer on a
// unit, and Tick, run from the engine's beginFrame hook once Install has added it, counts it down
// and reports loaded or loadFailed. Show uses up a ready unit, puts the overlay up and starts a
// second timer, which Tick ends through FinishShow. Everything lives in the one State behind S(),
// where a non-empty showingUnit means an advert is up. Listeners run inside Tick or Show and may
// call back into Ads, so state is updated before they are told.
struct Unit {
    AdFormat format = AdFormat::Interstitial;
    bool loading = false;
    bool ready = false;
    float loadLeft = 0.0f;
};

struct State {
    bool hooked = false;
    bool initialized = false;
    bool initPending = false;
    std::vector<std::function<void()>> onInit;
    std::string sdkKey;
    bool userConsent = true;
    bool debuggerOpen = false;
    AdFillMode fill = AdFillMode::Fill;
    std::map<std::string, Unit> units;
    std::map<std::string, Ads::UnitEvents> events;  // kept apart so listeners survive a unit's reload
    bool bannerShowing = false;
    // The placeholder now up.
    std::string showingUnit;
    AdFormat showingFormat = AdFormat::Interstitial;
    float showLeft = 0.0f;
    bool closeRequested = false;
    Ref<GameObject> overlay;
    Ref<ui::Text> countdown;
};

State& S() {
    static State s;
    return s;
}

// Does nothing harmful when no overlay is up, which Reset relies on.
void DestroyOverlay() {
    if (GameObject* o = S().overlay.get()) GameObject::Destroy(o);
    S().overlay.reset();
    S().countdown.reset();
}

// Rounds up so that 0 appears only when the time is gone: 4.2 gives "5", 0.3 gives "1", and an
// overshoot of -0.01 gives "0".
std::string CountdownText(float left) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, left)))); }

void BuildOverlay(AdFormat format) {
    namespace u = ui;
    u::Canvas* canvas = u::MakeCanvas("AdOverlay", 1000);
    GameObject* root = &canvas->gameObject();
    GameObject::DontDestroyOnLoad(root);
    bool rewarded = format == AdFormat::Rewarded;
    // The backdrop catches every press, so nothing under the advert can be tapped.
    u::Image* back = u::MakeImage(root, "adBackdrop", u::Shape::Rect, u::Placing::Fill(), u::Hex(0x1E2A5A));
    u::MakePanel(back, "adCard", u::Placing::At({0.5f, 0.55f}, {0, 0}, {900, 1000}), u::Hex(0x3D4C8F));
    u::MakeImage(back, "adIcon", u::Shape::Play, u::Placing::At({0.5f, 0.58f}, {0, 0}, {280, 280}), u::style::kPrimary);
    u::MakeText(back, "adTitle", rewarded ? u::LookupText("ad.videoTitle", "Video advert") : u::LookupText("ad.title", "Advert"),
                u::TextRole::Title,
                u::Placing::At({0.5f, 0.75f}, {0, 0}, {900, 140}), glm::vec4(1.0f));
    u::MakeText(back, "adHint",
                rewarded ? u::LookupText("ad.videoHint", "Watch to the end for your reward")
                         : u::LookupText("ad.hint", "The game continues in a moment"),
                u::TextRole::Body, u::Placing::At({0.5f, 0.45f}, {0, 0}, {860, 90}), glm::vec4(1.0f));
    // A test advert says which kind the player's answer allows, so a changed answer can be seen.
    u::MakeText(back, "adKind", S().userConsent ? u::LookupText("ad.personalised", "Personalised advert")
                                                 : u::LookupText("ad.general", "Advert not personalised"),
                u::TextRole::Small, u::Placing::At({0.5f, 0.29f}, {0, 0}, {860, 70}), u::Hex(0xB8C2E8));
    // Left empty here; Show writes the first number as soon as the overlay is built.
    u::Text* count = u::MakeText(back, "adCountdown", "", u::TextRole::Number, u::Placing::At({0.5f, 0.36f}, {0, 0}, {300, 160}),
                                 u::style::kCoin);
    u::Button* close = u::MakeButton(back, "adCloseButton", "X", u::ButtonStyle::Danger, {0, 0}, {140, 140});
    if (auto* rt = close->GetComponent<u::RectTransform>()) {
        // Both anchors at {1, 1} pin the button to one corner of the backdrop, and the offset of
        // -120 on each axis brings it back inside.
        rt->anchorMin = rt->anchorMax = {1.0f, 1.0f};
        rt->anchoredPosition = {-120.0f, -120.0f};
    }
    // Only raises a request. The next Tick takes the overlay down, so the button is not destroyed
    // from within its own click.
    close->onClick.Add([] { Ads::CloseEarly(); });
    S().overlay = root;
    S().countdown = count;
}

void FinishShow(bool completed) {
    State& s = S();
    // Copied out because the state is cleared before the listeners run; a hidden listener can then
    // call Show for the next advert without being refused as already showing.
    std::string unitName = s.showingUnit;
    AdFormat format = s.showingFormat;
    s.showingUnit.clear();
    s.closeRequested = false;
    DestroyOverlay();
    // The reward comes before the close, as the SDK orders them.
    if (completed && format == AdFormat::Rewarded) Ads::Events(unitName).receivedReward("coins", 1);
    Ads::Events(unitName).hidden();
}

void TickLoads(float dt) {
    std::vector<std::pair<std::string, bool>> done;
    for (auto& [name, unit] : S().units) {
        if (!unit.loading) continue;
        unit.loadLeft -= dt;
        if (unit.loadLeft > 0.0f) continue;
        unit.loading = false;
        // The fill mode counts when the load ends, not when it starts. Under Fail the load still
        // succeeds, and it is Show that reports the failure.
        unit.ready = S().fill != AdFillMode::NoFill;
        done.emplace_back(name, unit.ready);
    }
    // Delivered after the walk: a listener may start another load.
    for (auto& [name, ok] : done) {
        if (ok) Ads::Events(name).loaded();
        else Ads::Events(name).loadFailed(Ads::kNoFillCode);
    }
}

}  // namespace

void Ads::Install() {
    State& s = S();
    // The hook goes in once however often Install is called; a second one would run every timer at
    // double speed.
    if (!s.hooked) {
        s.hooked = true;
        Engine::Hooks().beginFrame.push_back([] { Ads::Tick(Time::unscaledDeltaTime); });
    }
    if (const char* env = std::getenv("QV_AD_FILL"); env && *env) {
        std::string error;
        if (!SetFillFromText(env, error)) LogError("QV_AD_FILL: " + error);
    }
}

void Ads::SetSdkKey(const std::string& key) { S().sdkKey = key; }

// The callback is never run from here, even when already initialized; it waits for the next Tick.
void Ads::Initialize(std::function<void()> onInitialized) {
    S().initPending = true;
    if (onInitialized) S().onInit.push_back(std::move(onInitialized));
}

bool Ads::IsInitialized() { return S().initialized; }

void Ads::SetHasUserConsent(bool consent) {
    // Consent starts as true, so a first call with true emits no event. An overlay already up
    // keeps the wording it was built with.
    if (S().userConsent == consent) return;
    S().userConsent = consent;
    EventLog::Emit("ad", {{"kind", "consent"}, {"personalised", consent}});
}

bool Ads::HasUserConsent() { return S().userConsent; }

std::vector<Ads::UnitInfo> Ads::Units() {
    std::vector<UnitInfo> out;
    for (const auto& [name, u] : S().units) out.push_back({name, u.format, u.loading, u.ready});
    return out;
}

bool Ads::SdkKeySet() { return !S().sdkKey.empty(); }

void Ads::ShowMediationDebugger() {
    S().debuggerOpen = true;
    EventLog::Emit("ad", {{"kind", "mediation_debugger"}, {"units", S().units.size()}});
}

// Returned by reference so that the caller can also clear the flag.
bool& Ads::MediationDebuggerOpen() { return S().debuggerOpen; }

void Ads::Load(const std::string& unit, AdFormat format) {
    Unit& u = S().units[unit];
    u.format = format;
    // A repeated call starts nothing and reports nothing, though the format above has already been
    // replaced. After a failed load both flags are false, so the unit can be tried again.
    if (u.ready || u.loading) return;
    u.loading = true;
    u.loadLeft = loadSeconds;
}

bool Ads::IsReady(const std::string& unit) {
    // Uses find because operator[] would add the unit, and Units would then list it.
    auto it = S().units.find(unit);
    return it != S().units.end() && it->second.ready;
}

void Ads::Show(const std::string& unit) {
    State& s = S();
    auto it = s.units.find(unit);
    // Refused for an unknown unit, one not ready, or while another advert is up. In the last case
    // ready is left alone, so the unit can still be shown later.
    if (it == s.units.end() || !it->second.ready || !s.showingUnit.empty()) {
        Events(unit).displayFailed(kDisplayFailedCode);
        return;
    }
    it->second.ready = false;  // an advert plays once
    // Tested after ready is cleared, so a failed show also uses up the advert and needs a new
    // Load.
    if (s.fill == AdFillMode::Fail) {
        Events(unit).displayFailed(kDisplayFailedCode);
        return;
    }
    s.showingUnit = unit;
    s.showingFormat = it->second.format;
    s.showLeft = it->second.format == AdFormat::Rewarded ? rewardedSeconds : interstitialSeconds;
    s.closeRequested = false;
    BuildOverlay(s.showingFormat);
    if (ui::Text* t = s.countdown.get()) t->text = CountdownText(s.showLeft);
    // Sent last, when IsShowing is already true and the overlay has its number.
    Events(unit).displayed();
}

// Creates the entry on first use, so listeners can be added before the unit is loaded. The
// reference stays good as other units are added, until Reset.
Ads::UnitEvents& Ads::Events(const std::string& unit) { return S().events[unit]; }

// Records the format only; the banner flag below is shared by all units, whatever name is passed.
void Ads::CreateBanner(const std::string& unit) { S().units[unit].format = AdFormat::Banner; }
void Ads::ShowBanner(const std::string&) { S().bannerShowing = true; }
void Ads::HideBanner(const std::string&) { S().bannerShowing = false; }
bool Ads::IsBannerShowing() { return S().bannerShowing; }

void Ads::SetFill(AdFillMode mode) { S().fill = mode; }
AdFillMode Ads::Fill() { return S().fill; }

// The match is exact, so "Fill" is refused. On failure the mode stays as it was, and error is
// written only then.
bool Ads::SetFillFromText(const std::string& mode, std::string& error) {
    if (mode == "fill") SetFill(AdFillMode::Fill);
    else if (mode == "nofill") SetFill(AdFillMode::NoFill);
    else if (mode == "fail") SetFill(AdFillMode::Fail);
    else {
        error = "advert fill must be fill, nofill or fail, not '" + mode + "'";
        return false;
    }
    return true;
}

bool Ads::IsShowing() { return !S().showingUnit.empty(); }

void Ads::CloseEarly() {
    if (IsShowing()) S().closeRequested = true;
}

void Ads::Tick(float unscaledDt) {
    State& s = S();
    if (s.initPending) {
        s.initPending = false;
        s.initialized = true;
        // Moved out first, so a callback may call Initialize again; its new callback waits for the
        // next Tick.
        auto callbacks = std::move(s.onInit);
        s.onInit.clear();
        for (auto& cb : callbacks) cb();
    }
    // Runs before the show timer, so an advert shown from a loaded listener already loses this
    // frame's time below.
    TickLoads(unscaledDt);
    if (s.showingUnit.empty()) return;
    // Checked before the timer, so a close requested in the advert's last moment still ends it
    // without a reward.
    if (s.closeRequested) {
        FinishShow(false);
        return;
    }
    s.showLeft -= unscaledDt;
    if (ui::Text* t = s.countdown.get()) t->text = CountdownText(s.showLeft);
    // With 0.01 left and a step of 0.016 the timer reaches -0.006, the text shows "0" and the show
    // counts as completed.
    if (s.showLeft <= 0.0f) FinishShow(true);
}

void Ads::Reset() {
    State& s = S();
    DestroyOverlay();
    // The engine still holds the hook after a reset, so forgetting it would let Install add
    // another. Listeners are dropped with the rest, and an advert that was up ends without a
    // hidden event.
    bool hooked = s.hooked;
    s = State{};
    s.hooked = hooked;
}

}  // namespace engine
