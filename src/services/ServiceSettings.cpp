// Reading the deployment settings files into ServiceSettings.
#include "services/ServiceSettings.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// Records which of the two addresses were already set before any file was read; Apply leaves those
// alone.
struct Given {
    bool remote = false, analytics = false;
};
Given g_given;

void Apply(const nlohmann::json& j, const std::string& source) {
    // The callers parse without exceptions, so malformed JSON arrives as a discarded value, which
    // is no object and ends here with the settings untouched.
    if (!j.is_object()) {
        engine::Log("settings: " + source + " is not a JSON object; it is ignored");
        return;
    }
    // A missing key leaves the field as it was, and so does keep, without a log line. Empty text
    // counts as a value and does overwrite.
    auto text = [&](const char* key, std::string& out, bool keep) {
        auto it = j.find(key);
        if (it == j.end() || keep) return;
        if (it->is_string()) out = it->get<std::string>();
        else engine::Log("settings: " + source + ": " + key + " must be text; it is ignored");
    };
    // Both bounds are inclusive. The type test comes first because get<double>() throws on a value
    // that is not a number.
    auto seconds = [&](const char* key, double lo, double hi, auto apply) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= lo && it->get<double>() <= hi)
            apply(it->get<double>());
        else engine::Log("settings: " + source + ": " + key + " must be a number of seconds from " +
                         std::to_string(static_cast<int>(lo)) + " to " + std::to_string(static_cast<int>(hi)) + "; it is ignored");
    };
    text("remote_config_url", ServiceSettings::remoteConfigUrl, g_given.remote);
    text("analytics_endpoint", ServiceSettings::analyticsEndpoint, g_given.analytics);
    text("ad_sdk_key", ServiceSettings::adSdkKey, false);
    text("ad_unit_banner", ServiceSettings::bannerUnit, false);
    text("ad_unit_interstitial", ServiceSettings::interstitialUnit, false);
    text("ad_unit_rewarded", ServiceSettings::rewardedUnit, false);
    text("attribution_api_key", ServiceSettings::attributionApiKey, false);
    text("store_url", ServiceSettings::storeUrl, false);
    seconds("start_timeout_seconds", 0.5, 60, [](double s) { ServiceSettings::startTimeoutSeconds = s; });
    // Given in seconds but kept in whole milliseconds: 2.5 is stored as 2500.
    seconds("fetch_timeout_seconds", 1, 120, [](double s) { ServiceSettings::fetchTimeoutMs = static_cast<long>(s * 1000); });
}

}  // namespace

void ServiceSettings::Load() {
    // Must be read before the first Apply. Taken later, an address from the shipped file would
    // look like one from the command line and block the data folder's value.
    g_given.remote = !remoteConfigUrl.empty();
    g_given.analytics = !analyticsEndpoint.empty();
    if (auto shipped = engine::Resources::TryLoadText("Data/Deployment/Services"))
        Apply(nlohmann::json::parse(*shipped, nullptr, false), "Data/Deployment/Services");
    if (dataDir.empty()) return;
    std::ifstream in(dataDir / "services.json", std::ios::binary);
    if (!in) return;
    std::stringstream body;
    body << in.rdbuf();
    // Applied second, so its keys replace the shipped ones, while keys it leaves out keep the
    // shipped values.
    Apply(nlohmann::json::parse(body.str(), nullptr, false), (dataDir / "services.json").string());
}

// Repeats the defaults of the header's initialisers, so a default changed there must be changed
// here too. The flags are cleared along with the addresses they describe.
void ServiceSettings::Reset() {
    remoteConfigUrl.clear();
    analyticsEndpoint.clear();
    consentRegion.clear();
    offline = false;
    dataDir.clear();
    adSdkKey.clear();
    bannerUnit = "banner";
    interstitialUnit = "interstitial";
    rewardedUnit = "rewarded";
    attributionApiKey.clear();
    storeUrl.clear();
    startTimeoutSeconds = 5.0;
    fetchTimeoutMs = 8000;
    g_given = {};
}
