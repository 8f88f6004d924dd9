// The battle camera: rig placement, opening flight timing, follow box, look-at flight; the menu zoom.
#include "battle/BattleFlow.h"
#include "platform/core/Services.h"
#include "ArenaTestKit.h"
#include "battle/CameraMovement.h"
#include "battle/InGameController.h"
#include "battle/MapController.h"
#include "battle/UICameraController.h"
#include "platform/render/Camera.h"

using arenatest::ArenaTest;

namespace {

// Plays the part of the battle itself: bound as the BattleFlow service, it tells the camera which
// arena is up, how long the ready time is and where the player's top is. The camera answers
// through ShowFight, which records how often and at what game time the fight began.
class BattleCamera : public ArenaTest, public BattleFlow {
protected:
    MapController* Stage() const override { return stage; }
    int ReadyMs() const override { return ready; }
    void ShowFight() override {
        ++fights;
        fightAt = engine::Time::time;
    }
    engine::Transform* PlayerTop() const override { return &player->transform(); }
    void TimeUp() override {}
    bool isEnded() const override { return false; }

    void SetUp() override {
        ArenaTest::SetUp();
        // Reset by hand because one test calls SetUp again on the same object, and the member
        // initialisers run at construction alone.
        fights = 0;
        fightAt = -1.0;
        stage = nullptr;
        ready = 3000;
        // Created while there is no arena yet, so tests start with a waiting camera.
        camera = CameraMovement::CreateBattleCamera();
        player = engine::GameObject::Create("PlayerTop");
        player->tag = "Player";
        engine::Services::Bind<BattleFlow>(this);
    }
    // Builds the arena now; the camera notices it on its next frame.
    void Arena(const std::string& name) {
        stage = MapController::LoadMap(name, 0);
        // A failure here returns from this helper, not from the test that called it.
        ASSERT_NE(stage, nullptr);
    }
    // Runs until the opening flight hands over to the fight; returns the flight's game-time length.
    double Fly() {
        Frames(1);  // the camera sees the arena and starts its flight
        double start = engine::Time::time;
        EXPECT_TRUE(RunUntil([this] { return fights > 0; }, 10.0));
        return fightAt - start;
    }

