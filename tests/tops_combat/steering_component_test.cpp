// The player's top under real touches: drags steer, other fingers and the Ready freeze are harmless, autoplay chases.
#include "common/RunSettings.h"
#include "tops/DrawPanelServices.h"
#include "TopsFixture.h"
#include "platform/core/Screen.h"
#include <glm/geometric.hpp>
#include <cmath>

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

TEST_F(SteerTest, AutoplayChasesTheNearestBotAndStopsWithTheBattle) {
    Spawn();
    bot.spinner->insideTable = true;
    bot.bot->SetTarget(nullptr, true);  // the bot stands still
    TopParts far = MakeTop("Bot", {-9, 0, 0});
    far.bot->SetTarget(nullptr, true);
    RunSettings::autoplay = true;
    Frames(20);
    const glm::vec3 v = player.body->velocity();
    EXPECT_GT(v.z, 0.5f) << "toward the near bot at +z";
    EXPECT_LT(std::fabs(v.x), 0.1f);

    player.player->speed = 0.0f;  // decided: no more steering
    player.body->setVelocity(glm::vec3(0.0f));
    Frames(10);
    const glm::vec3 stopped = player.body->velocity();
    EXPECT_FALSE(std::isnan(stopped.x));
    EXPECT_NEAR(glm::length(stopped), 0.0f, 1e-3f);
}
