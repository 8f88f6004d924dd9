// Remote configuration kept in memory: defaults, a pending fetch and the active values.
#include "platform/services/RemoteConfig.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/services/Http.h"
#include "platform/store/KeyValueStore.h"
#include <curl/curl.h>
#include <climits>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>

namespace engine {
namespace {

using TextMap = std::vector<std::pair<std::string, std::string>>;

// Holds remote parameters as text in stages. SetDefaults fills the defaults, Fetch or
// SetFetchedValues the pending set, and Activate checks that set against the kinds of the defaults
// before it becomes the active one, which GetValue prefers. Until Activate runs, a fetch changes
// nothing that GetValue returns. An http(s) fetch finishes in a callback from Http, so this state
// is touched again after Fetch has returned. SaveActive and RestoreActive carry the active texts
// and the throttle end across launches.
struct State {
    TextMap defaults;
    std::vector<std::pair<std::string, RemoteConfig::Value>> defaultKinds;  // what each default's kind is
    TextMap active;
    // No value means nothing to activate; an empty map is a real fetch of {}, and activating it
    // clears the active values.
    std::optional<TextMap> fetched;
    RemoteConfig::FetchInfo info;
    std::time_t throttleUntil = 0;
    int inFlight = 0;
    long timeoutMs = 8000;
};
State g_state;

// Replaces in place, so a key keeps its first position and Keys stays in registration order.
void Upsert(TextMap& map, const std::string& key, std::string text) {
    auto it = std::find_if(map.begin(), map.end(), [&](const auto& p) { return p.first == key; });
    if (it == map.end()) map.emplace_back(key, std::move(text));
    else it->second = std::move(text);
}

// The pointer leads into the map and lasts only until the map changes; null means the key is
// absent.
const std::string* FindIn(const TextMap& map, const std::string& key) {
    for (const auto& [k, v] : map)
        if (k == key) return &v;
    return nullptr;
}

std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string NowText() { return LocalTimeText("%Y-%m-%d %H:%M:%S"); }

std::string TimeText(std::time_t t) { return LocalTimeText(t, "%Y-%m-%d %H:%M:%S"); }

// These names are part of the saved data: changing one loses what earlier launches stored under
// it.
const char* kActiveKey = "RemoteConfig/ActiveValues";
const char* kThrottleKey = "RemoteConfig/ThrottleUntil";

// Seconds from a Retry-After value (delta seconds or an HTTP date); the minimum when absent or odd.
long RetryAfterSeconds(const std::string& value, std::time_t now) {
    long s = 0;
    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
    if (!value.empty() && ec == std::errc() && p == value.data() + value.size()) {
        // "120" gives 120, "0" and "-5" give 1, and "9999999" is cut to 604800, one week.
        return std::clamp(s, 1L, 7L * 24 * 3600);
    }
    // Not a plain number, so it is tried as a date: one 90 seconds ahead gives 90, a past or
    // unreadable one falls through to the 60-second minimum.
    std::time_t when = value.empty() ? -1 : curl_getdate(value.c_str(), nullptr);
    if (when > now) return std::min<long>(static_cast<long>(when - now), 7L * 24 * 3600);
    return RemoteConfig::kMinThrottleSeconds;
}

// Whether a fetched text fits the kind of the registered default (or any text when none is registered).
bool FitsKind(const std::string& key, const std::string& text, std::string& why) {
    if (text.size() > RemoteConfig::kMaxValueBytes) {
        why = "longer than " + std::to_string(RemoteConfig::kMaxValueBytes) + " bytes";
        return false;
    }
    auto it = std::find_if(g_state.defaultKinds.begin(), g_state.defaultKinds.end(),
                           [&](const auto& p) { return p.first == key; });
    if (it == g_state.defaultKinds.end()) return true;
    std::string t = Trimmed(text);
    if (std::holds_alternative<std::int64_t>(it->second)) {
        std::int64_t v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // from_chars must use up the whole text, so "12abc", "1.5" and "" are refused; "" is what
        // a JSON null turns into.
        if (t.empty() || ec != std::errc() || p != t.data() + t.size()) {
            why = "not a whole number";
            return false;
        }
        // Parameters are read as 32-bit numbers; a larger one would wrap into nonsense.
        if (v < INT_MIN || v > INT_MAX) {
            why = "out of range";
            return false;
        }
    } else if (std::holds_alternative<bool>(it->second)) {
        std::string l = t;
        std::transform(l.begin(), l.end(), l.begin(), [](unsigned char ch) { return std::tolower(ch); });
        // Stricter than BooleanValue: "yes" reads as true there but is refused here for a bool
        // default.
        if (l != "true" && l != "false" && l != "1" && l != "0") {
            why = "not true or false";
            return false;
        }
    } else if (std::holds_alternative<double>(it->second)) {
        char* end = nullptr;
        double d = t.empty() ? 0.0 : std::strtod(t.c_str(), &end);
        // The end check refuses "1.5x"; the finite check refuses "nan", "inf" and an overflow such
        // as "1e999".
        if (t.empty() || end != t.c_str() + t.size() || !std::isfinite(d)) {
            why = "not a number";
            return false;
        }
    }
    return true;
}

// Ends each path through Fetch. On failure a reason already set, such as Throttled, is kept and
// Invalid becomes Error, which relies on Fetch resetting the reason at its start. fetchTime
// changes only on success.
void Complete(bool ok, const std::function<void(bool)>& onComplete) {
    if (ok) {
        g_state.info.lastFetchStatus = RemoteConfig::LastFetchStatus::Success;
        g_state.info.failureReason = RemoteConfig::FetchFailureReason::Invalid;
        g_state.info.fetchTime = NowText();
        g_state.info.error.clear();
    } else {
        g_state.info.lastFetchStatus = RemoteConfig::LastFetchStatus::Failure;
        if (g_state.info.failureReason == RemoteConfig::FetchFailureReason::Invalid)
            g_state.info.failureReason = RemoteConfig::FetchFailureReason::Error;
    }
    // Runs last, so the callback can read Info and call Activate with the outcome in place.
    if (onComplete) onComplete(ok);
}

// A fetched JSON object turned into texts the way the service hands values out.
std::optional<TextMap> ParseValues(const std::string& body) {
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    TextMap out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Strings go in unquoted, true becomes "true", 5 becomes "5", null becomes "", and arrays
        // or objects become compact JSON text.
        const auto& v = it.value();
        if (v.is_string()) out.emplace_back(it.key(), v.get<std::string>());
        else if (v.is_boolean()) out.emplace_back(it.key(), v.get<bool>() ? "true" : "false");
        else if (v.is_null()) out.emplace_back(it.key(), "");
        else out.emplace_back(it.key(), v.dump());
    }
    return out;
}


// An answer that is not an object leaves an earlier pending set in place.
bool TakeBody(const std::string& body) {
    if (auto values = ParseValues(body)) {
        g_state.fetched = std::move(*values);
        return true;
    }
    g_state.info.error = "the answer is not a JSON object of values";
    return false;
}

}  // namespace