    CameraMovement* camera = nullptr;
    engine::GameObject* player = nullptr;
    MapController* stage = nullptr;
    int ready = 3000;
    int fights = 0;
    double fightAt = -1.0;
};

TEST_F(BattleCamera, WaitsForTheArenaThenPlacesItsRigAtTheArenasCorrection) {
    // Without an arena, frames pass and neither the phase nor the fight count may change.
    Frames(3);
    EXPECT_EQ(camera->Phase(), "waiting");
    EXPECT_EQ(fights, 0);
    Arena("Stage8");
    Frames(1);
    EXPECT_EQ(camera->ParentObj->position(), stage->CameraPositionCorrection());
    EXPECT_EQ(camera->Phase(), "opening");
}

TEST_F(BattleCamera, TheReadyTimeSetsTheVisibleFlightAndNeverRewindsPastItsStart) {
    struct Case {
        int readyMs;
        double seconds;
    };
    // Below one second keeps the default; above the whole flight plays the whole flight.
    const Case cases[] = {{999, 3.0}, {1000, 1.0}, {2500, 2.5}, {4000, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readyMs);
        // Gives each case a new engine and camera. GoogleTest itself tears down the last one.
        TearDown();
        SetUp();
        ready = c.readyMs;
        Arena("Stage1");
        double length = Fly();
        // The tolerance is two frames, as the start and the handover are both seen on frame
        // boundaries.
        EXPECT_NEAR(length, c.seconds, 2.0 / 60.0);
        EXPECT_EQ(fights, 1);
        EXPECT_EQ(camera->Phase(), "following");
    }
}

TEST_F(BattleCamera, TheFlightEndsWhereTheCameraWasPlacedAndLooksAtTheFocus) {
    // Taken before the arena exists, so this is the place the camera was created at, and the
    // flight has to end there.
    glm::vec3 rest = camera->transform().localPosition();
    Arena("Stage1");
    Frames(1);
    EXPECT_GT(glm::length(camera->transform().localPosition() - rest), 1.0f);  // it starts away
    Fly();
    EXPECT_LT(glm::length(camera->transform().localPosition() - rest), 1e-3f);
    glm::vec3 toFocus = glm::normalize(camera->focus->position() - camera->transform().position());
    // For unit vectors a dot product above 0.999 means less than about 2.6 degrees apart.
    EXPECT_GT(glm::dot(toFocus, camera->transform().forward()), 0.999f);
}

TEST_F(BattleCamera, TheFollowBoxSitsAboveThePanelAndMovesOnlyForATopOutsideIt) {
    Arena("Stage1");
    Fly();
    EXPECT_LT(camera->min_x, camera->max_x);
    EXPECT_LT(camera->min_z, camera->max_z);
    EXPECT_NEAR(camera->vpMin_y, 0.15f, 1e-6f);  // no panel claims the screen in battle: the bottom strip + 0.1

    glm::vec3 rest = camera->transform().localPosition();
    // A top exactly on the edge counts as inside, so the camera must not creep.
    player->transform().setPosition({camera->max_x, 0.5f, camera->max_z});  // exactly on the edges
    Frames(30);
    EXPECT_LT(glm::length(camera->transform().localPosition() - rest), 1e-4f);

    player->transform().setPosition({camera->max_x + 2.0f, 0.5f, 0.0f});
    Frames(120);
    // The camera moves by the overshoot, 2 units, and does not centre on the top. Two seconds are
    // enough to catch up, and z stays put because the top is within the box on that axis.
    EXPECT_NEAR(camera->transform().localPosition().x, rest.x + 2.0f, 1e-3f);
    EXPECT_NEAR(camera->transform().localPosition().z, rest.z, 1e-3f);
}

TEST_F(BattleCamera, FollowSpeedLimitsHowFastTheCameraCatchesUp) {
    Arena("Stage1");
    Fly();
    glm::vec3 rest = camera->transform().localPosition();
    // At 1 unit per second, 60 frames allow 1 unit of travel. The top is 5 units outside the box,
    // so the speed and not the distance decides the result.
    camera->speed = 1.0f;
    player->transform().setPosition({camera->max_x + 5.0f, 0.5f, 0.0f});
    Frames(60);
    EXPECT_NEAR(camera->transform().localPosition().x - rest.x, 1.0f, 0.05f);
}

TEST_F(BattleCamera, WithoutAFollowMethodOnlyTheLookAtMovesIt) {
    Arena("Stage1");
    Fly();
    // Stands for no follow method; the camera must hold its position exactly, even with the player
    // far away.
    camera->moveType = -1;
    glm::vec3 rest = camera->transform().position();
    player->transform().setPosition({30.0f, 0.5f, 30.0f});
    Frames(60);
    EXPECT_EQ(camera->transform().position(), rest);
    EXPECT_EQ(camera->Phase(), "still");

    engine::GameObject* bot = engine::GameObject::Create("Bot");
    bot->transform().setPosition({1.0f, 0.5f, 3.0f});
    // The look-at works independently of moveType, so the camera leaves its place although
    // following is off.
    camera->lookAtObject(&bot->transform(), [] {});
    Frames(5);
    EXPECT_NE(camera->transform().position(), rest);
}

TEST_F(BattleCamera, TheLookAtFlightReportsArrivalOnceAndThenStaysPut) {
    Arena("Stage1");
    Fly();
    engine::GameObject* bot = engine::GameObject::Create("Bot");
    bot->transform().setPosition({2.0f, 0.5f, 3.0f});
    int arrivals = 0;
    camera->lookAtObject(&bot->transform(), [&] { ++arrivals; });
    EXPECT_EQ(camera->Phase(), "looking");
    ASSERT_TRUE(RunUntil([&] { return arrivals > 0; }, 10.0));
    EXPECT_TRUE(camera->isFinishedLooking);
    EXPECT_LE(glm::length(bot->transform().position() - camera->transform().position()), CameraMovement::kArriveDistance);
    EXPECT_EQ(camera->GetComponent<engine::Camera>()->fieldOfView, CameraMovement::kLookFov);

    glm::vec3 there = camera->transform().position();
    // Once arrived, the camera must neither return to following nor call back again, so a second
    // of frames has to leave the position exactly equal.
    player->transform().setPosition({20.0f, 0.5f, 0.0f});  // following would chase this
    Frames(60);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(camera->transform().position(), there);
    EXPECT_EQ(camera->Phase(), "arrived");
}

TEST_F(BattleCamera, ADestroyedTargetStopsTheCameraInsteadOfBeingRead) {
    Arena("Stage1");
    Fly();
    engine::GameObject* survivor = engine::GameObject::Create("Bot");
    survivor->transform().setPosition({camera->max_x + 3.0f, 0.5f, 0.0f});
    // Follows another object than the player, so that it can be destroyed while the camera is
    // using it.
    camera->target = &survivor->transform();
    Frames(2);
    engine::GameObject::Destroy(survivor);
    Frames(2);
    // The camera itself has to drop the pointer; nothing in the test clears it. It then stays
    // where it is and does not turn to another target.
    EXPECT_EQ(camera->target, nullptr);
    glm::vec3 there = camera->transform().position();
    Frames(10);
    EXPECT_EQ(camera->transform().position(), there);

    engine::GameObject* bot = engine::GameObject::Create("Bot");
    // Placed far off so that the flight is still under way when the bot is destroyed two frames
    // later.
    bot->transform().setPosition({0.0f, 0.5f, 40.0f});
    bool arrived = false;
    camera->lookAtObject(&bot->transform(), [&] { arrived = true; });
    Frames(2);
    engine::GameObject::Destroy(bot);
    Frames(5);
    // Losing the target is not an arrival, so code waiting for the callback must not be told that
    // it was.
    EXPECT_FALSE(arrived);
    EXPECT_EQ(camera->targetLooking, nullptr);
}

TEST_F(BattleCamera, TheTunableFieldOfViewIsAppliedEveryFrameOnceTheArenaIsKnown) {
    std::string error;
    ASSERT_TRUE(Quorvane::DataConfig::SetLocalFromText("Quorvane_FOV", "58", error)) << error;
    auto* cam = camera->GetComponent<engine::Camera>();
    // A value other than the tuned 58, to show when the camera starts to overwrite it: not while
    // waiting, but once the arena is known.
    cam->fieldOfView = 40.0f;
    Frames(2);
    EXPECT_EQ(cam->fieldOfView, 40.0f);  // no arena yet
    Arena("Stage1");
    Frames(2);
    EXPECT_EQ(cam->fieldOfView, 58.0f);
    EXPECT_EQ(Data::Quorvane_FOV, 58);
}

TEST_F(BattleCamera, OnTheBonusStageTheFightStartsAtOnceWithoutAFlight) {
    // Set before the arena is built, so the flag is in place when the camera first sees the arena.
    Data::IsBonusStageAccepted = true;
    Arena("Stage1");
    Frames(1);
    EXPECT_EQ(fights, 1);
    EXPECT_EQ(camera->target, &player->transform());
}

TEST_F(BattleCamera, DumpShowsPhasePositionAndFieldOfView) {
    Arena("Stage3");
    Frames(1);
    nlohmann::json j = camera->DumpJson();
    EXPECT_EQ(j["phase"], "opening");
    ASSERT_TRUE(j["position"].is_array());
    EXPECT_EQ(j["position"].size(), 3u);
    EXPECT_TRUE(j["fov"].is_number());
}

// Puts an orthographic camera of size 5 at z -10 with a zoom controller set to size 2 at x 1, y 2.
// No battle service is involved.
class MenuZoom : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->transform().setPosition({0, 1, -10});
        cam = go->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5.0f;
        zoom = go->AddComponent<UICameraController>();
        Frames(20);  // past the settling wait
        zoom->zoomAfter = 2.0f;
        zoom->camAfterPos_x = 1.0f;
        zoom->camAfterPos_y = 2.0f;
    }
    engine::Camera* cam = nullptr;
    UICameraController* zoom = nullptr;
};

