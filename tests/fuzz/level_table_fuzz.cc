// Fuzz target: the league ladders, VIP and challenge tables, and the lookups a battle makes in them.
#include "FuzzCheck.h"
#include "platform/store/KeyValueStore.h"
#include "state/Config.h"
#include "state/LevelTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogQuiet(true);
    engine::KeyValueStore::OpenInMemory();  // the lookups record the table ids they fall back to
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LevelTable t = LevelTable::FromJsonText(FuzzText(data, size), "fuzz");
    for (const LevelData& ladder : t.levels) {
        t.GetLevels(ladder.levelTableId);
        for (int league = -1; league <= static_cast<int>(ladder.leagues.size()); ++league)
            for (int battle = -1; battle <= 4; ++battle) t.GetSubLevel(ladder.levelTableId, league, battle);
    }
    t.ChallengeRelease();
    t.ChallengeLevel();
    Quorvane::Config::maxLevel = 28;
    Quorvane::Config::maxSubLevel = 4;
    return 0;
}
