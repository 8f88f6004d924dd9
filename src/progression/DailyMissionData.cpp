// Mission progress by type, mission texts and the content file's reader.
#include "progression/DailyMissionData.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "state/Localization.h"
#include <cmath>
#include <nlohmann/json.hpp>

using Type = DailyMissionData::MissionType;

namespace {
struct TypeName { Type type; const char* name; };
// One table serves both directions: TypeFrom reads the content file's names, MissionTypeName gives
// the names sent with claim events. Renaming an entry changes both. A new mission type needs a row
// here and a case in GetProgress.
constexpr TypeName kTypes[] = {
    {Type::WinBattle, "WinBattle"}, {Type::ClearMission, "ClearMission"}, {Type::UseSpecialAttack, "UseSpecialAttack"},
    {Type::TryChallenge, "TryChallenge"}, {Type::ClearLeague, "ClearLeague"}, {Type::TimeAttack, "TimeAttack"},
    {Type::ChangeSkin, "ChangeSkin"}, {Type::Upgrade_Any, "Upgrade_Any"}, {Type::Upgrade_Speed, "Upgrade_Speed"},
    {Type::Upgrade_Power, "Upgrade_Power"}, {Type::Upgrade_Ink, "Upgrade_Ink"},
};

// The match is exact, including case; an unknown name gives an empty result, which makes
// ReadDefinition reject the mission.
std::optional<Type> TypeFrom(const std::string& name) {
    for (const TypeName& t : kTypes)
        if (name == t.name) return t.type;
    return std::nullopt;
}

std::optional<DailyMissionData> ReadDefinition(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    DailyMissionData d;
    auto type = TypeFrom(j.value("missionType", std::string()));
    // A missing id becomes 0, which marks an empty slot in the tables, so ids must be positive to
    // be accepted.
    d.missionId = j.value("missionId", 0);
    if (!type || d.missionId <= 0) return std::nullopt;
    d.missionType = *type;
    d.textKey = j.value("text", std::string());
    // A negative reward is raised to 0 and a count below 1 to 1. With a count of 0 the mission
    // would be cleared at once, as progress 0 >= 0.
    d.rewardCoin = std::max(0, j.value("rewardCoin", 0));
    d.count = std::max(1, j.value("count", 1));
    d.time = j.value("time", 1.0f);
    return d;
}
}  // namespace

const char* MissionTypeName(Type type) {
    for (const TypeName& t : kTypes)
        if (t.type == type) return t.name;
    return "?";
}

// Picks the one counter that belongs to the type. A time attack has no counter, only a best time,
// so its judgement lives in IsCleared.
int DailyMissionData::GetProgress(const DailyMissionScore& s) const {
    switch (missionType) {
        case Type::WinBattle: return s.WinBattleCount;
        case Type::ClearMission: return s.ClearMissionCount;
        case Type::UseSpecialAttack: return s.UseSpecialAttackCount;
        case Type::TryChallenge: return s.TryChallengeCount;
        case Type::ClearLeague: return s.ClearLeagueCount;
        case Type::TimeAttack: return 0;
        case Type::ChangeSkin: return s.ChangeSkinCount;
        case Type::Upgrade_Any: return s.Upgrade.Any;
        case Type::Upgrade_Speed: return s.Upgrade.Speed;
        case Type::Upgrade_Power: return s.Upgrade.Power;
        case Type::Upgrade_Ink: return s.Upgrade.Ink;
    }
    return 0;
}

bool DailyMissionData::IsCleared(const DailyMissionScore& s) const {
    // Lower is better here and the limit itself still counts: with time 30, a best of 30.0 clears
    // and 30.1 does not.
    if (missionType == Type::TimeAttack) return s.BestTime <= time;
    return GetProgress(s) >= count;
}

std::string DailyMissionData::GetMessage() const {
    // The text shows whole seconds, rounded with halves away from zero: 29.5 reads as 30, while
    // IsCleared still compares with 29.5.
    const long long n = missionType == Type::TimeAttack ? std::llround(time) : count;
    return Tr(textKey, n);
}