bool RemoteConfig::ConfigValue::BooleanValue() const {
    std::string t = Trimmed(text);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t == "true" || t == "1" || t == "yes" || t == "y" || t == "on";
}

std::int64_t RemoteConfig::ConfigValue::LongValue() const {
    std::string t = Trimmed(text);
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec == std::errc() && p == t.data() + t.size()) return v;
    // from_chars stops at the point in "2.9", so the double route gives 2; "-2.9" gives -2.
    double d = DoubleValue();
    // The bound sits just under the int64 limit of about 9.223e18; casting a double past that
    // limit would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return 0;
    return static_cast<std::int64_t>(d);
}

double RemoteConfig::ConfigValue::DoubleValue() const {
    std::string t = Trimmed(text);
    if (t.empty()) return 0.0;
    std::istringstream in(t);
    in.imbue(std::locale::classic());
    double d = 0.0;
    in >> d;
    // Without the eof test "12abc" would read as 12; it stops before the end and so gives 0.
    if (in.fail() || !in.eof()) return 0.0;
    return d;
}

std::string RemoteConfig::ToText(const Value& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&v)) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        // 17 digits let a double survive the trip through text: 0.1 becomes "0.10000000000000001",
        // which reads back as the same value.
        out.precision(17);
        out << *d;
        return out.str();
    }
    return std::get<std::string>(v);
}

