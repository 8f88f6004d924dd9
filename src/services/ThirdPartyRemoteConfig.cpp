// The facade's remote-configuration side: dependency check, set-up, the fetch with its fallback, activation and typed reads.
#include "services/ThirdPartySDK.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Http.h"
#include "platform/services/RemoteConfig.h"
#include "services/ServiceSettings.h"
#include "state/DataConfig.h"
#include "state/ThirdPartyConfig.h"
#include <filesystem>

namespace {
// Brings remote values into the game once the platform check has passed. CheckDependencies leads
// to SetupRemoteConfig, which starts FetchDataAsync; a fetch that ends, or is skipped, goes
// through FetchComplete, which records it in lastFetch and starts ActivateNextFrame if there are
// values to apply. A first launch whose server fails tries the shipped file as well. The typed
// getters read the values in force at the time of the call, so their answers can change after an
// activation.
const std::string kPrefix(31, '-');
void RcLog(const std::string& line) { engine::Log(kPrefix + " " + line); }

std::string ShippedUrl() {
    auto file = engine::Resources::Resolve(ServiceSettings::kShippedRemoteConfig);
    if (!file) return "";
    std::error_code ec;
    auto abs = std::filesystem::absolute(*file, ec);
    return "file://" + (ec ? file->string() : abs.lexically_normal().string());
}
}  // namespace

// The word none switches fetching off, any other text is the source itself, and an empty setting
// falls back to the shipped file. An empty result makes FetchDataAsync report a skipped fetch.
std::string ThirdPartySDK::ConfigSource() {
    if (ServiceSettings::remoteConfigUrl == "none") return "";
    if (!ServiceSettings::remoteConfigUrl.empty()) return ServiceSettings::remoteConfigUrl;
    return ShippedUrl();
}

void ThirdPartySDK::CheckAndFixDependenciesAsync(std::function<void(const std::string& status)> answer) {
    // Answered on a later frame, as an SDK's check is.
    Delay(0.0f, [answer = std::move(answer)] { answer(engine::Http::Available() ? "available" : "unavailable"); });
}

void ThirdPartySDK::CheckDependencies() {
    CheckAndFixDependenciesAsync([this](const std::string& status) {
        // The answer comes on a later frame, when OnDestroy may have cleared instance. The
        // comparison comes before any member is touched.
        if (instance != this) return;
        dependencyStatus = status;
        if (dependencyStatus != "available") {
            engine::LogError(kPrefix + " Could not resolve all Firebase dependencies: " + dependencyStatus);
            engine::EventLog::Emit("fetch", {{"status", "unavailable"}});
            return;
        }
        SetupRemoteConfig();
    });
}

void ThirdPartySDK::SetupRemoteConfig() {
    engine::RemoteConfig::SetDefaults(Quorvane::DataConfig::RemoteDefaults());
    RcLog("RemoteConfig configured and ready!");
    RcLog("Enabling data collection.");
    AnalyticsEnableCollection(30);
    // Has to be set before AssignCohortNumber, since AnalyticsSetUserSeed ignores a new seed while
    // it is false.
    isFirebaseInitialized = true;
    FetchDataAsync();
    AssignCohortNumber();
}

void ThirdPartySDK::FetchDataAsync() {
    RcLog("Fetching data...");
    // Raised before the source is looked at: with no source FetchComplete runs inside this call
    // and lowers it again.
    fetchInFlight = true;
    const std::string source = ConfigSource();
    if (source.empty()) {
        FetchComplete(source, false, false, engine::RemoteConfig::Info());
        return;
    }
    engine::RemoteConfig::Fetch(source, [this, source](bool ok) {
        if (instance != this) return;
        const std::string shipped = ShippedUrl();
        // A first launch whose server fails still gets the deployment's values; a later one keeps the
        // values it activated before, which are newer than the shipped ones.
        if (!ok && source != shipped && !shipped.empty() && !engine::RemoteConfig::HasActiveValues()) {
            // Kept from before the second fetch, so the report carries the server's error and not
            // the result of reading the shipped file.
            engine::RemoteConfig::FetchInfo failed = engine::RemoteConfig::Info();
            engine::RemoteConfig::Fetch(shipped, [this, source, failed](bool shippedOk) {
                if (instance != this) return;
                // success stays false even when the shipped file was read: the event then says
                // failure or throttled, with fallback set to shipped, and the values are still
                // activated.
                FetchComplete(source, false, shippedOk, failed);
            });
            return;
        }
        FetchComplete(source, ok, false, engine::RemoteConfig::Info());
    });
}

