// The endless run's plain rules: when the mode opens, free plays, boss battles, progress nodes, drop-in spots, pay.
#pragma once
#include <glm/glm.hpp>
#include <string>

namespace endless_rules {

enum class Pattern { SINGLE = 1, MULTI = 2 };

// "league-battle" (1-based); the mode is open once both are reached (0-based position given). A part that
// does not parse counts as 0, so "3" alone opens at league 3.
bool IsOpened(const std::string& startStage, int currentLevel, int currentSubLevel);

// Every interval-th battle is a boss; an interval of 0 or less means no bosses at all.
bool IsBoss(int battleNumber, int bossInterval);

// The wave's bot count in MULTI (its last is the boss); a non-positive interval still gives a wave of one.
int WaveSize(int bossInterval);

// Coins of a run lost in `battleNumber`: every battle before it was won.
int LossCoins(int oneBattleCoin, int battleNumber);

// Free plays: the stored count (below 0: never set) and the refill parameter.
struct FreePlays {
    int stored = -1;
    bool available = false;  // a normal start, no advert needed
    int afterCheck = -1;     // the count to store after the check (a refill writes it)
};
FreePlays CheckFreePlays(int storedCount, int freePlayCountParam, bool intervalPassed);
// The count after a run ends; the free popup is due when it reached 0.
int CountAfterRun(int storedCount);
int ClampedFreePlayCount(int param);

// One progress node of the HUD bar.
struct NodeView {
    bool used = false, pass = false, current = false, boss = false, bossCurrent = false;
};
int NodeInterval(int bossInterval);  // 2..10 nodes
NodeView NodeSingle(int id, int bossInterval, int battleNumber);
NodeView NodeMulti(int id, int bossInterval, int spawnedCount, int beatenCount);

// Where a new bot drops in: the quadrant opposite the player, `height` above its own height; r1 in 1.5..1.6
// and r2 in 1.25..1.5 are the random spreads.
glm::vec3 DropInPosition(const glm::vec3& player, float botHeight, float height, float r1, float r2);

}  // namespace endless_rules