const std::optional<DailyMissionData>& DailyMissionTable::DailyMissionTableDetail::At(int position) const {
    // The result is a reference, so an out-of-range position needs an empty value that outlives
    // the call.
    static const std::optional<DailyMissionData> none;
    switch (position) {
        case 0: return mission_1;
        case 1: return mission_2;
        case 2: return mission_3;
        default: return none;
    }
}

// The pointer leads into the definitions vector and is invalidated when that grows. Parse
// therefore copies what it finds into the pool and tables.
const DailyMissionData* DailyMissionContent::Definition(int missionId) const {
    for (const DailyMissionData& d : definitions)
        if (d.missionId == missionId) return &d;
    return nullptr;
}

DailyMissionContent DailyMissionContent::Parse(const std::string& text) {
    DailyMissionContent c;
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check turns into empty content.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::LogError("Data/DailyMission does not parse; no daily missions");
        return c;
    }
    // A key that is missing or not an array reads as an empty list, so each section of the file is
    // optional.
    auto list = [&](const char* key) { return doc.contains(key) && doc[key].is_array() ? doc[key] : nlohmann::json::array(); };
    for (const auto& j : list("definitions")) {
        // The first definition of an id wins. Definitions must be read before pool and tables,
        // because lookup searches the ones gathered so far.
        if (auto d = ReadDefinition(j); d && !c.Definition(d->missionId)) c.definitions.push_back(*d);
        else engine::Log("daily missions: a definition is unreadable or repeats an id; left out");
    }
    auto lookup = [&](const nlohmann::json& id) -> std::optional<DailyMissionData> {
        if (!id.is_number_integer() || id.get<int>() == 0) return std::nullopt;  // 0: an empty slot
        if (const DailyMissionData* d = c.Definition(id.get<int>())) return *d;
        engine::Log("daily missions: mission " + id.dump() + " is not defined; its slot stays empty");
        return std::nullopt;
    };
    // Ids that cannot be resolved are dropped from the pool, whereas in a table they leave an
    // empty slot. An id listed twice enters the pool twice.
    for (const auto& id : list("pool"))
        if (auto d = lookup(id)) c.pool.push_back(*d);
    for (const auto& t : list("tables")) {
        if (!t.is_object()) continue;
        DailyMissionTable table;
        table.tableId = t.value("tableId", std::string());
        if (t.contains("data") && t["data"].is_array())
            for (const auto& row : t["data"]) {
                // A row that is not an object is still added, with three empty slots. Skipping it
                // would shift every later day: day 3 must stay at data[2].
                DailyMissionTable::DailyMissionTableDetail d;
                if (row.is_object()) {
                    d.mission_1 = lookup(row.value("mission_1", nlohmann::json(0)));
                    d.mission_2 = lookup(row.value("mission_2", nlohmann::json(0)));
                    d.mission_3 = lookup(row.value("mission_3", nlohmann::json(0)));
                }
                table.data.push_back(d);
            }
        c.tables.push_back(std::move(table));
    }
    for (const auto& r : list("skinRewards")) {
        if (!r.is_object() || !r.contains("skin") || !r["skin"].is_string()) continue;
        SkinReward reward{r["skin"].get<std::string>(), ItemType::mission};
        // An unrecognised type keeps the default, mission.
        const std::string type = r.value("type", std::string("mission"));
        if (type == "challenger") reward.type = ItemType::challenger;
        else if (type == "secret") reward.type = ItemType::secret;
        c.skinRewards.push_back(reward);
    }
    return c;
}

// Read once, on the first call, and kept for the rest of the run. If the resource is missing, the
// content stays empty and there are no missions.
const DailyMissionContent& DailyMissionContent::Shipped() {
    static const DailyMissionContent content = [] {
        auto text = engine::Resources::LoadText("Data/DailyMission");
        return text ? Parse(*text) : DailyMissionContent{};
    }();
    return content;
}
