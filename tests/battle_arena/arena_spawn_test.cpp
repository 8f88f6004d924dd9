// Every battle row of every shipped table fits its arena: each listed bot has a spawn point of its own.
#include "ArenaTestKit.h"
#include "battle/ArenaLayout.h"
#include "platform/content/Resources.h"
#include "state/LevelTable.h"
#include <map>
#include <set>

using arenatest::ArenaTest;

namespace {

// Reads the arena files once into a map from name to number of spawn points, then holds every bot
// of a table row against the number for that row's arena.
class ArenaSpawns : public ArenaTest {
protected:
    // Spawn points per arena name, read from the arena files the templates are built from.
    std::map<std::string, size_t> SpawnCounts() {
        std::map<std::string, size_t> out;
        for (int i = 1; i <= 8; ++i) {
            const std::string name = "Stage" + std::to_string(i);
            std::string error;
            auto text = engine::Resources::LoadText("Data/Arenas/" + name);
            // An EXPECT with an explicit skip, since GoogleTest's ASSERT macros return without a
            // value and cannot be used in a function that returns one.
            EXPECT_TRUE(text) << name;
            if (!text) continue;
            auto layout = ArenaLayout::Parse(name, *text, error);
            EXPECT_TRUE(layout) << name << ": " << error;
            if (layout) out[name] = layout->spawnPoints.size();
        }
        return out;
    }
    void Check(const std::string& where, const LeagueData::SubLevelData& row, const std::map<std::string, size_t>& spawns) {
        auto it = spawns.find(row.stage);
        // Leaves just this check, not the whole test, so the remaining rows are still looked at.
        // It also guards the reads through the iterator below.
        ASSERT_NE(it, spawns.end()) << where << " names an unknown arena '" << row.stage << "'";
        std::set<int> used;
        for (const auto& bot : row.status.enemies) {
            EXPECT_GE(bot.spawnPointIndex, 0) << where;
            // A negative index turns into a huge number in the cast and so fails here as well.
            EXPECT_LT(static_cast<size_t>(bot.spawnPointIndex), it->second)
                << where << " puts a bot on spawn point " << bot.spawnPointIndex << " of " << row.stage;
            // insert reports false in second when the index was already taken by an earlier bot of
            // this row.
            EXPECT_TRUE(used.insert(bot.spawnPointIndex).second) << where << ": two bots on one spawn point";
        }
        // Three points offer indexes 0, 1 and 2, so a fourth bot could not have a point of its
        // own.
        EXPECT_LE(row.status.enemies.size(), it->second) << where;
    }
};

TEST_F(ArenaSpawns, EveryTableRowHasASpawnPointForEachOfItsBots) {
    const auto spawns = SpawnCounts();
    const LevelTable table = LevelTable::Load();
    // Runs on through all three groups of tables. Labels count from 1, so index 0 appears as
    // "league 1".
    int rows = 0;
    for (const LevelData& ladder : table.Levels())
        for (size_t l = 0; l < ladder.leagues.size(); ++l)
            for (size_t b = 0; b < ladder.leagues[l].subLevels.size(); ++b, ++rows)
                Check(ladder.levelTableId + " league " + std::to_string(l + 1) + " battle " + std::to_string(b + 1),
                      ladder.leagues[l].subLevels[b], spawns);
    for (const VipData& vip : table.Vips())
        for (size_t b = 0; b < vip.subLevels.size(); ++b, ++rows)
            Check("VIP " + vip.levelTableId + " row " + std::to_string(b + 1), vip.subLevels[b], spawns);
    for (const ChallengeStageLevelData& stages : table.challengeStageLevels)
        for (size_t s = 0; s < stages.levels.size(); ++s, ++rows)
            Check("challenge " + stages.levelTableId + " stage " + std::to_string(s + 1), stages.levels[s], spawns);
    // Rows that failed to load would leave the loops with nothing to check and the test passing;
    // the count rules that out.
    EXPECT_GT(rows, 80) << "the shipped tables were read";
}

}  // namespace
