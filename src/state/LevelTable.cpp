// Reading the level table asset and the ladder lookups with their fall-backs.
#include "state/LevelTable.h"
#include "state/Config.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/JsonFields.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using Quorvane::Config;
using Quorvane::DataConfig;

// Turns the level table's JSON into ladders, VIP tables and challenge tables, then answers lookups
// on them. Load passes the text to FromJsonText, which reads four lists one entry at a time. A
// battle lookup goes from ladder id to league to battle row, and the VIP and challenge flags in
// Data redirect it on the way. Though const, the lookups write shared state: league and battle
// counts in Config, and the id of a fall-back table in DataConfig. Pointers returned lead into
// this table's vectors, so they must not outlive it.
QV_JSON_TABLE(EnemyStatus::EnemyStatusDetail, speed, power, mass, pattern, spawnPointIndex, bot)
QV_JSON_TABLE(EnemyStatus, enemies)
QV_JSON_TABLE(LeagueData::SubLevelData, stage, battleSpeed, battlePower, enemyPattern, status)
QV_JSON_TABLE(LeagueData, subLevels)
QV_JSON_TABLE(LevelData, levelTableId, leagues)
QV_JSON_TABLE(ChallengeStageLevelData::InitialReward, type, skin, icon, coinWin)
QV_JSON_TABLE(ChallengeStageReleaseData::ReleasedDetail, clearLeague, price)
QV_JSON_TABLE(ChallengeStageReleaseData, releaseTableId, clearLeagues)

inline void from_json(const nlohmann::json& j, VipData& v) {
    // The cast selects the LeagueData reader; without it the call would pick this same overload
    // and recurse without end.
    from_json(j, static_cast<LeagueData&>(v));
    v.levelTableId = j.value("levelTableId", std::string("Levels"));
}

inline void from_json(const nlohmann::json& j, ChallengeStageLevelData::ChallengeLevelData& v) {
    from_json(j, static_cast<LeagueData::SubLevelData&>(v));
    JsonNumber::ReadMember(j, "coinWin", v.coinWin, 0);
    // Without this member the reward stays as it was constructed, while a missing coinWin is set
    // to 0.
    if (j.contains("initialReward")) v.initialReward = j.at("initialReward").get<ChallengeStageLevelData::InitialReward>();
}

QV_JSON_TABLE(ChallengeStageLevelData, levelTableId, levels)

namespace {

// Each entry on its own, so one bad ladder does not take the others with it.
template <class T> std::vector<T> ReadList(const nlohmann::json& root, const char* member, const std::string& name) {
    std::vector<T> out;
    // A missing list is accepted silently; only a member of the wrong kind is logged.
    if (!root.contains(member)) return out;
    const auto& list = root.at(member);
    if (!list.is_array()) {
        engine::LogError(name + ": '" + member + "' is not a list");
        return out;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        try {
            // Conversion finishes before anything is appended, so a failing entry adds nothing and
            // later ones move up: with entry 1 of 3 unreadable, entries 0 and 2 end at positions 0
            // and 1. An error deep inside a ladder, such as in one battle, drops that whole
            // ladder.
            out.push_back(list[i].get<T>());
        } catch (const nlohmann::json::exception& e) {
            engine::LogError(name + ": entry " + std::to_string(i) + " of '" + member + "' is unreadable (" + e.what() + ")");
        }
    }
    return out;
}

}  // namespace

LevelTable LevelTable::FromJsonText(const std::string& text, const std::string& nameForLog) {
    LevelTable t;
    // The last argument turns parse exceptions off, so broken text comes back as a discarded value
    // and is handled by the check below.
    auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::LogError(nameForLog + " is not a readable level table");
        return t;
    }
    t.levels = ReadList<LevelData>(root, "levels", nameForLog);
    t.vips = ReadList<VipData>(root, "vips", nameForLog);
    t.challengeStageReleases = ReadList<ChallengeStageReleaseData>(root, "challengeStageReleases", nameForLog);
    t.challengeStageLevels = ReadList<ChallengeStageLevelData>(root, "challengeStageLevels", nameForLog);
    return t;
}

LevelTable LevelTable::Load(const std::string& resource) {
    auto text = engine::Resources::LoadText(resource);
    if (!text) return LevelTable{};
    return FromJsonText(*text, resource);
}

