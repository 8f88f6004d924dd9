// Bot behaviour and levels: pattern steps, zone arrival, attack pauses, chasing and the stats levels give.
#include "TopsFixture.h"
#include "platform/core/Routine.h"
#include "tops/EnemyPatternEntry.h"
#include "tops/TopStats.h"
#include <glm/geometric.hpp>

using T = EnemyPattern::EnemyActionType;

namespace {
// Leads a bot through its pattern by calling trigger handlers directly, then checks which object
// it heads for and what its levels do to its stats. Battle fills in the host's row and zones,
// builds both tops and runs one frame, after which Target shows the current step. Arrive completes
// a step towards a zone, and AttackPause completes a chasing step. Level tests set the row or the
// stored values before Battle and read the components after a further frame.
engine::GameObject* Zone(const char* name) {
    engine::GameObject* z = engine::GameObject::Create(name);
    z->AddComponent<EnemyPatternEntry>();
    return z;
}
}  // namespace

class BotTest : public TopsTest {
protected:
    TopParts player, bot;
    std::vector<engine::GameObject*> zones;

    void Battle(const std::string& pattern, int wingCount = 0) {
        host.row.enemyPattern = pattern;
        // The place in this list is the zone number that pattern steps use, so the order matters.
        zones = {Zone("zone0"), Zone("zone1"), Zone("zone2")};
        host.zones = zones;
        player = MakeTop("Player", {0, 0, -3});
        bot = MakeTop("Bot", {0, 0, 3}, wingCount);
        // This frame lets the bot take its first step, so tests can read the target straight after
        // Battle. The tops stand 6 apart, too far to touch in it.
        Frames(1);
    }
    engine::GameObject* Target() const { return bot.bot->target.get(); }
    void Arrive(int zone) {
        // The handler is called without moving the bot, so it counts as arrived from anywhere. It
        // is not taken out of the zone again.
        for (engine::Collider* c : std::vector<engine::Collider*>{bot.bodyCollider})
            zones[zone]->GetComponent<EnemyPatternEntry>()->OnTriggerEnter(*c);
    }
    // A pattern of one chasing step that loops for ever.
    void ChaseForever() {
        auto pattern = std::make_shared<EnemyPattern>();
        pattern->isLoop = true;
        pattern->enemyActions = {{T::GoToPlayer, 0}};
        bot.bot->enemyPattern = pattern;
        // Going back to the first step and calling SetEnemyPattern makes the bot take up the new
        // pattern at once; changing the pointer alone would leave the old target.
        bot.bot->patternIndex = 0;
        bot.bot->SetEnemyPattern();
    }
    void AttackPause() {
        bot.bot->OnTriggerEnter(*player.bodyCollider);
        EXPECT_TRUE(bot.bot->delayAttack);
        // A pause of 0.5 s gives 30 + 3 = 33 frames. The three spare frames cover rounding and the
        // frame in which the timer ends.
        Frames(static_cast<int>(bot.bot->timeDelayAttack * 60.0f) + 3);
        EXPECT_FALSE(bot.bot->delayAttack);
    }
};

TEST_F(BotTest, WithoutPatternTheBotKeepsChasingThePlayer) {
    Battle("");
    EXPECT_EQ(Target(), player.root);
    AttackPause();
    EXPECT_EQ(Target(), player.root);
}

TEST_F(BotTest, LoopingZoneThenPlayerReturnsToTheZoneAfterAnAttack) {
    Battle("ZoneThenChase");  // looping: zone 1, then the player
    EXPECT_EQ(Target(), zones[1]);
    EXPECT_EQ(bot.bot->LastEnemyActionType(), T::GoToTarget);
    Arrive(0);  // any zone advances a bot heading for a zone
    EXPECT_EQ(Target(), player.root);
    Arrive(1);  // a zone no longer advances a bot chasing the player
    EXPECT_EQ(Target(), player.root);
    AttackPause();
    // The attack finishes the last step, and a looping pattern then starts over at its first.
    EXPECT_EQ(Target(), zones[1]);
}

TEST_F(BotTest, NonLoopingPatternKeepsItsLastTarget) {
    Battle("OpeningFeint");  // zone 0, zone 2, the player; no loop
    EXPECT_EQ(Target(), zones[0]);
    // An exit does not advance the pattern: if it did, the arrival after it would already lead to
    // the player instead of zone 2.
    zones[0]->GetComponent<EnemyPatternEntry>()->OnTriggerExit(*bot.bodyCollider);
    Arrive(0);
    EXPECT_EQ(Target(), zones[2]);
    Arrive(2);
    EXPECT_EQ(Target(), player.root);
    // Two attacks, because a pattern that has run out must neither start over nor leave the bot
    // without a target.
    AttackPause();
    AttackPause();
    EXPECT_EQ(Target(), player.root);
}

