// The remote-configuration service: registered defaults, fetched and activated values, typed reads.
#pragma once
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
    };

    // Adds (or replaces) registered defaults; keys not named keep theirs, so two callers can register.
    static void SetDefaults(const ValueMap& defaults);
    // Activated value, else registered default, else empty text with source Static.
    static ConfigValue GetValue(const std::string& key);
    // Every key that has a default or an activated value, in registration order.
    static std::vector<std::string> Keys();

    // Fetches a JSON object of key -> value. Only file:// URLs are read for now; anything else ends
    // as a failed fetch. The completion runs before Fetch returns and always runs, success or not.
    static void Fetch(const std::string& url, const std::function<void(bool success)>& onComplete = {});
    // Makes the last fetched values the active ones; false when there was nothing new to activate.
    static bool Activate();
    static const FetchInfo& Info();

    // Tests and tools: hand over values as if they had been fetched (still needing Activate()).
    static void SetFetchedValues(const ValueMap& values);
    // Forgets defaults, fetched and active values and the fetch information.
    static void Reset();

    static std::string ToText(const Value& v);
};

}  // namespace engine
