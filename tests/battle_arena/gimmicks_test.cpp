// Arena gimmicks and helpers: pusher phases and pushes, fan turn, falling pieces, grid, sky bands.
#include "ArenaTestKit.h"
#include "battle/AddForceGimmick.h"
#include "battle/GridMap.h"
#include "battle/PillarFan.h"
#include "battle/SkyboxController.h"
#include "battle/StagePartsFall.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include <set>

using arenatest::ArenaTest;

namespace {

class Gimmicks : public ArenaTest {
protected:
    // The timing fields are set before SettingOneAwake is called. The tests then call Tick
    // themselves, so the phases advance by a chosen dt and not by frames.
    AddForceGimmick* Pusher(float cool, float awake, bool hitAndOne) {
        auto* g = engine::GameObject::Create("Pusher")->AddComponent<AddForceGimmick>();
        g->coolTime = cool;
        g->awakingTime = awake;
        g->HitAndOneAwake = hitAndOne;
        g->SettingOneAwake();
        return g;
    }
    // Fraction of `frames` ticks of dt in which the pusher was active.
    static float ActiveShare(AddForceGimmick* g, int frames, float dt) {
        int active = 0;
        for (int i = 0; i < frames; ++i) {
            g->Tick(dt);
            active += !g->cooling;
        }
        return static_cast<float>(active) / static_cast<float>(frames);
    }
};

TEST_F(Gimmicks, PusherAlternatesActiveAndCoolingPhases) {
    AddForceGimmick* g = Pusher(1.0f, 1.0f, false);
    float dt = 0.1f;
    // Both indexes start at -1, meaning not seen yet. If the pusher never cooled, firstCool * dt
    // would be -0.1 and fail the check near 1.0. The 40 ticks cover 4 s, twice what the two phases
    // need.
    int firstCool = -1, backActive = -1;
    for (int i = 0; i < 40 && backActive < 0; ++i) {
        g->Tick(dt);
        if (g->cooling && firstCool < 0) firstCool = i;
        if (!g->cooling && firstCool >= 0) backActive = i;
    }
    // Each phase runs its full time (plus the tick on which it notices it ran out).
    EXPECT_NEAR(firstCool * dt, 1.0f, 0.15f);
    EXPECT_NEAR((backActive - firstCool) * dt, 1.0f, 0.15f);
    // 40 s hold about twenty full rounds, so the tolerance of 0.05 absorbs a round cut off at
    // either end.
    EXPECT_NEAR(ActiveShare(g, 400, dt), 0.5f, 0.05f);
}

TEST_F(Gimmicks, PusherWithoutRestOrWaitingForAHitNeverCools) {
    // 300 ticks last 5 s, ten times the awake time of 0.5 s. An exact comparison works because 300
    // / 300 is exactly 1.
    EXPECT_EQ(ActiveShare(Pusher(0.0f, 0.5f, false), 300, 1.0f / 60.0f), 1.0f);
    EXPECT_EQ(ActiveShare(Pusher(1.0f, 0.5f, true), 300, 1.0f / 60.0f), 1.0f);  // nobody came by
}

TEST_F(Gimmicks, PusherWaitingForAHitCoolsOnceItHasPushed) {
    AddForceGimmick* g = Pusher(1.0f, 0.5f, true);
    // One second is twice the awake time, which shows that elapsed time alone does not end the
    // active phase in this mode.
    for (int i = 0; i < 60; ++i) g->Tick(1.0f / 60.0f);
    EXPECT_FALSE(g->cooling);
    // The tick consumes the flag: it starts the cooling phase and clears oneAwake, so the push is
    // not counted again in the next active phase.
    g->oneAwake = true;  // what a push records
    g->Tick(1.0f / 60.0f);
    EXPECT_TRUE(g->cooling);
    EXPECT_FALSE(g->oneAwake);
}

TEST_F(Gimmicks, PushPointsAwayFromTheZoneOrAtItsTargetWithTheScaledStrength) {
    AddForceGimmick* g = Pusher(1.0f, 1.0f, false);
    // The offset from the zone to the body is 3 along x, but it is normalised first, so distance
    // does not change the strength. With pow at 1.5 the result of 15 implies a PowForNormlize of
    // 10.
    g->transform().setPosition({2, 0, 0});
    g->pow = 1.5f;
    glm::vec3 away = g->PushFor({5, 0, 0});
    EXPECT_NEAR(away.x, 15.0f, 1e-4f);  // unit direction x PowForNormlize x pow
    EXPECT_NEAR(glm::length(away), 15.0f, 1e-4f);

    // With a target, the direction runs from the body to the target. The new object is at the
    // origin, so a body at x = 5 is pulled towards -x with the same strength of 15.
    engine::GameObject* centre = engine::GameObject::Create("Centre");
    g->target = centre;
    glm::vec3 in = g->PushFor({5, 0, 0});
    EXPECT_NEAR(in.x, -15.0f, 1e-4f);

    g->target = nullptr;
    // Body and zone share one position here. Normalising a vector of length zero would divide by
    // zero, so this case has to return a zero push.
    EXPECT_EQ(g->PushFor({2, 0, 0}), glm::vec3(0.0f));  // on the centre: no direction, no NaN
    g->cooling = true;
    EXPECT_EQ(g->PushFor({5, 0, 0}), glm::vec3(0.0f));
}

TEST_F(Gimmicks, ForceModesMapOneToOne) {
    using T = AddForceGimmick::ForceModeType;
    EXPECT_EQ(AddForceGimmick::ToForceMode(T::Acceleration), engine::ForceMode::Acceleration);
    EXPECT_EQ(AddForceGimmick::ToForceMode(T::Force), engine::ForceMode::Force);
    EXPECT_EQ(AddForceGimmick::ToForceMode(T::Impulse), engine::ForceMode::Impulse);
    EXPECT_EQ(AddForceGimmick::ToForceMode(T::VelocityChange), engine::ForceMode::VelocityChange);
}

// The angle is direction x 360 x elapsed / timeToSpin, less the whole turns. For -1, 2.5 and 2
// that is -450 degrees, which wraps to -90. A turn time of 0 has to be caught before the division.
TEST_F(Gimmicks, FanTurnsOncePerTurnTimeInItsSense) {
    struct Case {
        float direction, elapsed, timeToSpin, degrees;
    };
    const Case cases[] = {
        {-1, 0.5f, 2, -90}, {1, 0.5f, 2, 90}, {-1, 2.5f, 2, -90},  // wraps after a whole turn
        {2, 0.5f, 2, 180},                                         // the multiplier speeds it up
        {-1, 1.0f, 0, 0},                                          // no turn time: stands still
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PillarFan::AngleAt(c.direction, c.elapsed, c.timeToSpin), c.degrees, 1e-3f)
            << c.direction << " " << c.elapsed << " " << c.timeToSpin;
}

TEST_F(Gimmicks, FallingPieceDropsWhenTouchedAndReturnsToRest) {
    engine::GameObject* tile = engine::GameObject::Create("Tile");
    // The resting place is not at height 0, so the drop must be measured from where the piece was
    // placed and the return must lead back to exactly that position.
    tile->transform().setLocalPosition({1, -0.3f, 2});
    auto* piece = tile->AddComponent<StagePartsFall>();
    Frames(5);
    EXPECT_EQ(tile->transform().localPosition(), glm::vec3(1, -0.3f, 2));
    piece->touch = true;  // what a collision sets
    // Half a second after the touch the piece is more than 0.3 below its rest. After 90 further
    // frames, two seconds in all, the fall is over and touch is false, ready for another
    // collision.
    Frames(30);
    EXPECT_LT(tile->transform().localPosition().y, -0.3f - 0.3f);
    EXPECT_TRUE(piece->touch);
    Frames(90);
    EXPECT_FALSE(piece->touch);  // the clip switched it off at its end
    EXPECT_EQ(tile->transform().localPosition(), glm::vec3(1, -0.3f, 2));
}

TEST_F(Gimmicks, GridHandsOutEveryPointOnceThenReusesAny) {
    // Nothing but the hierarchy links the points to the map: they are GridPoint components on
    // children of the grid, and they are in place before GridMap is added.
    engine::GameObject* grid = engine::GameObject::Create("GridMapChests");
    for (int i = 0; i < 3; ++i)
        engine::GameObject::Create("P" + std::to_string(i), &grid->transform())->AddComponent<GridPoint>();
    auto* map = grid->AddComponent<GridMap>();
    EXPECT_EQ(GridMap::instance, map);
    std::set<GridPoint*> seen;
    for (int i = 0; i < 3; ++i) {
        auto [point, reused] = map->getRandomPos();
        ASSERT_NE(point, nullptr);
        EXPECT_FALSE(reused);
        seen.insert(point);
    }
    EXPECT_EQ(seen.size(), 3u);
    // With all three points handed out, the fourth request repeats one of them and says so in the
    // second value. The index list stays at three entries and does not grow with reuse.
    auto [point, reused] = map->getRandomPos();
    EXPECT_TRUE(reused);
    EXPECT_TRUE(seen.count(point));
    EXPECT_EQ(map->rndIndexes.size(), 3u);
}

// Callers have to check the returned point for null, since an empty grid reports one error and
// carries on.
TEST_F(Gimmicks, AnEmptyGridGivesNoPointAndSaysSo) {
    auto* map = engine::GameObject::Create("EmptyGrid")->AddComponent<GridMap>();
    EXPECT_EQ(map->getRandomPos().first, nullptr);
    EXPECT_EQ(Events("error").size(), 1u);
}

TEST_F(Gimmicks, SkyBandsSplitTheLadderEvenlyAndWrapForTheInfiniteLeague) {
    // The width of a band is maxLevel / count in whole numbers, here 28 / 4 = 7, so levels 0 to 6
    // use sky 0 and level 7 starts sky 1. Level 35 wraps to 7 and gives sky 1 again. With 3 / 4
    // the width is 0, which cannot be divided by, so there is no index.
    struct Case {
        int level, maxLevel, count;
        std::optional<int> index;
    };
    const Case cases[] = {
        {0, 28, 4, 0}, {6, 28, 4, 0}, {7, 28, 4, 1}, {27, 28, 4, 3},
        {28, 28, 4, 0}, {35, 28, 4, 1},                // past the ladder: round again
        {5, 28, 0, std::nullopt},                      // no skies at all
        {1, 3, 4, std::nullopt},                       // fewer leagues than skies: no band width
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkyboxController::SkyIndex(c.level, c.maxLevel, c.count), c.index) << c.level << "/" << c.maxLevel << "/" << c.count;
}

TEST_F(Gimmicks, SkyControllerKeepsTheDefaultSkyWhenNoBandFits) {
    auto keep = engine::Material::Create("Sky");
    engine::RenderSettings::skybox = keep;
    // Two leagues for four skies leave a band width of 0, so no sky is picked and the material set
    // beforehand has to survive.
    Quorvane::Config::maxLevel = 2;
    auto* sky = arena::CreateSky()->GetComponent<SkyboxController>();
    ASSERT_EQ(sky->skyboxs.size(), 4u);
    Frames(1);
    EXPECT_EQ(engine::RenderSettings::skybox, keep);

    // Now each band is 7 leagues wide and level 9 falls into the second one, 9 / 7 = 1. A new
    // controller is created after the values change, and its first frame applies the sky.
    Quorvane::Config::maxLevel = 28;
    Data::CurrentLevel(9);
    arena::CreateSky();
    Frames(1);
    EXPECT_EQ(engine::RenderSettings::skybox->name, "SkyDusk");
}

}  // namespace