TEST_F(MenuZoom, ZoomsInHoldsAndZoomsBackOut) {
    zoom->StartZoomIn();
    Frames(40);  // 0.67 s: in, holding
    EXPECT_FLOAT_EQ(cam->orthographicSize, 2.0f);
    EXPECT_NEAR(cam->transform().position().x, 1.0f, 1e-5f);
    // An orthographic zoom moves the camera in x and y and leaves its depth alone.
    EXPECT_EQ(cam->transform().position().z, -10.0f);
    Frames(120);  // past the hold and the way out
    EXPECT_FALSE(zoom->zooming);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f);
}

TEST_F(MenuZoom, PerspectiveCameraZoomsWithItsFieldOfViewAndKeepsItsDepthLine) {
    engine::GameObject* go = engine::GameObject::Create("Menu Camera");
    go->transform().setPosition({0, 6, -8});
    // Replaces the fixture's camera and controller for this test; the first pair stays in the
    // scene but is no longer looked at.
    cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = 50.0f;
    zoom = go->AddComponent<UICameraController>();
    Frames(20);
    zoom->zoomAfter = 40.0f;
    zoom->camAfterPos_x = 0.0f;
    zoom->camAfterPos_y = 4.0f;
    // With a perspective camera the depth target counts too: z goes from -8 to -5 and back, while
    // the field of view goes from 50 to 40 and back.
    zoom->camAfterPos_z = -5.0f;
    zoom->StartZoomIn();
    Frames(40);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_NEAR(cam->transform().position().z, -5.0f, 1e-5f);
    Frames(120);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f);
    EXPECT_NEAR(cam->transform().position().z, -8.0f, 1e-5f);
}

