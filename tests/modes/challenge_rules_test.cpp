// The challenge stages' rules: tries, best times, unlocks, the badge, the table change and the reward display, as case tables.
#include "modes/ChallengeRules.h"
#include <gtest/gtest.h>
#include <set>

using namespace challenge_rules;
using Score = ChallengeScore::ChallengeStageScore;
using Type = ChallengeStageLevelData::InitialRewardType;

TEST(ChallengeRules, FreeTriesThenOneTryPerAdvert) {
    // Three free tries: the fourth needs an advert, which buys exactly one try.
    struct Case {
        int plays;
        bool advertWatched, free;
    } cases[] = {{0, false, true}, {2, false, true}, {3, false, false}, {3, true, true}, {4, false, false}, {4, true, true}};
    // With three free tries, 2 plays still show the button and 3 do not, while a watched advert
    // shows it whatever the count.
    for (const Case& c : cases) EXPECT_EQ(PlayButtonShown(c.plays, 3, c.advertWatched), c.free) << c.plays << " " << c.advertWatched;

    ChallengeScore score;
    // The second FindOrAdd returns the record the first one added, so both fields land on the same
    // stage.
    score.FindOrAdd(1).playCount = 3;
    score.FindOrAdd(1).isShowAds = true;
    score.RecordTry(1, false, 9.0f);  // the advert's try, lost
    // A recorded try uses up the advert even when it is lost. The count is now past the three free
    // tries, so the button is hidden again until another advert.
    EXPECT_FALSE(score.Find(1)->isShowAds);
    EXPECT_FALSE(PlayButtonShown(score.Find(1)->playCount, 3, score.Find(1)->isShowAds));
}

TEST(ChallengeRules, BestTimeIsTheShortestWinAndReadsWithTwoDecimals) {
    ChallengeScore score;
    EXPECT_EQ(BestTimeText(score.Find(2)), "");  // never played
    score.RecordTry(2, false, 5.0f);
    EXPECT_EQ(BestTimeText(score.Find(2)), "");  // a loss sets no time
    EXPECT_FALSE(score.Find(2)->isGetInitialReward);
    score.RecordTry(2, true, 12.3f);
    EXPECT_EQ(BestTimeText(score.Find(2)), "12.30");
    EXPECT_TRUE(score.Find(2)->isGetInitialReward);
    score.RecordTry(2, true, 15.0f);  // slower: kept
    EXPECT_EQ(BestTimeText(score.Find(2)), "12.30");
    score.RecordTry(2, true, 8.25f);
    EXPECT_EQ(BestTimeText(score.Find(2)), "8.25");
    // Wins and losses both count as tries: one loss and three wins make 4.
    EXPECT_EQ(score.Find(2)->playCount, 4);
    // Repeated tries update the one record of the stage instead of adding more.
    EXPECT_EQ(score.stageScores.size(), 1u);
}

TEST(ChallengeRules, PriceZeroIsUnlockedWithoutBuying) {
    Score bought(1, 0, -1.0f);
    bought.isUnlock = true;
    // A null score stands for a stage without a record; then only a price of 0 unlocks it.
    EXPECT_TRUE(IsUnlocked(nullptr, 0));
    EXPECT_FALSE(IsUnlocked(nullptr, 500));
    EXPECT_TRUE(IsUnlocked(&bought, 500));
}

namespace {
// Three stages, one for each reward case: coins, a skin, and no initial reward. Stage numbers
// start at 1, so levels[0] belongs to stage 1.
ChallengeStageLevelData Levels() {
    ChallengeStageLevelData t;
    t.levels.resize(3);
    t.levels[0].coinWin = 150;
    t.levels[0].initialReward = {Type::Coin, "", "", 300};
    t.levels[1].coinWin = 200;
    t.levels[1].initialReward = {Type::Skin, "Prefabs/Tops/Top_Vip7", "Top_Vip7", 0};
    t.levels[2].coinWin = 250;
    return t;
}
}  // namespace

TEST(ChallengeRules, AChangedTableReopensSkinsThePlayerNoLongerOwns) {
    ChallengeScore score;
    // One win on each stage marks all three initial rewards as taken.
    for (int n : {1, 2, 3}) score.RecordTry(n, true, 10.0f);
    std::set<std::string> owned;
    // The result is the number of stages reopened. Nothing is owned here, but only stage 2 offers
    // a skin, so it is 1.
    EXPECT_EQ(ReopenUnownedSkins(score, Levels(), [&](const std::string& id) { return owned.count(id) > 0; }), 1);
    EXPECT_TRUE(score.Find(1)->isGetInitialReward);   // coins: stay taken
    EXPECT_FALSE(score.Find(2)->isGetInitialReward);  // the skin can be won again
    EXPECT_TRUE(score.Find(3)->isGetInitialReward);
    // Winning again takes the reward once more; with the skin now owned, the second pass finds
    // nothing to reopen.
    score.RecordTry(2, true, 10.0f);
    owned.insert("Top_Vip7");
    EXPECT_EQ(ReopenUnownedSkins(score, Levels(), [&](const std::string& id) { return owned.count(id) > 0; }), 0);
}

