// The player's top under real touches: drags steer, other fingers and the Ready freeze are harmless, the autoplay finger steers.
#include "tops/AutoplayFinger.h"
#include "tops/DrawPanelServices.h"
#include "TopsFixture.h"
#include "platform/core/Screen.h"
#include <glm/geometric.hpp>
#include <cmath>
#include <optional>

using engine::Input;
using engine::TouchPhase;

class SteerTest : public TopsTest {
protected:
    TopParts player, bot;
    void Spawn() {
        player = MakeTop("Player", {0, 0, 0});
        bot = MakeTop("Bot", {0, 0, 4});
        bot.spinner->insideTable = false;  // keeps the bot from chasing
        Frames(1);
    }
    static void Finger(int id, TouchPhase phase, glm::vec2 pos) { Input::InjectPointer(id, phase, pos); }
};

TEST_F(SteerTest, AnUpwardDragPushesTheTopForward) {
    Spawn();
    player.player->speed = 10.0f;
    Finger(0, TouchPhase::Began, {540, 600});
    Frames(1);
    ASSERT_TRUE(player.player->pressed);
    for (int i = 1; i <= 10; ++i) {
        Finger(0, TouchPhase::Moved, {540, 600.0f + 20.0f * i});
        Frames(1);
    }
    EXPECT_GT(player.body->velocity().z, 0.5f);
    EXPECT_NEAR(player.body->velocity().x, 0.0f, 1e-3f);
    Finger(0, TouchPhase::Ended, {540, 800});
    Frames(2);
    EXPECT_FALSE(player.player->pressed);
}

TEST_F(SteerTest, ASecondFingerNeverTakesOverTheDrag) {
    Spawn();
    player.player->speed = 10.0f;
    Finger(0, TouchPhase::Began, {540, 600});
    Frames(1);
    Finger(1, TouchPhase::Began, {100, 1700});
    Frames(1);
    Finger(1, TouchPhase::Moved, {900, 100});  // a wild second finger
    Finger(0, TouchPhase::Moved, {540, 600});
    Frames(3);
    EXPECT_NEAR(glm::length(player.body->velocity()), 0.0f, 1e-3f);
    Finger(1, TouchPhase::Ended, {900, 100});
    Frames(2);
    EXPECT_TRUE(player.player->pressed) << "lifting the other finger keeps the drag";
    Finger(0, TouchPhase::Ended, {540, 600});
    Frames(2);
    EXPECT_FALSE(player.player->pressed);
}

TEST_F(SteerTest, TouchesDuringTheFrozenOpeningAreHarmless) {
    Spawn();
    player.body->setConstraints(engine::RigidbodyConstraints::FreezePosition);
    const glm::vec3 start = player.root->transform().position();
    for (int id = 0; id < 3; ++id) Finger(id, TouchPhase::Began, {200.0f + 300 * id, 500});
    Frames(1);
    for (int i = 0; i < 20; ++i) {
        for (int id = 0; id < 3; ++id) Finger(id, TouchPhase::Moved, {200.0f + 300 * id + 15 * i, 500.0f + 25 * i});
        Frames(1);
    }
    const glm::vec3 p = player.root->transform().position();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.z));
    EXPECT_NEAR(glm::length(p - start), 0.0f, 1e-3f);
}

TEST_F(SteerTest, DrawingPanelTouchesDoNotSteer) {
    Spawn();
    struct LowerPanel : DrawingPanelArea {
        bool IsScreenPointInArea(glm::vec2 p) const override { return p.y < 400.0f; }
    } panel;
    engine::Services::Bind<DrawingPanelArea>(&panel);
    Finger(0, TouchPhase::Began, {540, 200});
    Frames(1);
    EXPECT_FALSE(player.player->pressed);
    engine::Services::Unbind<DrawingPanelArea>(&panel);
}

// The autoplay plays through the touch input: its finger moves the top at the near bot before any contact,
// and lifts once the battle is decided.
class AutoplayTest : public SteerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AutoplayTest, FingerDragsTheTopAtTheNearestBotBeforeAnyContactAndStopsWithTheBattle) {
    Spawn();
    bot.spinner->insideTable = true;
    bot.bot->SetTarget(nullptr, true);  // the bot stands still: any motion is the player's
    TopParts far = MakeTop("Bot", {-9, 0, 0});
    far.bot->SetTarget(nullptr, true);
    auto* finger = player.root->AddComponent<AutoplayFinger>();
    finger->profile = autoplay::FindProfile(GetParam());
    ASSERT_NE(finger->profile, nullptr);
    player.player->speed = 8.0f;
    bool pressed = false;
    // Until just before the top reaches the bot (4 away, both radius 0.5): no contact can have happened.
    for (int frames = 0; frames < 300 && player.body->position().z < 2.5f; ++frames) {
        Frames(1);
        pressed = pressed || player.player->pressed;
    }
    EXPECT_TRUE(pressed) << "the steering saw a finger";
    EXPECT_GT(player.body->position().z, 2.5f) << "the top went for the near bot at +z";
    EXPECT_EQ(bot.hit->lastTimeAttack, 0.0f) << "before any contact";

