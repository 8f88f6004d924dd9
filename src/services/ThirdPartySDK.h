// The platform-services facade: created by the loading scene, it survives every scene load.
#pragma once
#include "platform/core/GameObject.h"
#include <nlohmann/json.hpp>
#include <string>

class ThirdPartySDK : public engine::Component {
public:
    static inline ThirdPartySDK* instance = nullptr;

    // Creates the surviving facade object once; later calls return the existing one.
    static ThirdPartySDK* Create();

    void Awake() override;
    void OnDestroy() override;

    // Analytics of the battle (each logs its line and writes an "analytics" event).
    void AnalyticsLevelStart(int level, int subLevel, int playCount, const std::string& brush, const std::string& top_name);
    void AnalyticsLevelEnd(int level, int subLevel, bool success, int score, bool revengeMatch, int playCount, float playTime);
    void AnalyticsChallengeStart(int level, int playCount);
    void AnalyticsChallengeEnd(int level, int playCount, bool success);

    // Sends one event: the debug line "Logging event - name: k = v, ..." and the event-log entry.
    void Send(const std::string& eventName, const nlohmann::ordered_json& parameters);
};
