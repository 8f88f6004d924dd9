// The endless run's plain rules, kept apart from the scene so each can be checked with a table of cases.
#include "modes/EndlessRules.h"
#include "state/TextParse.h"
#include <algorithm>

namespace endless_rules {

// Plain functions without shared state: results depend on the arguments alone, and odd input is
// clamped rather than rejected. Battle numbers count from 1 and node ids from 0, hence the shifts
// by one. The node functions share Base, which settles which nodes exist and which is the boss.
bool IsOpened(const std::string& startStage, int currentLevel, int currentSubLevel) {
    auto part = [](const std::string& t) {
        auto v = TextParse::Int(t);
        return v ? *v : 0;
    };
    const size_t dash = startStage.find('-');
    const int league = part(startStage.substr(0, dash));
    const int battle = dash == std::string::npos ? 0 : part(startStage.substr(dash + 1));
    return currentLevel + 1 >= league && currentSubLevel + 1 >= battle;
}

bool IsBoss(int battleNumber, int bossInterval) { return bossInterval > 0 && battleNumber > 0 && battleNumber % bossInterval == 0; }

int WaveSize(int bossInterval) { return std::max(1, bossInterval); }

int LossCoins(int oneBattleCoin, int battleNumber) { return std::max(0, oneBattleCoin) * std::max(0, battleNumber - 1); }

int ClampedFreePlayCount(int param) { return std::clamp(param, 0, 1000); }

// Nothing is spent here; CountAfterRun takes the play off. A refill allows a start even when the
// parameter clamps to 0.
FreePlays CheckFreePlays(int storedCount, int freePlayCountParam, bool intervalPassed) {
    FreePlays f;
    f.stored = storedCount;
    f.afterCheck = storedCount;
    if (storedCount < 0) {
        // Never set: the first visit fills it and may play.
        f.afterCheck = ClampedFreePlayCount(freePlayCountParam);
        f.available = true;
    } else if (storedCount > 0) {
        f.available = true;
    } else if (intervalPassed) {
        f.afterCheck = ClampedFreePlayCount(freePlayCountParam);
        f.available = true;
    }
    return f;
}

// The floor of 0 keeps a used-up count from turning negative, which would read as never set and
// refill at once.
int CountAfterRun(int storedCount) { return std::clamp(storedCount - 1, 0, 1000); }

int NodeInterval(int bossInterval) { return std::clamp(bossInterval, 2, 10); }

namespace {
NodeView Base(int id, int interval) {
    NodeView v;
    v.used = id < interval;
    v.boss = v.used && id == interval - 1;
    return v;
}
}  // namespace

NodeView NodeSingle(int id, int bossInterval, int battleNumber) {
    const int interval = NodeInterval(bossInterval);
    NodeView v = Base(id, interval);
    if (!v.used) return v;
    // The second modulo keeps the step in range even for battle 0. With an interval of 5, battle 7
    // gives step 1: node 0 passed, node 1 current.
    const int step = ((battleNumber - 1) % interval + interval) % interval;
    v.pass = id < step;
    v.current = id == step;
    v.bossCurrent = v.current && v.boss;
    return v;
}

NodeView NodeMulti(int id, int bossInterval, int spawnedCount, int beatenCount) {
    NodeView v = Base(id, NodeInterval(bossInterval));
    if (!v.used) return v;
    v.pass = id < beatenCount;
    // With 3 spawned and 2 beaten, nodes 0 and 1 are passed and node 2 is current; with none
    // spawned, no node is.
    v.current = id == spawnedCount - 1;
    v.bossCurrent = v.current && v.boss;
    return v;
}

glm::vec3 DropInPosition(const glm::vec3& player, float botHeight, float height, float r1, float r2) {
    // Zero counts as positive, so a player at the centre still gets a definite opposite quadrant.
    auto sign = [](float v) { return v < 0.0f ? -1.0f : 1.0f; };
    return {-sign(player.x) * r1, botHeight + height, -sign(player.z) * r2};
}

}  // namespace endless_rules
