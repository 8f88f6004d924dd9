// League position moves: wins, losses, the final game's rewards and offers, battles outside the league.
#include "ArenaTestKit.h"
#include "common/LevelController.h"
#include "platform/core/SceneManager.h"

using arenatest::ArenaTest;

namespace {

class LeagueMoves : public ArenaTest {
protected:
    // Clearing IsNewGame here means that a true value found afterwards was set by the move under
    // test.
    static void At(int league, int battle) {
        Data::CurrentLevel(league);
        Data::CurrentSubLevel(battle);
        Data::IsNewGame(false);
    }
};

TEST_F(LeagueMoves, AWinAdvancesOneBattleAndMarksANewOpponent) {
    At(3, 0);
    // Passing false leaves out the scene load, so the new position can be read at once without
    // running a frame.
    LevelController::NextSubLevel(false);
    EXPECT_EQ(Data::CurrentSubLevel(), 1);
    EXPECT_EQ(Data::CurrentLevel(), 3);
    EXPECT_TRUE(Data::IsNewGame());
    // Only the league's final game arms the rewards and the offers.
    EXPECT_FALSE(Data::CanCheckShowVipChallenger);
    EXPECT_FALSE(Data::CanCheckShowBonusStage);
    EXPECT_EQ(Data::DailyMissionScore().ClearLeagueCount, 0);
}

TEST_F(LeagueMoves, WinningTheFinalReachesTheChampionSlotWithRewardsAndOffers) {
    std::string error;
    ASSERT_TRUE(Quorvane::DataConfig::SetLocalFromText("EnableDailyMission", "true", error)) << error;
    // The final game sits at maxSubLevel - 2; winning it leads to maxSubLevel - 1, the champion
    // slot. Both reward counters are zeroed next, so the values checked below must come from this
    // win.
    At(1, Quorvane::Config::maxSubLevel - 2);
    Data::NumRewards(0);
    Data::MaxNumRewards(0);
    int cleared = Data::DailyMissionScore().ClearLeagueCount;
    LevelController::NextSubLevel(false);
    EXPECT_EQ(Data::CurrentSubLevel(), Quorvane::Config::maxSubLevel - 1);
    EXPECT_TRUE(Data::IsChampion());
    EXPECT_EQ(Data::NumRewards(), Quorvane::Config::numReward);
    EXPECT_EQ(Data::MaxNumRewards(), Quorvane::Config::maxNumReward);
    EXPECT_TRUE(Data::CanCheckShowVipChallenger);
    EXPECT_TRUE(Data::CanCheckShowBonusStage);
    EXPECT_EQ(Data::DailyMissionScore().ClearLeagueCount, cleared + 1);

    // A bonus stage won after the league moves again: the clamp keeps the champion slot, and no
    // second set of rewards is armed.
    Data::NumRewards(0);
    // NumRewards was set back to 0 just before, so a second arming would show up as numReward. The
    // daily count must also stay one above its start.
    LevelController::NextSubLevel(false);
    EXPECT_EQ(Data::CurrentSubLevel(), Quorvane::Config::maxSubLevel - 1);
    EXPECT_EQ(Data::NumRewards(), 0);
    EXPECT_EQ(Data::DailyMissionScore().ClearLeagueCount, cleared + 1);
}

TEST_F(LeagueMoves, BattlesOutsideTheLeagueKeepThePosition) {
    // Each row starts at battle 1 of league 2. A league win gives 2 and a loss gives 0, while
    // challenge and vip battles leave it at 1 both ways.
    struct Case {
        const char* what;
        bool challenge, vip, bonus;
        int afterWin, afterLoss;
    };
    const Case cases[] = {
        {"league battle", false, false, false, 2, 0},
        {"challenge stage", true, false, false, 1, 1},
        {"vip challenger", false, true, false, 1, 1},
        {"bonus stage", false, false, true, 2, 1},  // a bonus stage win still moves, its loss does not reset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three flags are written for every row, so none is carried over from the row before.
        Data::IsChallengeStage = c.challenge;
        Data::IsVipChallengerAccepted = c.vip;
        Data::IsBonusStageAccepted = c.bonus;
        At(2, 1);
        LevelController::NextSubLevel(false);
        EXPECT_EQ(Data::CurrentSubLevel(), c.afterWin);
        // The win above may have moved the position, so it is set again; this also clears
        // IsNewGame before the loss is tested.
        At(2, 1);
        LevelController::RestartLeague(false);
        EXPECT_EQ(Data::CurrentSubLevel(), c.afterLoss);
        EXPECT_TRUE(Data::IsNewGame());  // a loss always means a new opponent
    }
}

TEST_F(LeagueMoves, LeagueJumpsStartTheLeagueAtItsFirstBattle) {
    std::string error;
    // The ladder has an end only with the infinite league off. Its leagues run from 0 to 27 here.
    ASSERT_TRUE(Quorvane::DataConfig::SetLocalFromText("Quorvane_Enable_InfiniteLeague", "false", error)) << error;
    struct Case {
        const char* what;
        int from;
        void (*move)();
        int expected;
    };
    // Single steps wrap around the ladder, 27 to 0 and 0 to 27, whereas ToLevel clamps: -3 becomes
    // 0 and 40 becomes 27.
    const Case cases[] = {
        {"next", 4, [] { LevelController::NextLevel(false); }, 5},
        {"next past the last league wraps", 27, [] { LevelController::NextLevel(false); }, 0},
        {"previous", 4, [] { LevelController::PreviousLevel(false); }, 3},
        {"previous before the first wraps to the last", 0, [] { LevelController::PreviousLevel(false); }, 27},
        {"to a negative level", 4, [] { LevelController::ToLevel(-3, false); }, 0},
        {"to beyond the ladder", 4, [] { LevelController::ToLevel(40, false); }, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The battle and PreviousSubLevel both start at 2, so finding 0 in each proves that the
        // jump reset them.
        At(c.from, 2);
        Data::PreviousSubLevel = 2;
        c.move();
        EXPECT_EQ(Data::CurrentLevel(), c.expected);
        EXPECT_EQ(Data::CurrentSubLevel(), 0);
        EXPECT_EQ(Data::PreviousSubLevel, 0);
        EXPECT_TRUE(Data::IsNewGame());
    }
}

TEST_F(LeagueMoves, TheInfiniteLeagueLetsAJumpGoPastTheLadder) {
    std::string error;
    ASSERT_TRUE(Quorvane::DataConfig::SetLocalFromText("Quorvane_Enable_InfiniteLeague", "true", error)) << error;
    // The same jump to 40 that ends at 27 on the finite ladder is stored unchanged here.
    LevelController::ToLevel(40, false);
    EXPECT_EQ(Data::CurrentLevel(), 40);
}

TEST_F(LeagueMoves, WithLoadSceneTheMoveEndsInTheTopScene) {
    engine::SceneManager::Register("TopScene", [] {});
    At(0, 0);
    // With true, the move also requests TopScene, which becomes active on the next frame. The
    // advanced position must still be there after the load.
    LevelController::NextSubLevel(true);
    Frames(1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "TopScene");
    EXPECT_EQ(Data::CurrentSubLevel(), 1);
}

}  // namespace