TEST(ChallengeRules, BadgeForAnUntakenRewardOrANewReleasedStage) {
    ChallengeScore score;
    // The inner lambda captures last by value because it outlives the call that made it.
    auto releasedUpTo = [](int last) { return [last](int n) { return n <= last; }; };
    EXPECT_FALSE(BadgeShown(score, 3, releasedUpTo(0)));
    EXPECT_TRUE(BadgeShown(score, 3, releasedUpTo(1)));  // released, never played
    score.RecordTry(1, true, 5.0f);
    // Stage 1 is won and its reward taken, and stages 2 and 3 are neither released nor played, so
    // nothing is left to announce.
    EXPECT_FALSE(BadgeShown(score, 3, releasedUpTo(1)));
    score.RecordTry(2, false, 5.0f);
    // Stage 2 lies beyond the released range, yet its lost try left a record with an untaken
    // reward, and that is enough for the badge.
    EXPECT_TRUE(BadgeShown(score, 3, releasedUpTo(1)));  // played, reward still to take
}

TEST(ChallengeRules, RewardDisplayFollowsTheRewardKindAndWhetherItIsTaken) {
    const ChallengeStageLevelData t = Levels();
    // Serves both the coin and the skin stage below, as the taken flag is what those cases turn
    // on.
    Score taken(1, 1, 5.0f);
    taken.isGetInitialReward = true;
    struct Case {
        const char* what;
        int level;
        bool released;
        const Score* score;
        RewardView want;
    } cases[] = {
        {"coins, open", 0, true, nullptr, {false, false, true, 300, false, false, false}},
        {"coins, locked", 0, false, nullptr, {false, true, true, 300, false, false, false}},
        {"coins, taken", 0, true, &taken, {false, true, false, 150, false, false, true}},
        {"skin, open", 1, true, nullptr, {true, false, false, 200, true, false, false}},
        {"skin, locked", 1, false, nullptr, {true, true, false, 200, true, true, false}},
        {"skin, taken", 1, true, &taken, {true, true, false, 200, false, false, true}},
        {"none", 2, true, nullptr, {false, false, false, 250, false, false, false}},
        {"none, locked", 2, false, nullptr, {false, true, false, 250, false, false, false}},
    };
    for (const Case& c : cases) {
        // The amount is the initial reward only while a coin reward is untaken: stage 1 shows 300
        // and, once taken, its coinWin of 150. The skin stage and the stage without a reward show
        // their coinWin, 200 and 250, in every state.
        const RewardView v = ShowInitialReward(c.released, t.levels[static_cast<size_t>(c.level)], c.score);
        EXPECT_EQ(v.rewardIcon, c.want.rewardIcon) << c.what;
        EXPECT_EQ(v.iconOverlay, c.want.iconOverlay) << c.what;
        EXPECT_EQ(v.coinRewardBG, c.want.coinRewardBG) << c.what;
        EXPECT_EQ(v.amount, c.want.amount) << c.what;
        EXPECT_EQ(v.andText, c.want.andText) << c.what;
        EXPECT_EQ(v.andTextOverlay, c.want.andTextOverlay) << c.what;
        EXPECT_EQ(v.getText, c.want.getText) << c.what;
    }
}

TEST(ChallengeRules, ScrollCentresTheCellInsideTheRange) {
    // The content of 900 fits in the view of 940, so there is no target at all rather than a
    // target of 0.
    EXPECT_FALSE(ScrollTarget(0, -150, 300, 940, 900).has_value());  // nothing to scroll
    // Half the view is 470, and 174 - 470 is negative, hence the clamp to 0.
    EXPECT_FLOAT_EQ(*ScrollTarget(174, -150, 300, 940, 3912), 0.0f);  // the first cell: clamped to the start
    // 3738 - 470 = 3268 exceeds the scrollable 3912 - 940 = 2972, hence the clamp to 1.
    EXPECT_FLOAT_EQ(*ScrollTarget(3738, -150, 300, 940, 3912), 1.0f); // the last: clamped to the end
    // A cell in the middle: 1956 - 470 = 1486, half of 2972, so the target is 0.5.
    EXPECT_NEAR(*ScrollTarget(1956, -150, 300, 940, 3912), (1956.0f - 470.0f) / 2972.0f, 1e-5f);
}