TEST_F(MenuZoom, ASecondZoomDuringTheHoldRestartsTheHold) {
    zoom->StartZoomIn();
    Frames(60);  // 1 s into the 1.5 s hold
    zoom->StartZoomIn();
    // Checked before a frame runs, so the second call itself must refill the remaining time.
    EXPECT_FLOAT_EQ(zoom->remainingTime, zoom->coolTime);
    Frames(60);  // 2 s after the first press: the first hold would have ended
    EXPECT_TRUE(zoom->zooming);
    // The size is still the zoomed 2, so the second call did not zoom further from there.
    EXPECT_FLOAT_EQ(cam->orthographicSize, 2.0f);
}

}  // namespace

TEST_F(BattleCamera, TheLookAtNeverTakesTheCameraBelowTheTable) {
    Arena("Stage1");
    Fly();
    // The limit is measured from the arena's own height and not from zero.
    const float table = stage->transform().position().y;
    // A beaten bot still falling past the rim and on under the decorative ground.
    engine::GameObject* bot = engine::GameObject::Create("Bot");
    bot->transform().setPosition({4.8f, -1.0f, 0.5f});
    bool arrived = false;
    camera->lookAtObject(&bot->transform(), [&] { arrived = true; });
    float lowest = camera->transform().position().y;
    for (int f = 0; f < 240; ++f) {
        glm::vec3 p = bot->transform().position();
        // Sinks 0.1 per frame from -1 and stops at -9.5 after about 85 of the 240 frames, so the
        // camera chases a moving target first and a resting one later.
        bot->transform().setPosition({p.x, std::max(-9.5f, p.y - 0.1f), p.z});
        if (f % 20 == 0) camera->Shake(1.0f);  // shakes do not take it lower either
        Frames(1);
        // Tracked after every frame, because a dip in the middle of the flight would not show at
        // the end.
        lowest = std::min(lowest, camera->transform().position().y);
    }
    EXPECT_TRUE(arrived);
    EXPECT_GE(lowest, table + CameraMovement::kMinHeightAboveTable - 1e-4f);
    glm::vec3 toBot = glm::normalize(bot->transform().position() - camera->transform().position());
    // Looser than in the opening flight test, about 18 degrees.
    EXPECT_GT(glm::dot(toBot, camera->transform().forward()), 0.95f) << "and it still looks at the bot";
}

