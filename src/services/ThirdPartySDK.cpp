// The platform-services facade object and its single-instance rule.
#include "services/ThirdPartySDK.h"
#include "platform/core/Log.h"
#include "state/DataConfig.h"

ThirdPartySDK* ThirdPartySDK::Create() {
    if (instance) return instance;
    engine::GameObject* go = engine::GameObject::Create("ThirdPartySDK");
    engine::GameObject::DontDestroyOnLoad(go);
    return go->AddComponent<ThirdPartySDK>();
}

void ThirdPartySDK::Awake() {
    if (instance && instance != this) {
        // A second facade would double every outside-service callback; keep the first.
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::Log("------------------------------- ThirdPartySDK ready");
}

void ThirdPartySDK::OnDestroy() {
    if (instance == this) instance = nullptr;
}

namespace {
const std::string kPrefix(31, '-');
std::string Text(const nlohmann::ordered_json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }
}  // namespace

void ThirdPartySDK::Send(const std::string& eventName, const nlohmann::ordered_json& parameters) {
    std::string line = kPrefix + " Logging event - " + eventName + ": ";
    bool first = true;
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        line += (first ? "" : ", ") + it.key() + " = " + Text(it.value());
        first = false;
    }
    engine::Log(line);
    engine::EventLog::Emit("analytics", {{"name", eventName}, {"params", nlohmann::json::parse(parameters.dump())}});
}

void ThirdPartySDK::AnalyticsLevelStart(int level, int subLevel, int playCount, const std::string& brush,
                                        const std::string& top_name) {
    std::string table = Quorvane::DataConfig::Get_LevelTableId();
    nlohmann::ordered_json p;
    p["level_name"] = std::to_string(level) + "-" + std::to_string(subLevel) + "_" + table;
    p["level_number"] = subLevel + level * 100;
    p["league"] = level;
    p["battle"] = subLevel;
    p["play_count"] = playCount;
    p["level_table_id"] = table;
    p["brush"] = brush;
    p["top_name"] = top_name;
    p["return_1st_battle"] = Quorvane::DataConfig::Get_Quorvane_Enable_ReturnTo1stBattle() ? 1 : 0;
    Send("level_start", p);
}

void ThirdPartySDK::AnalyticsLevelEnd(int level, int subLevel, bool success, int score, bool revengeMatch, int playCount,
                                      float playTime) {
    std::string table = Quorvane::DataConfig::Get_LevelTableId();
    nlohmann::ordered_json p;
    p["level_name"] = std::string(revengeMatch ? "r_" : "") + std::to_string(level) + "-" + std::to_string(subLevel) + "_" +
                      (success ? "win" : "lose") + "_" + table;
    p["level_number"] = subLevel + level * 100;
    p["success"] = std::to_string(success ? 1 : 0);
    p["score"] = score;
    p["league"] = level;
    p["battle"] = subLevel;
    p["play_count"] = playCount;
    p["level_table_id"] = table;
    p["return_1st_battle"] = Quorvane::DataConfig::Get_Quorvane_Enable_ReturnTo1stBattle() ? 1 : 0;
    p["play_time"] = static_cast<double>(playTime);
    Send("level_end", p);
}

void ThirdPartySDK::AnalyticsChallengeStart(int level, int playCount) {
    std::string table = Quorvane::DataConfig::Get_ChallengeStageLevelTableId();
    nlohmann::ordered_json p;
    p["level_name"] = std::string(playCount > 0 ? "r_" : "") + std::to_string(level) + "_" + table;
    p["level_number"] = level;
    p["retry"] = playCount > 0 ? 1 : 0;
    p["play_count"] = playCount;
    p["level_table_id"] = table;
    p["release_table_id"] = Quorvane::DataConfig::Get_ChallengeStageReleaseTableId();
    Send("challenge_start", p);
}

void ThirdPartySDK::AnalyticsChallengeEnd(int level, int playCount, bool success) {
    std::string table = Quorvane::DataConfig::Get_ChallengeStageLevelTableId();
    nlohmann::ordered_json p;
    p["level_name"] = std::string(playCount > 1 ? "r_" : "") + std::to_string(level) + "_" + (success ? "win" : "lose") + "_" + table;
    p["level_number"] = level;
    p["retry"] = playCount > 1 ? 1 : 0;
    p["success"] = success ? 1 : 0;
    p["play_count"] = playCount;
    p["level_table_id"] = table;
    p["release_table_id"] = Quorvane::DataConfig::Get_ChallengeStageReleaseTableId();
    Send("challenge_end", p);
}
