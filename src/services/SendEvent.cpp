// The template sender's level bookkeeping and its hand-over to the facade's analytics.
#include "services/SendEvent.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "services/ThirdPartyManager.h"
#include "services/ThirdPartySDK.h"
#include "state/HyperCasualTemplate.h"
#include <algorithm>

namespace HyperCasualTemplate {
namespace {

// Returns the level's stored play count after adding add, where 0 only reads. For a level never
// seen before, the first start sends 0, its end stores and sends 1, and the next start sends 1
// again.
int PlayCount(int level, int add) {
    HyperCasualTemplate::PlayData data = StaticValues::PlayData();
    auto it = std::find_if(data.details.begin(), data.details.end(), [level](const PlayDataDetail& d) { return d.Level == level; });
    if (it == data.details.end()) {
        data.details.push_back({level, 0});
        // The iterator is taken anew because push_back may have moved the elements.
        it = data.details.end() - 1;
    } else if (add == 0) {
        // A known level that is only read returns here, which saves a needless store.
        return it->PlayCount;
    }
    it->PlayCount += add;
    // data is a local copy, so neither a new entry nor a higher count lasts without this call.
    StaticValues::PlayData(data);
    return it->PlayCount;
}

// The first three entries are always present and in this order; SendLevelEnd relies on that when
// it inserts by position. The table id is left out when empty, not sent as blank text.
SendEvent::Parameters LevelParameters(int level, int playCount, const std::string& levelTableId) {
    SendEvent::Parameters p = {{"level_name", std::to_string(level)}, {"level_number", level}, {"play_count", playCount}};
    if (!levelTableId.empty()) p.emplace_back("level_table_id", levelTableId);
    return p;
}

}  // namespace

const char* SendEvent::Name(EventName name) {
    // Indexed by the enum's number, so the order here must match EventName, and a new member needs
    // its text at the same place.
    static const char* names[] = {"level_start", "level_end", "dad_play_interstitial", "dad_play_reward",
                                  "earn_virtual_currency", "spend_virtual_currency", "unlock_achievement"};
    return names[static_cast<int>(name)];
}

void SendEvent::SendLevelStart(int level, const std::string& levelTableId) {
    Send(EventName::level_start, LevelParameters(level, PlayCount(level, 0), levelTableId));
}

void SendEvent::SendLevelEnd(int level, bool isClear, const std::string& levelTableId) {
    // The play is counted and stored before Send decides whether the event goes out, so a dropped
    // event still raises the count.
    Parameters p = LevelParameters(level, PlayCount(level, 1), levelTableId);
    // Position 3 falls right after play_count and before the optional level_table_id.
    p.insert(p.begin() + 3, {"is_clear", isClear});
    Send(EventName::level_end, p);
}

void SendEvent::SendDadPlayInterstitial(const std::string& ad_type) { Send(EventName::dad_play_interstitial, {{"ad_type", ad_type}}); }
void SendEvent::SendDadPlayReward(const std::string& ad_type) { Send(EventName::dad_play_reward, {{"ad_type", ad_type}}); }
void SendEvent::SendEarnVirtualCurrency(const std::string& earnType, int value) {
    Send(EventName::earn_virtual_currency, {{"earn_type", earnType}, {"value", value}});
}
void SendEvent::SendSpendVirtualCurrency(const std::string& spendType, int value) {
    Send(EventName::spend_virtual_currency, {{"spend_type", spendType}, {"value", value}});
}
void SendEvent::SendUnlockAchievement(const std::string& achievementId) {
    Send(EventName::unlock_achievement, {{"achievement_id", achievementId}});
}

void SendEvent::Send(EventName eventName, const Parameters& parameters) { Send(std::string(Name(eventName)), parameters); }

void SendEvent::Send(const std::string& eventName, const Parameters& parameters) {
    ThirdPartyManager* manager = ThirdPartyManager::Instance();
    if (!manager || !manager->IsFetchFirebase()) {
        engine::Log("Not complate initialize firebase.");
        return;
    }
    // The ordered object keeps the parameters in the order given. If a name occurs twice, the
    // later value replaces the earlier one.
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [name, value] : parameters) {
        // The init capture is needed because C++17 lambdas cannot capture a structured binding by
        // its plain name.
        std::visit([&p, &name = name](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The tests match exact types, so each variant kind has one fixed outcome: true
            // becomes the number 1, and int and float are widened to their 64-bit forms.
            if constexpr (std::is_same_v<T, bool>) p[name] = v ? 1 : 0;
            else if constexpr (std::is_same_v<T, float>) p[name] = static_cast<double>(v);
            else if constexpr (std::is_same_v<T, int>) p[name] = static_cast<std::int64_t>(v);
            else p[name] = v;
        }, value);
    }
    // Without a facade the event is only written to the log.
    if (ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->Send(eventName, p, "template");
    else engine::Log(ThirdPartySDK::EventLine(eventName, p));
}

}  // namespace HyperCasualTemplate