TEST_F(BotTest, AZoneAdvancesABotOnceHoweverManyOfItsPiecesEnter) {
    Battle("Patrol", 4);  // zone 0, zone 1, player
    ASSERT_EQ(Target(), zones[0]);
    auto* entry = zones[0]->GetComponent<EnemyPatternEntry>();
    entry->OnTriggerEnter(*bot.bodyCollider);
    // The body and four wing pieces make five entries for one bot. Counted singly, the second
    // would complete the step to zone 1 as well.
    for (engine::Collider* w : bot.wings) entry->OnTriggerEnter(*w);
    EXPECT_EQ(Target(), zones[1]) << "the wing pieces entering after the body must not skip zone 1";
    EXPECT_EQ(entry->BotsInside(), 1);
    entry->OnTriggerExit(*bot.bodyCollider);
    // The bot has left once its last piece is out, and the repeated exits must not take the count
    // below zero.
    for (engine::Collider* w : bot.wings) entry->OnTriggerExit(*w);
    EXPECT_EQ(entry->BotsInside(), 0);
}

TEST_F(BotTest, ChaseStepsNeverStackSubscriptions) {
    Battle("");
    auto pattern = std::make_shared<EnemyPattern>();
    pattern->isLoop = true;
    pattern->enemyActions = {{T::GoToTarget, 0}, {T::GoToTarget, 1}, {T::GoToPlayer, 0}, {T::GoToPlayer, 0}};
    bot.bot->enemyPattern = pattern;
    bot.bot->patternIndex = 0;
    bot.bot->SetEnemyPattern();
    Arrive(0);
    Arrive(1);
    EXPECT_EQ(Target(), player.root);
    AttackPause();  // takes the second chase; still one subscription
    EXPECT_EQ(Target(), player.root);
    // The index points to the step after the current one. It goes to 1 at the start, to 2 and 3
    // with the two arrivals and to 4 with the attack, which is past the end until the next attack
    // wraps round. A second subscription would have taken two steps in one attack.
    EXPECT_EQ(bot.bot->patternIndex, 4);
    AttackPause();  // one step per attack: back to zone 0
    EXPECT_EQ(Target(), zones[0]);
}

TEST_F(BotTest, ALoopOfChasingAdvancesOneStepPerAttack) {
    // A pattern that only chases used to double its subscriptions with every attack.
    Battle("");
    ChaseForever();
    for (int i = 0; i < 30; ++i) AttackPause();
    // One subscription is left after 30 attacks, so each chasing step gives up its own before the
    // next one subscribes.
    EXPECT_EQ(bot.bot->onAttack.Count(), 1u);
    EXPECT_EQ(Target(), player.root);
}

TEST_F(BotTest, ManyTouchesMakeOnePauseAndOneAttack) {
    Battle("");
    ChaseForever();
    int attacks = 0;
    // Added beside the chasing step's own handler, this one counts how often the attack is
    // announced.
    bot.bot->onAttack.Add([&] { ++attacks; });
    // Other routines may be running already, so the check allows one more than this count rather
    // than a fixed number.
    const size_t routinesBefore = engine::Routines::Count();
    for (int i = 0; i < 200; ++i) bot.bot->OnTriggerEnter(*player.bodyCollider);  // every piece pair of a wing
    EXPECT_LE(engine::Routines::Count(), routinesBefore + 1) << "one timer, not one per touch";
    Frames(static_cast<int>(bot.bot->timeDelayAttack * 60.0f) + 3);
    EXPECT_FALSE(bot.bot->delayAttack);
    EXPECT_EQ(attacks, 1);
    bot.bot->OnTriggerEnter(*player.bodyCollider);  // a touch after the pause pauses again
    EXPECT_TRUE(bot.bot->delayAttack);
}

TEST_F(BotTest, TouchingAnotherBotsBodyAlsoPauses) {
    Battle("");
    TopParts other = MakeTop("Bot", {3, 0, 3});
    bot.bot->OnTriggerEnter(*other.bodyCollider);
    EXPECT_TRUE(bot.bot->delayAttack);
}

TEST_F(BotTest, ChasesOnlyWhileBothTopsAreOnTheTable) {
    struct Case { bool botInside, playerInside, accelerates; } cases[] = {
        {true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.botInside << c.playerInside);
        // Every case needs a fresh engine, so the fixture is taken down and set up by hand inside
        // one test.
        TearDown();
        SetUp();
        // The host outlives the restart. Without this the new bot would get index 1, behind a
        // pointer to the previous case's bot.
        host.bots.clear();
        Battle("");
        // Has to follow Battle, because MakeTop sets the flag to true.
        bot.spinner->insideTable = c.botInside;
        player.spinner->insideTable = c.playerInside;
        Frames(10);
        const glm::vec3 v = bot.body->velocity();
        if (c.accelerates) {
            // The bot starts at z = 3 and the player at z = -3, so a chase shows as a negative z
            // velocity.
            EXPECT_LT(v.z, -0.1f) << "toward the player at -z";
        } else {
            EXPECT_NEAR(glm::length(v), 0.0f, 1e-4f);
        }
    }
}

