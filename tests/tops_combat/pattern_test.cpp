// Enemy patterns: stepping, looping, running out, and reading the authored files.
#include "tops/EnemyPattern.h"
#include "tops/EnemyRoster.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <filesystem>

using T = EnemyPattern::EnemyActionType;

namespace {
// Checks the bots' action lists from reading to use: JSON or an authored file becomes a pattern,
// TakeNext steps through it, and an action's GetPos turns it into the object to go to. The
// position in the list belongs to the caller, as an index passed to TakeNext, so the pattern
// itself stays unchanged. EnemyRoster sits on top and picks the pattern for an enemy entry, with
// chasing the player as its fallback. Tests that load by name must set the resource root first.
EnemyPattern Pattern(std::initializer_list<EnemyPattern::EnemyAction> actions, bool loop) {
    EnemyPattern p;
    p.isLoop = loop;
    p.enemyActions = actions;
    return p;
}
}  // namespace

TEST(EnemyPattern, NonLoopingRunsOutAndLoopingWraps) {
    const auto once = Pattern({{T::GoToTarget, 1}, {T::GoToPlayer, 0}}, false);
    // TakeNext advances this index itself. Two actions use it up, after which a pattern that does
    // not loop keeps returning null.
    int i = 0;
    ASSERT_NE(once.TakeNext(i), nullptr);
    EXPECT_EQ(once.TakeNext(i)->actionType, T::GoToPlayer);
    EXPECT_EQ(once.TakeNext(i), nullptr);
    EXPECT_EQ(once.TakeNext(i), nullptr) << "stays run out";

    const auto loop = Pattern({{T::GoToTarget, 1}, {T::GoToPlayer, 0}}, true);
    i = 0;
    std::vector<T> seen;
    // Five takes from two actions pass the end twice, so both wraps are seen. The result is used
    // unchecked because a looping pattern with actions has a next one.
    for (int n = 0; n < 5; ++n) seen.push_back(loop.TakeNext(i)->actionType);
    EXPECT_EQ(seen, (std::vector<T>{T::GoToTarget, T::GoToPlayer, T::GoToTarget, T::GoToPlayer, T::GoToTarget}));

    const auto empty = Pattern({}, true);
    i = 0;
    EXPECT_EQ(empty.TakeNext(i), nullptr) << "an empty looping pattern has nothing to wrap to";
}

TEST(EnemyPattern, TargetsFallBackToThePlayer) {
    // Starts from an empty world, so the only object tagged "Player" is the one made here; the
    // reset at the end keeps these objects out of later tests.
    engine::Engine::Reset();
    engine::GameObject* player = engine::GameObject::Create("player");
    player->tag = "Player";
    engine::GameObject* zone0 = engine::GameObject::Create("zone0");
    engine::GameObject* zone1 = engine::GameObject::Create("zone1");
    const std::vector<engine::GameObject*> zones{zone0, zone1};

    EXPECT_EQ(EnemyPattern::EnemyAction(T::GoToPlayer, 0).GetPos(zones), player);
    EXPECT_EQ(EnemyPattern::EnemyAction(T::GoToTarget, 1).GetPos(zones), zone1);
    EXPECT_EQ(EnemyPattern::EnemyAction(T::GoToTarget, 5).GetPos(zones), player) << "zone out of range";
    EXPECT_EQ(EnemyPattern::EnemyAction(T::GoToTarget, 0).GetPos({}), player) << "arena without zones";
    // None means no destination, so unlike a bad zone it does not fall back to the player.
    EXPECT_EQ(EnemyPattern::EnemyAction(T::None, 0).GetPos(zones), nullptr);
    EnemyPattern::EnemyAction random(T::GoToTarget, 0);
    random.isTargetRandom = true;
    for (int n = 0; n < 10; ++n) {
        auto* t = random.GetPos(zones);
        // Either zone is accepted, since ten random draws may all land on the same one; what is
        // checked is that none leaves the list.
        EXPECT_TRUE(t == zone0 || t == zone1);
    }
    engine::Engine::Reset();
}

TEST(EnemyPattern, ReadsNamesNumbersAndRejectsUnknownTypes) {
    // An action type may be written as a name or as its number: the 2 in the second action reads
    // as None.
    auto p = EnemyPattern::FromJson(nlohmann::json::parse(
        R"({"isLoop": true, "enemyActions": [{"actionType": "GoToTarget", "targetIndex": 2},
            {"actionType": 2}, {"actionType": "GoToPlayer", "isTargetRandom": true}]})"));
    ASSERT_EQ(p->enemyActions.size(), 3u);
    EXPECT_TRUE(p->isLoop);
    EXPECT_EQ(p->enemyActions[0].targetIndex, 2);
    EXPECT_EQ(p->enemyActions[1].actionType, T::None);
    EXPECT_TRUE(p->enemyActions[2].isTargetRandom);
    // An unknown name or number throws instead of turning into some default action. A missing file
    // is treated differently: Load returns null for it.
    EXPECT_ANY_THROW(EnemyPattern::FromJson(nlohmann::json::parse(R"({"enemyActions": [{"actionType": "Fly"}]})")));
    EXPECT_ANY_THROW(EnemyPattern::FromJson(nlohmann::json::parse(R"({"enemyActions": [{"actionType": 7}]})")));
}

TEST(EnemyPattern, EveryAuthoredPatternLoads) {
    engine::Resources::SetRoot(QV_TEST_ASSETS);
    // Without this, a pattern cached earlier could be returned instead of being read from this
    // root.
    EnemyPattern::ClearCache();
    int count = 0;
    for (const auto& [name, text] : engine::Resources::LoadAllTexts("Data/EnemyPatterns")) {
        SCOPED_TRACE(name);
        auto p = EnemyPattern::Load(name);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->enemyActions.empty());
        ++count;
    }
    // With a wrong folder the loop would run zero times and pass, so at least one file is
    // demanded.
    EXPECT_GT(count, 0);
    EXPECT_EQ(EnemyPattern::Load("no_such_pattern"), nullptr);
}

TEST(EnemyRoster, EntriesDefaultToChasingThePlayer) {
    engine::Resources::SetRoot(QV_TEST_ASSETS);
    EnemyStatus status;
    // Entry 0 keeps its default, naming no pattern, and entry 1 names an authored one.
    status.enemies.resize(2);
    status.enemies[1].pattern = "Patrol";
    auto p = EnemyRoster::Pattern(status.enemies[0]);
    ASSERT_EQ(p->enemyActions.size(), 1u);
    EXPECT_EQ(p->enemyActions[0].actionType, T::GoToPlayer);
    // This compares pointers, not contents: loading the same name twice gives the same shared
    // pattern, so changing it for one bot would change it for others.
    EXPECT_EQ(EnemyRoster::Pattern(status.enemies[1]), EnemyPattern::Load("Patrol"));
    status.enemies[0].pattern = "no_such_pattern";
    EXPECT_EQ(EnemyRoster::Pattern(status.enemies[0])->enemyActions[0].actionType, T::GoToPlayer)
        << "a missing pattern file leaves the bot chasing";
    // At returns a pointer into the enemies vector, so it holds only until that vector is resized.
    // Indexes outside 0 to 1 give null here.
    EXPECT_EQ(EnemyRoster::At(status, 1), &status.enemies[1]);
    EXPECT_EQ(EnemyRoster::At(status, 2), nullptr);
    EXPECT_EQ(EnemyRoster::At(status, -1), nullptr);
    status.enemies[0].bot = "Prefabs/Bots/Bot 4";
    EXPECT_EQ(EnemyRoster::Bot(status.enemies[0]), "Prefabs/Bots/Bot 4");
}
