// Mission counters: every count reaches the stored record at once, and no count overwrites another.
#include "StateTestSupport.h"
#include "state/MissionCounters.h"
#include "state/Records.h"

namespace {
DailyMissionScore Stored() {
    return RecordJson::Read<DailyMissionScore>(engine::KeyValueStore::GetString("DailyMissionScore", ""), "DailyMissionScore");
}
}  // namespace

TEST_F(StateTest, MissionCountsAreStoredAtOnceAndKeepEachOther) {
    RegisterRemoteDefaults();
    LocalMode();
    std::string error;
    ASSERT_TRUE(Quorvane::DataConfig::SetLocalFromText("EnableDailyMission", "true", error)) << error;
    // A special attack in the middle of a battle, then the win: the win must not bring back the
    // record as it was when the battle started.
    MissionCounters::CountSpecialAttack();
    MissionCounters::CountWin(42.5f);
    MissionCounters::CountWin(61.0f);
    MissionCounters::CountUpgrade(MissionCounters::Upgrade::Power);
    MissionCounters::CountUpgrade(MissionCounters::Upgrade::Ink);
    MissionCounters::CountLeagueClear();
    MissionCounters::CountChallengeTry();
    MissionCounters::CountSkinChange();
    MissionCounters::CountClearedMission();
    const DailyMissionScore s = Stored();
    EXPECT_EQ(s.UseSpecialAttackCount, 1);
    EXPECT_EQ(s.WinBattleCount, 2);
    EXPECT_FLOAT_EQ(s.BestTime, 42.5f);  // the shorter win
    EXPECT_EQ(s.Upgrade.Any, 2);
    EXPECT_EQ(s.Upgrade.Power, 1);
    EXPECT_EQ(s.Upgrade.Ink, 1);
    EXPECT_EQ(s.Upgrade.Speed, 0);
    EXPECT_EQ(s.ClearLeagueCount, 1);
    EXPECT_EQ(s.TryChallengeCount, 1);
    EXPECT_EQ(s.ChangeSkinCount, 1);
    EXPECT_EQ(s.ClearMissionCount, 1);
}