void RemoteConfig::SetDefaults(const ValueMap& defaults) {
    for (const auto& entry : defaults) {
        // Named copies, not a structured binding: clang before 16 cannot capture a binding in the lambda.
        const auto& k = entry.first;
        const auto& v = entry.second;
        Upsert(g_state.defaults, k, ToText(v));
        auto it = std::find_if(g_state.defaultKinds.begin(), g_state.defaultKinds.end(),
                               [&](const auto& p) { return p.first == k; });
        // The value is kept for its variant type alone, which FitsKind tests at activation.
        if (it == g_state.defaultKinds.end()) g_state.defaultKinds.emplace_back(k, v);
        else it->second = v;
    }
}

RemoteConfig::ConfigValue RemoteConfig::GetValue(const std::string& key) {
    if (const auto* v = FindIn(g_state.active, key)) return {*v, ValueSource::Remote};
    if (const auto* v = FindIn(g_state.defaults, key)) return {*v, ValueSource::Default};
    return {"", ValueSource::Static};
}

std::vector<std::string> RemoteConfig::Keys() {
    std::vector<std::string> keys;
    for (const auto& [k, v] : g_state.defaults) keys.push_back(k);
    for (const auto& [k, v] : g_state.active)
        if (!FindIn(g_state.defaults, k)) keys.push_back(k);
    return keys;
}

void RemoteConfig::Fetch(const std::string& url, const std::function<void(bool)>& onComplete) {
    constexpr std::string_view kFile = "file://";
    // Cleared before the early returns, since Complete turns only Invalid into Error and a stale
    // Throttled would stick.
    g_state.info.failureReason = FetchFailureReason::Invalid;
    g_state.info.throttledEndTime.clear();
    g_state.info.error.clear();
    g_state.info.unreachable = false;
    if (url.rfind(kFile, 0) == 0) {
        std::ifstream in(url.substr(kFile.size()), std::ios::binary);
        bool ok = false;
        if (in) {
            std::string body;
            char buf[8192];
            // The last read usually comes up short and sets fail, yet gcount still holds its
            // bytes; testing both keeps the tail.
            while (in.read(buf, sizeof buf) || in.gcount() > 0) {
                body.append(buf, static_cast<size_t>(in.gcount()));
                // Stops within one 8 KiB chunk past 1 MiB, so a huge file is not read whole;
                // exactly 1048576 bytes still passes.
                if (body.size() > (1u << 20)) break;
            }
            if (body.size() > (1u << 20)) g_state.info.error = "file larger than 1 MiB";
            else ok = TakeBody(body);
        } else {
            g_state.info.error = "cannot read the file";
        }
        Complete(ok, onComplete);
        return;
    }
    std::string why;
    if (!Http::IsAllowedUrl(url, why)) {
        g_state.info.error = why;
        Complete(false, onComplete);
        return;
    }
    const std::time_t now = std::time(nullptr);
    // Only http(s) fetches reach this test; file URLs have returned already, throttled or not.
    if (g_state.throttleUntil > now) {
        // The server asked for quiet until then; asking again would only extend the penalty.
        g_state.info.failureReason = FetchFailureReason::Throttled;
        g_state.info.throttledEndTime = TimeText(g_state.throttleUntil);
        g_state.info.error = "throttled";
        Complete(false, onComplete);
        return;
    }
    g_state.info.lastFetchStatus = LastFetchStatus::Pending;
    // A count, not a flag, because a second Fetch may start before the first is answered; the last
    // good answer to arrive is the one left pending.
    ++g_state.inFlight;
    HttpRequest req;
    req.url = url;
    req.headers = {"Accept: application/json"};
    req.timeoutMs = g_state.timeoutMs;
    req.connectTimeoutMs = std::min(4000L, g_state.timeoutMs);
    // onComplete is captured by copy because the caller's function may be gone when the answer
    // arrives.
    Http::Start(req, [onComplete](const HttpResponse& r) {
        --g_state.inFlight;
        g_state.info.unreachable = r.unreachable;
        bool ok = false;
        if (!r.completed) {
            g_state.info.error = r.error;
        } else if (r.status == 429 || (r.status == 503 && !r.retryAfter.empty())) {
            // A 503 gets here only with a Retry-After; without one it ends below as a plain "HTTP
            // 503". A 429 gets here either way.
            std::time_t t = std::time(nullptr);
            g_state.throttleUntil = t + RetryAfterSeconds(r.retryAfter, t);
            g_state.info.failureReason = FetchFailureReason::Throttled;
            g_state.info.throttledEndTime = TimeText(g_state.throttleUntil);
            g_state.info.error = "throttled (HTTP " + std::to_string(r.status) + ")";
        } else if (r.status < 200 || r.status >= 300) {
            g_state.info.error = "HTTP " + std::to_string(r.status);
        } else {
            ok = TakeBody(r.body);
        }
        Complete(ok, onComplete);
    });
}

