// The template's analytics sender: level events with a play count per level, and a generic typed sender.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace HyperCasualTemplate {

class SendEvent {
public:
    // The event name is the member's name.
    enum class EventName {
        level_start = 0,
        level_end = 1,
        dad_play_interstitial = 2,
        dad_play_reward = 3,
        earn_virtual_currency = 4,
        spend_virtual_currency = 5,
        unlock_achievement = 6,
    };
    static const char* Name(EventName name);

    // The kinds the analytics SDK takes: text, whole numbers, fractions, and true/false sent as 1/0. Any
    // other kind does not compile, so the sender has no "unsupported type" failure left for run time.
    using Value = std::variant<bool, int, std::int64_t, float, double, std::string>;
    using Parameters = std::vector<std::pair<std::string, Value>>;

    // The level's play count from "HCG.PlayData" (an entry with count 0 is stored for a new level).
    static void SendLevelStart(int level, const std::string& levelTableId = "");
    // Counts the play (stored), then sends it with the new count.
    static void SendLevelEnd(int level, bool isClear, const std::string& levelTableId = "");
    static void SendDadPlayInterstitial(const std::string& ad_type);
    static void SendDadPlayReward(const std::string& ad_type);
    static void SendEarnVirtualCurrency(const std::string& earnType, int value);
    static void SendSpendVirtualCurrency(const std::string& spendType, int value);
    static void SendUnlockAchievement(const std::string& achievementId);

    // Dropped with a warning until the template's service manager reports the launch's fetch handled;
    // then one debug line and the analytics event (through the facade, so consent still gates it).
    static void Send(EventName eventName, const Parameters& parameters);
    static void Send(const std::string& eventName, const Parameters& parameters);
};

}  // namespace HyperCasualTemplate