TEST_F(BattleCamera, LookGoalStopsShortOfTheTargetAndAboveTheTable) {
    struct Case { glm::vec3 target, from; float table; };
    const Case cases[] = {
        {{2, 0.5f, 3}, {0, 11, -10}, 0.0f},    // on the table, seen from the battle's height
        {{4.8f, -9.5f, 0}, {0, 9, -8}, 0.0f},  // deep under the ground
        {{0, 0.5f, 0}, {0, 0.5f, 0}, 0.0f},    // already on it: straight up
        {{1, 2, 1}, {1, -3, 1}, 1.5f},         // from below a raised table
    };
    for (const Case& c : cases) {
        glm::vec3 g = CameraMovement::LookGoal(c.target, c.from, c.table);
        // This also catches the case where start and target coincide: normalising a zero-length
        // direction would give NaN, and a NaN fails the comparison.
        EXPECT_GE(g.y, c.table + CameraMovement::kMinHeightAboveTable - 1e-5f);
        // Closeness is asked for when the target lies above the table and the start is high
        // enough. For a bot at -9.5 the minimum height wins, even if that leaves the goal out of
        // arrival range.
        if (c.target.y > c.table && c.from.y >= c.table + CameraMovement::kMinHeightAboveTable) {
            EXPECT_LE(glm::length(g - c.target), CameraMovement::kArriveDistance);
        }
    }
}

TEST_F(BattleCamera, AShakeWearsOffAndLeavesTheCameraWhereItWas) {
    Arena("Stage1");
    Fly();
    // Turns following off, so that any movement comes from the shake.
    camera->moveType = -1;
    glm::vec3 rest = camera->transform().position();
    camera->Shake(0.3f);
    camera->Shake(0.1f);  // a weaker one does not cut a stronger one short
    // The stronger shake stays in force; the two are neither added up nor replaced by the later
    // one.
    EXPECT_FLOAT_EQ(camera->ShakeStrength(), 0.3f);
    Frames(3);
    float moved = glm::length(camera->transform().position() - rest);
    EXPECT_GT(moved, 0.0f);
    EXPECT_LE(moved, CameraMovement::kMaxShake);
    Frames(60);
    EXPECT_EQ(camera->ShakeStrength(), 0.0f);
    // The offset must be taken back as the shake fades, or repeated shakes would let the camera
    // drift from its place.
    EXPECT_LT(glm::length(camera->transform().position() - rest), 1e-4f);
}

TEST_F(BattleCamera, ABeatenBotBreaksBesideTheRimAboveTheTable) {
    const glm::vec3 centre(0.0f, 0.0f, 0.0f);
    const float radius = 4.5f;
    struct Case { glm::vec3 wentOverAt; };
    // The first lies just past the 4.5 rim, the second far out and deep, the third about 4.24 from
    // the centre and the fourth about 1.41, so points inside the rim are covered too.
    const Case cases[] = {{{4.9f, -1.0f, 0.0f}}, {{0.0f, -9.5f, -12.0f}}, {{-3.0f, -2.0f, 3.0f}}, {{1.0f, -1.5f, 1.0f}}};
    for (const Case& c : cases) {
        glm::vec3 at = InGameController::BreakPoint(c.wentOverAt, centre, radius);
        EXPECT_GT(at.y, centre.y) << "above the surface, so the rim never hides it";
        // The table centre is the origin here, so x and z are already the distance from it.
        EXPECT_LE(glm::length(glm::vec2(at.x, at.z)), radius + InGameController::kBreakOutside + 1e-4f);
        glm::vec2 dir(c.wentOverAt.x, c.wentOverAt.z), got(at.x, at.z);
        // Both directions are normalised, so the points must not lie on the centre axis; none of
        // the cases does.
        EXPECT_GT(glm::dot(glm::normalize(dir), glm::normalize(got)), 0.999f) << "on the side it went over";
    }
}