bool RemoteConfig::FetchInFlight() { return g_state.inFlight > 0; }
void RemoteConfig::SetTimeoutMs(long ms) { g_state.timeoutMs = std::max(100L, ms); }

// Builds a full replacement: a key missing from the fetch leaves the active set and falls back to
// its default. The report may be null.
bool RemoteConfig::Activate(ActivationReport* report) {
    if (!g_state.fetched) return false;
    TextMap next;
    for (auto& [key, text] : *g_state.fetched) {
        std::string why;
        if (FitsKind(key, text, why)) {
            next.emplace_back(key, std::move(text));
            if (report) report->applied.push_back(key);
            continue;
        }
        Log("remote config: " + key + " " + why + "; it keeps its earlier value");
        if (report) report->rejected.push_back(key);
        // With an int default of 5, active "7" and fetched "abc", the key stays at "7"; with no
        // active text it is left out and GetValue gives the default.
        if (const std::string* old = FindIn(g_state.active, key)) next.emplace_back(key, *old);
    }
    g_state.active = std::move(next);
    g_state.fetched.reset();
    return true;
}

void RemoteConfig::SaveActive() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : g_state.active) j[k] = v;
    KeyValueStore::SetString(kActiveKey, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    KeyValueStore::SetString(kThrottleKey, std::to_string(static_cast<long long>(g_state.throttleUntil)));
}

bool RemoteConfig::HasActiveValues() { return !g_state.active.empty(); }

void RemoteConfig::RestoreActive() {
    auto j = nlohmann::json::parse(KeyValueStore::GetString(kActiveKey, ""), nullptr, false);
    if (j.is_object()) {
        g_state.active.clear();
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.value().is_string()) g_state.active.emplace_back(it.key(), it.value().get<std::string>());
    }
    std::string t = KeyValueStore::GetString(kThrottleKey, "0");
    long long until = 0;
    // On text it cannot parse, until stays 0, which means no throttle.
    std::from_chars(t.data(), t.data() + t.size(), until);
    g_state.throttleUntil = static_cast<std::time_t>(until);
}

const RemoteConfig::FetchInfo& RemoteConfig::Info() { return g_state.info; }

void RemoteConfig::SetFetchedValues(const ValueMap& values) {
    TextMap texts;
    for (const auto& [k, v] : values) Upsert(texts, k, ToText(v));
    g_state.fetched = std::move(texts);
    g_state.info.lastFetchStatus = LastFetchStatus::Success;
    g_state.info.fetchTime = NowText();
}

// Also puts the timeout back to 8000 ms and drops the throttle in memory; what SaveActive stored
// stays in the key-value store.
void RemoteConfig::Reset() { g_state = State{}; }

}  // namespace engine