TEST_F(BotTest, TableLevelsSetChaseAndSpin) {
    host.row.battleSpeed = 30;
    host.row.battlePower = 10;
    Battle("");
    Frames(1);
    // Template values: speed 1, acceleration 2, pause 0.5, spin 10; level 30 doubles the chase.
    EXPECT_FLOAT_EQ(bot.bot->speed, 2.0f);
    // Acceleration grows with the square of the speed factor, 2 x 2 x 2 = 8, while the pause is
    // divided by it, 0.5 / 2 = 0.25.
    EXPECT_FLOAT_EQ(bot.bot->acceleration, 8.0f);
    EXPECT_FLOAT_EQ(bot.bot->timeDelayAttack, 0.25f);
    EXPECT_FLOAT_EQ(bot.root->GetComponent<Turn>()->turnSpeed, 30.0f);
    // Mass follows power, not speed: 1 x (10 / 10 + 1) = 2.
    EXPECT_FLOAT_EQ(bot.body->mass(), 2.0f);
}

TEST_F(BotTest, FinalBattleBotKeepsItsTemplateUnlessListed) {
    // Level 30 would double the speed in an ordinary battle; in the final one, with no enemy
    // listed, the row's level is ignored.
    host.row.battleSpeed = 30;
    host.finalBattle = true;
    Battle("");
    Frames(1);
    EXPECT_FLOAT_EQ(bot.bot->speed, 1.0f);
    EXPECT_FLOAT_EQ(bot.body->mass(), 1.0f);
}

TEST_F(BotTest, CustomEnemyEntryGivesLevelsMassAndPattern) {
    host.finalBattle = true;  // a listed bot is levelled even in the final battle
    host.row.status.enemies.push_back({});
    // A reference into the vector, valid only until another enemy is added.
    auto& e = host.row.status.enemies.back();
    e.speed = 30;
    e.power = 5;
    e.mass = 2.0f;
    e.pattern = "ZoneThenChase";
    // This leaves the row's own pattern empty, so the zone target below can only come from the
    // enemy entry.
    Battle("");
    Frames(1);
    EXPECT_FLOAT_EQ(bot.bot->speed, 2.0f);
    EXPECT_FLOAT_EQ(bot.body->mass(), 3.0f);  // 2 x (5 / 10 + 1)
    EXPECT_EQ(Target(), zones[1]);
}

TEST_F(BotTest, PlayerLevelZeroKeepsTheTemplateSpeed) {
    Battle("");
    player.player->speed = 2.0f;
    Data::CurrBrushConfig.speed = 150;
    // Level 0 never runs the formulas: the template speed stays, without the brush factor.
    Frames(2);
    EXPECT_FLOAT_EQ(player.player->speed, 2.0f);
}

TEST_F(BotTest, SpecialAttackDoublesBoughtLevelsAndTheirRate) {
    Data::UpgradeSpeedLevel(3);
    // A default brush config keeps a brush from changing the speeds expected below.
    Data::CurrBrushConfig = {};
    TopParts p = MakeTop("Player", {0, 0, 0});
    // Written before the first frame, so that the upgrade takes 2 as the template value to build
    // on.
    p.player->speed = 2.0f;
    Frames(2);
    EXPECT_FLOAT_EQ(p.player->speed, 5.0f);  // 2 + 1 x 3
    p.upgrade->SpecialAttack(true);
    Frames(1);
    EXPECT_EQ(p.upgrade->speedLevel, 6);
    // Both the level and the gain per level double, so the bonus is four times as large: 12
    // instead of 3.
    EXPECT_FLOAT_EQ(p.player->speed, 14.0f);  // 2 + 2 x 6
    p.upgrade->SpecialAttack(false);
    Frames(1);
    // Speed is worked out from the template value each time, so ending the special attack gives
    // exactly 5 again and nothing builds up.
    EXPECT_FLOAT_EQ(p.player->speed, 5.0f);
}

TEST_F(BotTest, EnemyDebugStringsOverrideBotLevels) {
    Data::EnemySpeedDebug("30");
    Battle("");
    Frames(1);
    EXPECT_FLOAT_EQ(bot.bot->speed, 2.0f);
    Data::EnemySpeedDebug("0");  // raised while the bot runs
    Frames(1);
    // The string is read again while the bot runs, and level 0 brings back the template speed of 1
    // within one frame.
    EXPECT_FLOAT_EQ(bot.bot->speed, 1.0f);
    Data::EnemySpeedDebug("");
}