const LevelData* LevelTable::GetLevels(const std::string& levelTableId) const {
    const LevelData* found = nullptr;
    // The first match in file order wins when two ladders share an id.
    for (const auto& l : levels)
        if (l.levelTableId == levelTableId) {
            found = &l;
            break;
        }
    if (!found) {
        if (levels.empty()) return nullptr;
        found = &levels.front();
        DataConfig::LevelTableId(found->levelTableId);
    }
    // Set for a matched and a fall-back ladder alike, and before the caller asks the ladder for a
    // league, because the infinite-league rule reads this count. With no ladders at all, the old
    // count stays.
    Config::maxLevel = static_cast<int>(found->leagues.size());
    return found;
}

const LeagueData* LevelTable::GetLeague(const std::string& levelTableId, int leagueIndex) const {
    // A VIP battle uses neither leagueIndex nor the ladders here, so Config::maxLevel keeps its
    // value. The table is returned as a LeagueData, and the virtual GetSubLevel still reaches
    // VipData's version.
    if (Data::IsVipChallengerAccepted) {
        for (const auto& v : vips)
            if (v.levelTableId == levelTableId) return &v;
        return nullptr;
    }
    const LevelData* ladder = GetLevels(levelTableId);
    return ladder ? ladder->GetLeague(leagueIndex) : nullptr;
}

const LeagueData::SubLevelData* LevelTable::GetSubLevel(const std::string& levelTableId, int leagueIndex, int subLevelIndex) const {
    // Runs before the challenge check, so a challenge battle also refreshes Config::maxLevel,
    // although its row comes from another table.
    const LeagueData* league = GetLeague(levelTableId, leagueIndex);
    // Each row of a VIP table belongs to one league, so the league index picks the battle and
    // subLevelIndex is not used.
    if (Data::IsVipChallengerAccepted) return league ? league->GetSubLevel(leagueIndex) : nullptr;
    if (Data::IsChallengeStage) {
        const ChallengeStageLevelData* challenge = ChallengeLevel();
        // CurrentChallengeLevel counts from 1, so stage 1 reads index 0.
        return challenge ? challenge->GetSubLevel(Data::CurrentChallengeLevel - 1) : nullptr;
    }
    return league ? league->GetSubLevel(subLevelIndex) : nullptr;
}

std::string LevelTable::GetRandomMapStage(const std::string& LevelTableId) const {
    int reached = Data::CurrentLevel();
    // The upper bound is exclusive, as the random picks over whole lists also rely on: a reached
    // value of 3 draws 0, 1 or 2. At 0 there is nothing to draw from and league 0 is used.
    int league = reached > 0 ? engine::Random::Range(0, reached) : 0;
    const LeagueData::SubLevelData* s = GetSubLevel(LevelTableId, league, Data::CurrentSubLevel());
    return s ? s->stage : std::string();
}

bool LevelTable::IsFinalBattle(const std::string& levelTableId, int leagueIndex, int subLevel) const {
    const LeagueData* league = GetLeague(levelTableId, leagueIndex);
    // subLevel counts from 0, so in a league of 5 battles the final one is 4. The empty check
    // matters because size minus one would be -1 there and would match a subLevel of -1.
    return league && !league->subLevels.empty() && subLevel == static_cast<int>(league->subLevels.size()) - 1;
}

int LevelTable::GetStagePlayCount(int league, int battle) {
    // The scores hold a row per battle to search through; a battle without a row counts as played
    // 0 times.
    for (const auto& s : Data::StageScore().stageScores)
        if (s.league == league && s.battle == battle) return s.playCount;
    return 0;
}

int LevelTable::GetChallengePlayCount(int level) {
    for (const auto& s : Data::ChallengeScore().stageScores)
        if (s.stageNo == level) return s.playCount;
    return 0;
}

const ChallengeStageReleaseData* LevelTable::ChallengeRelease() const {
    std::string id = DataConfig::Get_ChallengeStageReleaseTableId();
    for (const auto& r : challengeStageReleases)
        if (r.releaseTableId == id) return &r;
    // Has to come before front(), which is undefined on an empty vector. A matching id has already
    // returned above, so the setting is rewritten only on the fall-back.
    if (challengeStageReleases.empty()) return nullptr;
    DataConfig::ChallengeStageReleaseTableId(challengeStageReleases.front().releaseTableId);
    return &challengeStageReleases.front();
}

// Follows the rule of ChallengeRelease with its own id setting, so one table can fall back while
// the other matches.
const ChallengeStageLevelData* LevelTable::ChallengeLevel() const {
    std::string id = DataConfig::Get_ChallengeStageLevelTableId();
    for (const auto& l : challengeStageLevels)
        if (l.levelTableId == id) return &l;
    if (challengeStageLevels.empty()) return nullptr;
    DataConfig::ChallengeStageLevelTableId(challengeStageLevels.front().levelTableId);
    return &challengeStageLevels.front();
}