    host.ended = true;  // decided: the finger lifts and nothing steers any more
    Frames(5);
    EXPECT_FALSE(player.player->pressed);
    player.body->setVelocity(glm::vec3(0.0f));
    Frames(60);
    EXPECT_NEAR(glm::length(player.body->velocity()), 0.0f, 1e-3f);
}

// A bot already below the table's surface is beaten: a player going for it would follow it off the table
// (endless runs ended so). One still up, even past the edge, is left to the player to finish.
TEST_P(AutoplayTest, FingerLeavesAFallingBotButFinishesOneStillUp) {
    struct Case {
        glm::vec3 bot;
        bool goesForIt;
    };
    const Case cases[] = {
        {{0, 0, 3}, true},      // on the table
        {{0, 0, 5.6f}, true},   // resting past the edge of a table of radius 5
        {{0, -0.5f, 3}, false}, // below the surface: falling
        {{0, -0.5f, 5.6f}, false},
    };
    host.tableRadius = 5.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bot.y) + ", " + std::to_string(c.bot.z));
        TopParts me = MakeTop("Player", {0, 0, 0});
        TopParts them = MakeTop("Bot", c.bot);
        them.spinner->insideTable = false;  // it does not chase
        auto* finger = me.root->AddComponent<AutoplayFinger>();
        finger->profile = autoplay::FindProfile(GetParam());
        me.player->speed = 8.0f;
        bool pressed = false;
        for (int frames = 0; frames < 90; ++frames) {
            Frames(1);
            pressed = pressed || me.player->pressed;
        }
        EXPECT_EQ(pressed, c.goesForIt);
        engine::GameObject::Destroy(me.root);
        engine::GameObject::Destroy(them.root);
        host.bots.clear();
        Frames(2);
    }
}

// A player steers the top it has: with the upgrades bought one at a time, the same wanted change of velocity
// takes a shorter swipe on a faster top (its drag gain as the SPEED levels set it), and the top then runs as
// fast as the player meant, not faster. Calibrated on a top without upgrades, the swipe would carry it off.
TEST_P(AutoplayTest, FingerSwipesShorterOnAnUpgradedTopForTheSameVelocityChange) {
    struct Case {
        const char* what;
        float gain;  // PlayerMovement's speed as the upgrades set it; the template's is 8
    };
    const Case cases[] = {{"no upgrade", 8.0f}, {"SPEED 3", 11.0f}, {"SPEED 6", 14.0f}};
    // The same wanted change on every top (the player keeps its pace): no over-steer.
    autoplay::Profile profile = *autoplay::FindProfile(GetParam());
    profile.overSteerChance = 0.0f;
    float travel[3] = {}, speed[3] = {};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].what);
        TopParts me = MakeTop("Player", {0, 0, 0});
        TopParts them = MakeTop("Bot", {0, 0, 4});
        them.spinner->insideTable = false;  // it stands still
        auto* finger = me.root->AddComponent<AutoplayFinger>();
        finger->profile = &profile;
        me.player->speed = cases[i].gain;
        std::optional<glm::vec2> began, lifted;
        for (int frames = 0; frames < 120 && !lifted; ++frames) {
            Frames(1);
            for (int t = 0; t < Input::touchCount(); ++t) {
                const engine::Touch touch = Input::GetTouch(t);
                if (touch.fingerId != AutoplayFinger::kFingerId) continue;
                if (touch.phase == TouchPhase::Began) began = touch.position;
                if (touch.phase == TouchPhase::Ended) lifted = touch.position;
            }
        }
        ASSERT_TRUE(began && lifted) << "one whole swipe";
        travel[i] = glm::distance(*began, *lifted);
        speed[i] = glm::length(me.body->velocity());
        EXPECT_GT(me.body->velocity().z, 0.0f) << "at the bot";
        engine::GameObject::Destroy(me.root);
        engine::GameObject::Destroy(them.root);
        host.bots.clear();
        Frames(2);
    }
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_LT(travel[i], travel[i - 1]) << "a faster top needs a shorter swipe";
        EXPECT_NEAR(travel[i] * cases[i].gain, travel[0] * cases[0].gain, 0.02f * travel[0] * cases[0].gain)
            << "in proportion to the gain";
        EXPECT_NEAR(speed[i], speed[0], 0.1f * speed[0]) << "and the top runs at the pace the player meant";
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, AutoplayTest, ::testing::Values("novice", "skilled"));
