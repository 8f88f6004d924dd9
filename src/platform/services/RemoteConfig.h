// The remote-configuration service: registered defaults, fetched and activated values, typed reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class RemoteConfig {
public:
    // A registered default or a fetched value before it is turned into text.
    using Value = std::variant<bool, std::int64_t, double, std::string>;
    using ValueMap = std::vector<std::pair<std::string, Value>>;

    // Where a read came from: nothing known (Static), a registered default, or an activated fetch.
    enum class ValueSource { Static = 0, Default = 1, Remote = 2 };

    struct ConfigValue {
        std::string text;
        ValueSource source = ValueSource::Static;

        const std::string& StringValue() const { return text; }
        // "true"/"1"/"yes"/"on" (any case) are true; anything else is false.
        bool BooleanValue() const;
        // Integer text, or a number with a fraction cut towards zero; anything else is 0.
        std::int64_t LongValue() const;
        double DoubleValue() const;
    };

    enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
    enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };
    struct FetchInfo {
        LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
        FetchFailureReason failureReason = FetchFailureReason::Invalid;
        std::string throttledEndTime;  // local date-time text; empty unless throttled
        std::string fetchTime;         // local date-time text of the last successful fetch
        std::string error;             // why the last fetch failed, without credentials
        bool unreachable = false;      // the last fetch found no network (or the run is offline)
    };

    // How activation treated the fetched values: keys taken, and keys refused (wrong kind, out of
    // range, too long) that kept their earlier value or default.
    struct ActivationReport {
        std::vector<std::string> applied;
        std::vector<std::string> rejected;
    };

    // A 429 (or 503) without Retry-After throttles for this long; so does nothing else.
    static constexpr long kMinThrottleSeconds = 60;
    // A value longer than this is refused at activation; no parameter needs a fraction of it.
    static constexpr std::size_t kMaxValueBytes = 16 * 1024;

    // Adds (or replaces) registered defaults; keys not named keep theirs, so two callers can register.
    static void SetDefaults(const ValueMap& defaults);
    // Activated value, else registered default, else empty text with source Static.
    static ConfigValue GetValue(const std::string& key);
    // Every key that has a default or an activated value, in registration order.
    static std::vector<std::string> Keys();

    // Fetches a JSON object of key -> value from an http, https or file URL (never anything else,
    // never through a shell). A file completes before Fetch returns; http(s) on a later Http::Poll.
    // The completion always runs exactly once, success or not. While a server's throttle period
    // runs, the fetch is answered as throttled without contacting it.
    static void Fetch(const std::string& url, const std::function<void(bool success)>& onComplete = {});
    static bool FetchInFlight();
    // How long an http(s) fetch may take before it is cut and reported as failed.
    static void SetTimeoutMs(long ms);
    // Makes the last fetched values the active ones; false when there was nothing new to activate.
    // A value that does not fit its registered default's kind keeps the earlier one (logged).
    static bool Activate(ActivationReport* report = nullptr);
    static const FetchInfo& Info();

    // The active values and the throttle end, kept in the key-value store so that the next launch
    // (offline, or throttled) starts from them.
    static void SaveActive();
    static bool HasActiveValues();
    static void RestoreActive();

    // Tests and tools: hand over values as if they had been fetched (still needing Activate()).
    static void SetFetchedValues(const ValueMap& values);
    // Forgets defaults, fetched and active values and the fetch information.
    static void Reset();

    static std::string ToText(const Value& v);
};

}  // namespace engine