void ThirdPartySDK::FetchComplete(const std::string& source, bool success, bool fallback,
                                  const engine::RemoteConfig::FetchInfo& info) {
    using engine::RemoteConfig;
    nlohmann::json ev = {{"source", source.empty() ? "none" : engine::Http::Redact(source)}};
    if (source.empty()) {
        ev["status"] = "skipped";
        RcLog("Fetch skipped: no remote configuration source");
    } else if (success) {
        ev["status"] = "success";
        RcLog("Fetch completed successfully!");
    } else {
        RcLog("Fetch encountered an error.");
        bool throttled = info.failureReason == RemoteConfig::FetchFailureReason::Throttled;
        ev["status"] = throttled ? "throttled" : "failure";
        if (throttled) {
            ev["throttledUntil"] = info.throttledEndTime;
            RcLog("Fetch throttled until " + info.throttledEndTime);
        } else {
            RcLog("Fetch failed for unknown reason");
        }
        if (!info.error.empty()) ev["error"] = info.error;
        if (info.unreachable) ev["unreachable"] = true;
    }
    if (fallback) ev["fallback"] = "shipped";
    engine::EventLog::Emit("fetch", ev);
    lastFetch = {ev["status"].get<std::string>(), info, fallback, success || fallback};
    fetchInFlight = false;
    if (success || fallback) StartRoutine(ActivateNextFrame());
    // Planned after a failed or skipped fetch too, from the values now in force; ActivateNextFrame
    // plans again if new ones are applied.
    AddNotificationCalendar();
    ++fetchesHandled;
    // Called last, so a handler finds lastFetch filled, fetchInFlight lowered and the new count.
    OnFetchRemoteConfigComplete();
}

engine::Routine ThirdPartySDK::ActivateNextFrame() {
    co_await engine::NextFrame();
    engine::RemoteConfig::ActivationReport report;
    const bool activated = engine::RemoteConfig::Activate(&report);
    lastFetch.activationPending = false;
    if (activated) {
        engine::RemoteConfig::SaveActive();
        RcLog("Remote data loaded and ready (last fetch time " + engine::RemoteConfig::Info().fetchTime + ").");
        engine::EventLog::Emit("fetch_activated", {{"applied", report.applied.size()}, {"rejected", report.rejected}});
        // The reminder was planned at the completion, before these values took effect; its time may have changed.
        AddNotificationCalendar();
    }
    // The template's controller hands the template keys their new values from here.
    OnFetchActivated(activated);
}

// An empty text counts as no value and gives the caller's default, as in the other getters; a text
// that is present goes through the conversion, whatever it holds.
bool ThirdPartySDK::GetBooleanValue(const std::string& key, bool defaultValue) const {
    auto v = engine::RemoteConfig::GetValue(key);
    return v.text.empty() ? defaultValue : v.BooleanValue();
}

int ThirdPartySDK::GetLongValue(const std::string& key, int defaultValue) const {
    auto v = engine::RemoteConfig::GetValue(key);
    return v.text.empty() ? defaultValue : static_cast<int>(v.LongValue());
}

float ThirdPartySDK::GetDoubleValue(const std::string& key, float defaultValue) const {
    auto v = engine::RemoteConfig::GetValue(key);
    return v.text.empty() ? defaultValue : static_cast<float>(v.DoubleValue());
}

std::string ThirdPartySDK::GetStringValue(const std::string& key, const std::string& defaultValue) const {
    auto v = engine::RemoteConfig::GetValue(key);
    return v.text.empty() ? defaultValue : v.text;
}

std::string ThirdPartySDK::GetRemoteData() const {
    std::string out;
    for (const auto& [key, value] : Quorvane::DataConfig::RemoteDefaults())
        out += "\n" + key + ": " + engine::RemoteConfig::GetValue(key).text;
    long long n = engine::RemoteConfig::GetValue("AdInterval").LongValue();
    // Seconds to milliseconds, the unit of AdInterval in the game's table: a time of 42.5 s and a
    // last advert at 30 s give 12500, printed as below an interval of 15000.
    long long m = static_cast<long long>((engine::Time::time - LastTimeShowAds) * 1000.0);
    out += "\nLastTimeShowAds: " + std::to_string(m) + (m < n ? " < " : " > ") + "AdInterval: " + std::to_string(n);
    RcLog(out);
    return out;
}
