// The endless run's rules: opening, bosses, free plays, pay, progress nodes and drop-in spots, as case tables.
#include "modes/EndlessRules.h"
#include <gtest/gtest.h>

using namespace endless_rules;

TEST(EndlessRules, Opening) {
    struct Case {
        const char* stage;
        int level, sub;
        bool open;
    } cases[] = {
        {"1-1", 0, 0, true},   {"2-1", 0, 2, false}, {"2-1", 1, 0, true},
        {"2-3", 1, 1, false},  {"2-3", 1, 2, true},
        {"2-3", 2, 0, false},  // a later league closes it again until its battle 3
        {"3", 2, 0, true},     // no battle part: only the league counts
        {"x-y", 0, 0, true},   // nothing parses: both 0
        {"", 0, 0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOpened(c.stage, c.level, c.sub), c.open) << c.stage << " " << c.level << "," << c.sub;
}

TEST(EndlessRules, BossBattles) {
    struct Case {
        int battle, interval;
        bool boss;
    } cases[] = {{5, 5, true}, {10, 5, true}, {15, 5, true}, {6, 5, false}, {4, 5, false},
                 {3, 0, false}, {0, 0, false}, {7, -2, false}, {1, 1, true}};
    for (const Case& c : cases) EXPECT_EQ(IsBoss(c.battle, c.interval), c.boss) << c.battle << "/" << c.interval;
    EXPECT_EQ(WaveSize(5), 5);
    EXPECT_EQ(WaveSize(0), 1);
    EXPECT_EQ(WaveSize(-3), 1);
}

TEST(EndlessRules, LossPaysTheBattlesWon) {
    EXPECT_EQ(LossCoins(10, 7), 60);
    EXPECT_EQ(LossCoins(70, 1), 0);
    EXPECT_EQ(LossCoins(70, 0), 0);
    EXPECT_EQ(LossCoins(-5, 4), 0);
}

TEST(EndlessRules, FreePlays) {
    struct Case {
        int stored, param;
        bool passed;
        bool available;
        int after;
    } cases[] = {
        {-1, 1, false, true, 1},      // never set: filled and playable
        {2, 1, false, true, 2},
        {0, 1, false, false, 0},      // used up, interval not over: the advert
        {0, 3, true, true, 3},        // interval over: refilled
        {-1, 5000, false, true, 1000},
        {0, -4, true, true, 0},       // a negative parameter refills to nothing, yet this start is free
    };
    for (const Case& c : cases) {
        FreePlays f = CheckFreePlays(c.stored, c.param, c.passed);
        EXPECT_EQ(f.available, c.available) << c.stored;
        EXPECT_EQ(f.afterCheck, c.after) << c.stored;
    }
    EXPECT_EQ(CountAfterRun(1), 0);
    EXPECT_EQ(CountAfterRun(0), 0);
    EXPECT_EQ(CountAfterRun(3), 2);
}

TEST(EndlessRules, SingleNodes) {
    // Interval 5: battle 1 is on node 0, battle 5 on the boss node, battle 6 starts over.
    EXPECT_TRUE(NodeSingle(0, 5, 1).current);
    EXPECT_FALSE(NodeSingle(0, 5, 1).pass);
    EXPECT_TRUE(NodeSingle(2, 5, 4).pass);
    EXPECT_TRUE(NodeSingle(3, 5, 4).current);
    NodeView boss = NodeSingle(4, 5, 5);
    EXPECT_TRUE(boss.boss && boss.current && boss.bossCurrent);
    EXPECT_TRUE(NodeSingle(4, 5, 1).boss);
    EXPECT_FALSE(NodeSingle(4, 5, 1).bossCurrent);
    EXPECT_TRUE(NodeSingle(0, 5, 6).current);
    EXPECT_FALSE(NodeSingle(5, 5, 1).used);
    // Out-of-range intervals are brought to 2..10 nodes.
    EXPECT_TRUE(NodeSingle(1, 0, 1).boss);
    EXPECT_TRUE(NodeSingle(9, 40, 1).boss);
    EXPECT_FALSE(NodeSingle(10, 40, 1).used);
}

TEST(EndlessRules, MultiNodes) {
    EXPECT_TRUE(NodeMulti(0, 5, 1, 0).current);
    EXPECT_TRUE(NodeMulti(1, 5, 3, 2).pass);
    EXPECT_TRUE(NodeMulti(2, 5, 3, 2).current);
    EXPECT_FALSE(NodeMulti(2, 5, 3, 2).pass);
    EXPECT_TRUE(NodeMulti(4, 5, 5, 4).bossCurrent);
}

TEST(EndlessRules, DropInOppositeThePlayer) {
    struct Case {
        glm::vec3 player;
        glm::vec3 want;
    } cases[] = {
        {{1, 0, 1}, {-1.5f, 1.45f, -1.3f}},
        {{-2, 0, -1}, {1.5f, 1.45f, 1.3f}},
        {{0, 0, 0}, {-1.5f, 1.45f, -1.3f}},  // on an axis: counted as the positive side
    };
    for (const Case& c : cases) {
        glm::vec3 p = DropInPosition(c.player, 0.45f, 1.0f, 1.5f, 1.3f);
        EXPECT_FLOAT_EQ(p.x, c.want.x);
        EXPECT_FLOAT_EQ(p.y, c.want.y);
        EXPECT_FLOAT_EQ(p.z, c.want.z);
    }
}
