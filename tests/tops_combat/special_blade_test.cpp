// The special blade's and special attack's rules: start stages, the stored count and bar, the analytics counters.
#include "TopsFixture.h"
#include "tops/SpecialAttackBar.h"
#include "tops/SpecialBladeRules.h"
#include "tops/WingData.h"
#include <cmath>
#include <limits>

namespace {

using SpecialRules = TopsTest;

// Checks the rules behind the special blade and the special attack bar as plain calls, without
// running frames. Their state lives in shared places, the key-value store, Data and the
// parameters, so the tests write there first and then read back through the rule functions. That
// shows values being mended on reading, whatever was stored before. The bar's arithmetic is tested
// apart from its storage.
TEST_F(SpecialRules, StartStageOpensFromItsLeagueAndBattle) {
    struct Case {
        const char* start;
        int level, subLevel;  // 0-based, as stored
        int unparsed;
        bool open;
    };
    // The start text counts from 1 and the stored level from 0, so "1-3" opens at (0, 2), and a
    // later league is open from its first battle. With a bad part read as 1, "x-2" means "1-2" and
    // is still closed at (0, 0); read as 0, it names a league before the first and is open at
    // once. An empty text sets no limit.
    const Case cases[] = {
        {"1-3", 0, 1, 1, false}, {"1-3", 0, 2, 1, true}, {"1-3", 1, 0, 1, true},  // league 1 battle 3 on
        {"2", 0, 3, 1, false},   {"2", 1, 0, 1, true},                            // league alone: its first battle on
        {"x-2", 0, 0, 1, false}, {"x-2", 0, 1, 1, true},                          // the menu reads a bad part as 1
        {"x-2", 0, 0, 0, true},                                                   // the battle's offer reads it as 0
        {"", 0, 0, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(special_blade::StageReached(c.start, c.level, c.subLevel, c.unparsed), c.open)
            << c.start << " at " << c.level << "-" << c.subLevel;
}

TEST_F(SpecialRules, StoredCountKeepsNeverInitialisedAndMendsTheRest) {
    // Of the negative values only -1 is kept, as the mark for never initialised; -7 reads as 0,
    // and a huge count reads as the maximum.
    const std::pair<int, int> cases[] = {{-1, -1}, {0, 0}, {3, 3}, {-7, 0}, {special_blade::kMaxCount, special_blade::kMaxCount},
                                         {2000000000, special_blade::kMaxCount}};
    for (auto [stored, read] : cases) {
        engine::KeyValueStore::SetInt(special_blade::kCountKey, stored);
        EXPECT_EQ(special_blade::Count(), read) << stored;
    }
    EXPECT_EQ(special_blade::Count(), special_blade::kMaxCount);
    // A missing key has to read as never initialised, which is a different state from a count of
    // 0.
    engine::KeyValueStore::DeleteKey(special_blade::kCountKey);
    EXPECT_EQ(special_blade::Count(), special_blade::kNeverInitialised);
    special_blade::SetCount(-3);  // a spender going past zero stops at it
    EXPECT_EQ(special_blade::Count(), 0);
}

TEST_F(SpecialRules, AnAdvertPaidUseCountsOnceAsAReward) {
    SpecialBladeEvent e;
    // Counted returns the updated event rather than changing its argument, so the result has to be
    // assigned back. Each use raises the total and exactly one of the other two: 3 = 2 + 1.
    e = special_blade::Counted(e, false);
    e = special_blade::Counted(e, false);
    e = special_blade::Counted(e, true);
    EXPECT_EQ(e.TotalCount, 3);
    EXPECT_EQ(e.FreeCount, 2);
    EXPECT_EQ(e.RewardCount, 1);
}

TEST_F(SpecialRules, ChoosingTheBladeSetsTheShapeAndANeutralBrush) {
    // The brush is moved off its defaults and the wing points are cleared first, so the checks
    // below can pass only if Choose wrote them.
    Data::CurrBrushConfig.power = 150;
    Data::CurrBrushConfig.attackPoint = 3;
    Data::WingPoints.reset();
    special_blade::Choose();
    EXPECT_TRUE(Data::IsSpecialBlade);
    EXPECT_EQ(Data::CurrBrushConfig, Data::DefaultBrushConfig);
    ASSERT_TRUE(Data::WingPoints.has_value());
    EXPECT_EQ(*Data::WingPoints, WingData::LoadData(special_blade::kWingShape)->listPoints);
}

TEST_F(SpecialRules, LevelNamesOfBladeBattles) {
    EXPECT_EQ(special_blade::LevelName(false, 0, 0, 0), "1_1");
    // An ordinary battle ignores the 4 and shows the 0-based 2 and 1 as 3 and 2; a challenge shows
    // the 4 unchanged and ignores the other two.
    EXPECT_EQ(special_blade::LevelName(false, 4, 2, 1), "3_2");
    EXPECT_EQ(special_blade::LevelName(true, 4, 2, 1), "challenge_4");
}

TEST_F(SpecialRules, BarGainsAreClampedAndSurviveBadNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float fill, gain, result;
    };
    // A NaN fill counts as empty, and a gain that is NaN or infinite is dropped, leaving the fill
    // as it was. Plain numbers are clamped to 0 and 1 at both ends.
    const Case cases[] = {{0.0f, 0.1f, 0.1f}, {0.95f, 0.1f, 1.0f}, {1.0f, 1.0f, 1.0f}, {0.2f, -0.5f, 0.0f},
                          {nan, 0.1f, 0.1f},  {0.3f, nan, 0.3f},   {0.3f, inf, 0.3f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(special_attack::Gained(c.fill, c.gain), c.result) << c.fill << " + " << c.gain;
}

// In floats, n gains of 1/n often add up to just under 1 (12, 40, 50 ...); the bar must still be full.
TEST_F(SpecialRules, NHitsOfOneNthFillTheBarExactlyAndNotBefore) {
    for (int n = 1; n <= 200; ++n) {
        float fill = 0.0f;
        for (int i = 0; i < n - 1; ++i) fill = special_attack::Gained(fill, 1.0f / static_cast<float>(n));
        // For n = 200 the bar stands near 0.995 before the last hit, so any rounding up to full
        // must start closer to 1 than that.
        EXPECT_LT(fill, 1.0f) << n;
        // Exact equality is intended: a fill a hair under 1 would not count as full.
        EXPECT_EQ(special_attack::Gained(fill, 1.0f / static_cast<float>(n)), 1.0f) << n;
    }
}

TEST_F(SpecialRules, AnOverfilledSaveReadsFull) {
    // The value goes straight into the store, past SetFill, the way a damaged save would hold it.
    engine::KeyValueStore::SetFloat(special_attack::kFillKey, 7.5f);
    EXPECT_FLOAT_EQ(special_attack::Fill(), 1.0f);
    special_attack::SetFill(0.4f);
    EXPECT_FLOAT_EQ(engine::KeyValueStore::GetFloat(special_attack::kFillKey), 0.4f);
}

TEST_F(SpecialRules, TheBarIsOnlyInChallengesWhenTheirOwnSwitchAllowsIt) {
    EXPECT_TRUE(special_attack::Enabled(false));
    // The settings add up through the test. The challenge switch closes the bar only in
    // challenges; the general one, set last, closes it in ordinary battles too.
    Param("EnableChallengeStageSpecialAttack", "false");
    EXPECT_TRUE(special_attack::Enabled(false));
    EXPECT_FALSE(special_attack::Enabled(true));
    Param("Quorvane_Enable_SpecialAttack", "0");
    EXPECT_FALSE(special_attack::Enabled(false));
}

}  // namespace
