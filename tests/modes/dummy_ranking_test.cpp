// The endless leaderboard's field: its size, the player's place for the high scores that matter, the shown rows.
#include "modes/DummyRankingField.h"
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

using namespace dummy_ranking;

namespace {
// Distinct names in a known order, so a test can tell which entry received which name.
std::vector<std::string> Names(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back("cpu" + std::to_string(i));
    return v;
}
}  // namespace

TEST(DummyRanking, FieldHoldsTheFillersTheTopTwentyAndThePlayer) {
    const Field f = Build(Names(3289), 10);
    // The 3289 names cover 3269 fillers and 20 fixed scores; the player's entry brings its own
    // name.
    EXPECT_EQ(f.entries.size(), 3269u + 20u + 1u);
    std::set<int> scores;
    for (const Entry& e : f.entries) scores.insert(e.score);
    // The fillers leave no gap from 0 to 549, so a high score in that range meets an equal one.
    for (int s = 0; s <= 549; ++s) EXPECT_TRUE(scores.count(s)) << "no entry with score " << s;
    for (size_t i = 1; i < f.entries.size(); ++i) EXPECT_GE(f.entries[i - 1].score, f.entries[i].score);
    EXPECT_EQ(f.entries[0].playerName, "cpu0");  // the best fixed score takes the first name
}

// One high score with the score and rank expected for it. Equal scores share a rank, which is the
// number of strictly higher scores: 549 has the twenty fixed scores above it, so its rank is 20.
struct PlaceCase {
    int highScore;
    int shownScore;
    int rank;  // 0-based
    const char* why;
};

TEST(DummyRanking, PlayerPlace) {
    const PlaceCase cases[] = {
        {-1, 0, kNumCpu, "never set: among the score-0 fillers, with their rank"},
        {0, 0, kNumCpu, "zero: the same"},
        {700, 700, 6, "six fixed scores are higher"},
        {549, 549, 20, "shares the rank of the single 549 filler"},
        {5000, 5000, 0, "above everyone"},
    };
    for (const PlaceCase& c : cases) {
        const Field f = Build(Names(3289), c.highScore);
        const Entry& me = f.entries[f.player];
        EXPECT_EQ(me.playerName, kPlayerName) << c.why;
        EXPECT_EQ(me.score, c.shownScore) << c.why;
        EXPECT_EQ(me.rank, c.rank) << c.why;
        // First among equal scores.
        if (f.player > 0) {
            // Strictly greater, because the player is placed before the others with the same
            // score; in first place there is no entry before to compare.
            EXPECT_GT(f.entries[f.player - 1].score, me.score) << c.why;
        }
    }
}

TEST(DummyRanking, SevenHundredPutsTheNextScoreEighth) {
    const Field f = Build(Names(3289), 700);
    const Entry& next = f.entries[f.player + 1];
    EXPECT_EQ(next.score, 692);
    // Six fixed scores and the player are higher, so the 0-based rank is 7, the eighth place.
    EXPECT_EQ(next.rank, 7);
    const Entry& filler = f.entries[f.player + 1];
    EXPECT_NE(filler.playerName, kPlayerName);
}

TEST(DummyRanking, ScoreZeroSharesTheFillersRank) {
    const Field f = Build(Names(3289), 0);
    // Guards the reads of the entry after the player, which would run past the end if the player
    // came last.
    ASSERT_LT(f.player + 1, static_cast<int>(f.entries.size()));
    EXPECT_EQ(f.entries[f.player + 1].score, 0);
    EXPECT_EQ(f.entries[f.player + 1].rank, f.entries[f.player].rank);
}

TEST(DummyRanking, ShortNamesListNamesTheRestInsteadOfReadingPastIt) {
    // Five names for a field of thousands: the entries beyond the list must still get a name.
    const Field f = Build(Names(5), 3);
    for (const Entry& e : f.entries) EXPECT_FALSE(e.playerName.empty());
}

TEST(DummyRanking, VisibleRowsHideWhatIsOffTheList) {
    const int highScores[] = {5000, 700, -1};  // first place, in the top ten, among the last
    for (int hs : highScores) {
        const Field f = Build(Names(3289), hs);
        const int n = static_cast<int>(f.entries.size());
        const Rows r = Visible(f);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(r.top[i], i);
        for (int i = 0; i < 3; ++i) {
            // Both blocks run in list order, so above[2] and below[0] are the player's direct
            // neighbours.
            const int up = f.player - 3 + i, down = f.player + 1 + i;
            // -1 marks a row to hide. Below the player, the last entry of the field, index n - 1,
            // counts as off the list too.
            EXPECT_EQ(r.above[i], up >= 0 ? up : -1) << hs;
            EXPECT_EQ(r.below[i], down < n - 1 ? down : -1) << hs;
        }
    }
    EXPECT_EQ(Visible(Build(Names(3289), 5000)).above[2], -1);
    // With 700 the player is at index 6, so the next row is index 7.
    EXPECT_EQ(Visible(Build(Names(3289), 700)).below[0], 7);
}

TEST(DummyRanking, SplitNamesDropsTheLastLineFeedAndCarriageReturns) {
    EXPECT_EQ(SplitNames("a\nb\r\nc\n"), (std::vector<std::string>{"a", "b", "c"}));
    // An empty line in the middle stays as an empty name; only the one after the final line feed
    // is dropped.
    EXPECT_EQ(SplitNames("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(SplitNames("").empty());
}

TEST(DummyRanking, ShippedNamesFillTheWholeFieldWithDistinctMadeUpNames) {
    std::ifstream in(std::string(QV_TEST_ASSETS) + "/Data/DummyRanking/DummyRankingNames.txt");
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    const auto names = SplitNames(ss.str());
    // With fewer names than the 3289 computer entries, some would not get a name from the list.
    ASSERT_GE(names.size(), 3289u);
    std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
    // A filler carrying the player's name could not be told apart from the player's own row.
    EXPECT_FALSE(unique.count(kPlayerName));
    for (const auto& n : names) EXPECT_FALSE(n.empty());
}
