// Deployment settings of the outside services: addresses and keys from the shipped file, the data folder and the command line.
#pragma once
#include <filesystem>
#include <string>

// Nothing here is a secret built into the code: keys and addresses come from Data/Deployment/Services.json
// (shipped, empty keys), then <data folder>/services.json (a deployment's own), then the command line.
struct ServiceSettings {
    // "" (the data folder's setting, else the shipped deployment file), "none" (bare defaults, no fetch),
    // or an http, https or file URL.
    static inline std::string remoteConfigUrl;
    static inline std::string analyticsEndpoint;  // empty: events stay in the local JSONL file
    static inline std::string consentRegion;      // "", "yes" or "no": overrides "is_gdpr_countries"
    static inline bool offline = false;           // the device reports no network
    static inline std::filesystem::path dataDir;  // empty: nothing is kept on disk outside the store

    static inline std::string adSdkKey;
    static inline std::string bannerUnit = "banner";
    static inline std::string interstitialUnit = "interstitial";
    static inline std::string rewardedUnit = "rewarded";
    static inline std::string attributionApiKey;
    static inline std::string storeUrl;
    // How long the loading scene waits for the first fetch before it opens the menu with what it has.
    static inline double startTimeoutSeconds = 5.0;
    static inline long fetchTimeoutMs = 8000;

    // The shipped deployment values, read the same way a fetched configuration is.
    static constexpr const char* kShippedRemoteConfig = "Data/Deployment/RemoteConfig";

    // Reads the shipped file and then the data folder's; a value already set (the command line) wins.
    // A field of the wrong kind keeps what it had, with one log line naming the field (never its value).
    static void Load();
    static void Reset();
};