namespace {

class PusherOnTable : public arenatest::ArenaTest {
protected:
    // A top as the game builds one: a tagged root body with a "Body" collider and a wing piece.
    static engine::Rigidbody* Top(const char* tag, glm::vec3 at) {
        engine::GameObject* root = engine::GameObject::Create(tag);
        root->tag = tag;
        root->transform().setPosition(at);
        engine::GameObject* body = engine::GameObject::Create("Body", &root->transform());
        body->tag = "Body";
        body->AddComponent<engine::SphereCollider>(glm::vec3(0.0f), 0.3f);
        engine::GameObject* wing = engine::GameObject::Create("Wing", &root->transform());
        wing->tag = "Wing";
        wing->transform().setLocalPosition({0.4f, 0, 0});
        wing->AddComponent<engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(0.3f, 0.05f, 0.1f));
        auto* rb = root->AddComponent<engine::Rigidbody>();
        rb->setUseGravity(false);
        return rb;
    }
};

TEST_F(PusherOnTable, AnActiveZoneShovesTopsAwayAndLeavesOtherBodiesAlone) {
    // Physics is installed first because this test relies on real trigger contacts during the
    // frames, unlike the tests above that call Tick and PushFor directly.
    engine::Physics::Install();
    engine::GameObject* zone = engine::GameObject::Create("Zone");
    zone->AddComponent<engine::CylinderCollider>(glm::vec3(0, 0.5f, 0), 1.5f, 1.0f)->setIsTrigger(true);
    auto* pusher = zone->AddComponent<AddForceGimmick>();
    // Ten seconds of active time far outlast the ten frames below, so the pusher cannot slip into
    // cooling during the test.
    pusher->awakingTime = 10.0f;
    engine::Rigidbody* bot = Top("Bot", {0.6f, 0.3f, 0.0f});
    // The crate lies inside the same zone, mirrored to the other side, but has no top's tag. With
    // gravity off, its speed must stay exactly zero.
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->transform().setPosition({-0.6f, 0.3f, 0.0f});
    crate->AddComponent<engine::SphereCollider>(glm::vec3(0.0f), 0.3f);
    auto* crateBody = crate->AddComponent<engine::Rigidbody>();
    crateBody->setUseGravity(false);
    Frames(10);
    // The bot sits on the +x side of the centre, so it must move along +x. It has no offset along
    // z, so any speed there would mean a wrong direction.
    EXPECT_GT(bot->velocity().x, 0.5f);
    EXPECT_NEAR(bot->velocity().z, 0.0f, 1e-3f);
    EXPECT_EQ(crateBody->velocity(), glm::vec3(0.0f));
}

}  // namespace
