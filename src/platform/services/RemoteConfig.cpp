// Remote configuration kept in memory: defaults, a pending fetch and the active values.
#include "platform/core/Clock.h"
#include "platform/services/RemoteConfig.h"
#include "platform/core/Log.h"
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

struct State {
    TextMap defaults;
    TextMap active;
    std::optional<TextMap> fetched;
    RemoteConfig::FetchInfo info;
};
State g_state;

void Upsert(TextMap& map, const std::string& key, std::string text) {
    auto it = std::find_if(map.begin(), map.end(), [&](const auto& p) { return p.first == key; });
    if (it == map.end()) map.emplace_back(key, std::move(text));
    else it->second = std::move(text);
}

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

// A fetched JSON object turned into texts the way the service hands values out.
std::optional<TextMap> ParseValues(const std::string& body) {
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    TextMap out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (v.is_string()) out.emplace_back(it.key(), v.get<std::string>());
        else if (v.is_boolean()) out.emplace_back(it.key(), v.get<bool>() ? "true" : "false");
        else if (v.is_null()) out.emplace_back(it.key(), "");
        else out.emplace_back(it.key(), v.dump());
    }
    return out;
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
    double d = DoubleValue();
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
    if (in.fail() || !in.eof()) return 0.0;
    return d;
}

std::string RemoteConfig::ToText(const Value& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&v)) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(17);
        out << *d;
        return out.str();
    }
    return std::get<std::string>(v);
}

void RemoteConfig::SetDefaults(const ValueMap& defaults) {
    for (const auto& [k, v] : defaults) Upsert(g_state.defaults, k, ToText(v));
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
    bool ok = false;
    if (url.rfind(kFile, 0) == 0) {
        std::ifstream in(url.substr(kFile.size()), std::ios::binary);
        if (in) {
            std::ostringstream body;
            body << in.rdbuf();
            if (auto values = ParseValues(body.str())) {
                g_state.fetched = std::move(*values);
                ok = true;
            } else {
                Log("remote config: fetched text is not a JSON object of values");
            }
        } else {
            Log("remote config: cannot read " + url);
        }
    } else {
        Log("remote config: no transport for " + url);
    }
    if (ok) {
        g_state.info.lastFetchStatus = LastFetchStatus::Success;
        g_state.info.failureReason = FetchFailureReason::Invalid;
        g_state.info.fetchTime = NowText();
    } else {
        g_state.info.lastFetchStatus = LastFetchStatus::Failure;
        g_state.info.failureReason = FetchFailureReason::Error;
    }
    if (onComplete) onComplete(ok);
}

bool RemoteConfig::Activate() {
    if (!g_state.fetched) return false;
    g_state.active = std::move(*g_state.fetched);
    g_state.fetched.reset();
    return true;
}

const RemoteConfig::FetchInfo& RemoteConfig::Info() { return g_state.info; }

void RemoteConfig::SetFetchedValues(const ValueMap& values) {
    TextMap texts;
    for (const auto& [k, v] : values) Upsert(texts, k, ToText(v));
    g_state.fetched = std::move(texts);
    g_state.info.lastFetchStatus = LastFetchStatus::Success;
    g_state.info.fetchTime = NowText();
}

void RemoteConfig::Reset() { g_state = State{}; }

}  // namespace engine
