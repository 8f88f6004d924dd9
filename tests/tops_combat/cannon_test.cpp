// Cannons and bullets: no shot before the fight, the ring's switches, a bullet's life and its push, the capture settings.
#include "TopsFixture.h"
#include "common/CaptureConfig.h"
#include "platform/core/ObjectPool.h"
#include "tops/Bullet.h"
#include "tops/Cannon.h"
#include "tops/CannonTemplates.h"
#include "tops/WingController.h"

namespace {

// Drives the cannon ring and its bullets frame by frame, and reads the pool's counts and the
// bodies' velocities to see the outcome. SetUp switches cannons on and registers their templates
// but leaves the fight unstarted, so an activated ring stays silent until a test sets
// host.started. Ring gives an activated holder that fires by itself; Shot gives one bullet with
// known numbers and needs no ring. The last two tests run no frames: they check the interval and
// the capture settings as plain calls.
class Cannons : public TopsTest {
protected:
    void SetUp() override {
        TopsTest::SetUp();
        std::string error;
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs with the
        // cannons off.
        ASSERT_TRUE(CaptureConfig::Set("IsSetupCannon", "true", error)) << error;
        CannonTemplates::EnsureRegistered();
        host.started = false;
    }
    // Counts only bullets out of the pool; one that has gone back is parked and drops out of the
    // number.
    static size_t Flying() { return engine::ObjectPool::SpawnedCount(CannonTemplates::kBullet); }
    CannonHolder* Ring(glm::vec3 at = {0, 0.5f, 0}) {
        engine::GameObject* g = engine::Instantiate(CannonTemplates::kHolder, at, glm::quat(1, 0, 0, 0));
        auto* h = g->GetComponent<CannonHolder>();
        h->ActivateCannons();
        return h;
    }
    BaseBullet* Shot(glm::vec3 at, glm::vec3 dir) {
        engine::GameObject* g = engine::ObjectPool::Spawn(CannonTemplates::kBullet, at, glm::quat(1, 0, 0, 0));
        auto* b = g->GetComponent<BaseBullet>();
        // The numbers are a push of 10, a speed of 8 units a second and a life of 2 s; the
        // distances and times in the tests below follow from them.
        b->Init(dir, 10.0f, 8.0f, 2.0f);
        return b;
    }
};

TEST_F(Cannons, NoShotBeforeTheFightThenEachCannonFiresAtItsInterval) {
    CannonHolder* ring = Ring();
    ASSERT_EQ(ring->cannons.size(), static_cast<size_t>(CannonTemplates::kCannons));
    // 120 frames are 2 s, several firing intervals, so a ring that merely delayed its first shot
    // would be caught.
    Frames(120);
    EXPECT_EQ(Flying(), 0u);
    host.started = true;
    Frames(1);
    EXPECT_EQ(Flying(), static_cast<size_t>(CannonTemplates::kCannons));
    Frames(23);  // 0.4 s of the default capture interval: not yet
    EXPECT_EQ(Flying(), static_cast<size_t>(CannonTemplates::kCannons));
    // The second volley has to fall between 23 and 25 frames after the first one, about 0.38 to
    // 0.42 s.
    Frames(2);
    EXPECT_EQ(Flying(), static_cast<size_t>(2 * CannonTemplates::kCannons));
}

TEST_F(Cannons, ADeactivatedRingStopsFiring) {
    CannonHolder* ring = Ring();
    host.started = true;
    Frames(1);
    ring->DeactivateCannons();
    const size_t before = Flying();
    // At about 0.4 s an interval, a ring still firing would let go some five more volleys in these
    // 2 s.
    Frames(120);
    EXPECT_LE(Flying(), before);  // only the ones in flight, dying on their clock
    EXPECT_FALSE(ring->activated);
}

TEST_F(Cannons, ABulletFliesStraightAndGoesBackToThePoolAfterTwoSeconds) {
    BaseBullet* b = Shot({0, 0.5f, 0}, {0, 0, 1});
    // One second at speed 8 puts the bullet at z = 8; the 0.3 of tolerance is a little over two
    // frames of flight.
    Frames(60);
    EXPECT_NEAR(b->transform().position().z, 8.0f, 0.3f);
    EXPECT_TRUE(engine::ObjectPool::IsSpawned(&b->gameObject()));
    // 122 frames in total, just past the 2 s life. The bullet is parked rather than destroyed, so
    // b can still be asked about afterwards.
    Frames(62);
    EXPECT_FALSE(engine::ObjectPool::IsSpawned(&b->gameObject()));
    EXPECT_EQ(engine::ObjectPool::ParkedCount(CannonTemplates::kBullet), 1u);
}

TEST_F(Cannons, TheFirstBotTouchedIsPushedAwayAndTheBulletDies) {
    TopParts bot = MakeTop("Bot", {0, 0.5f, 2.0f});
    // The player stands just behind the bullet's start, so a push given to anything near the shot
    // would show in its velocity.
    TopParts player = MakeTop("Player", {0, 0.5f, -0.6f});
    BaseBullet* b = Shot({0, 0.5f, 0}, {0, 0, 1});
    // Half a second would carry the bullet 4 units, well past the bot at z = 2.
    Frames(30);
    EXPECT_FALSE(engine::ObjectPool::IsSpawned(&b->gameObject()));
    EXPECT_GT(bot.body->velocity().z, 3.0f);
    EXPECT_LT(glm::length(player.body->velocity()), 0.1f);  // a push would be about 10
}

TEST_F(Cannons, ThePlayerAndTheArenaStopNoBullet) {
    TopParts player = MakeTop("Player", {0, 0.5f, 1.0f});
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->transform().setPosition({0, 0.5f, 2.0f});
    wall->AddComponent<engine::BoxCollider>();
    BaseBullet* b = Shot({0, 0.5f, 0}, {0, 0, 1});
    // In 45 frames the bullet covers about 6 units. A z above 4 proves it went through both the
    // player at 1 and the wall at 2, and did not merely fail to reach them.
    Frames(45);
    EXPECT_TRUE(engine::ObjectPool::IsSpawned(&b->gameObject()));
    EXPECT_GT(b->transform().position().z, 4.0f);
    EXPECT_LT(glm::length(player.body->velocity()), 0.1f);
}

TEST_F(Cannons, PushRunsFromTheBulletToTheBot) {
    // The offset (3, 0, 4) has length 5, so its direction is (0.6, 0, 0.8), and times 10 that is
    // (6, 0, 8).
    const glm::vec3 p = BaseBullet::PushOf({0, 0, 0}, {3, 0, 4}, 10.0f);
    EXPECT_NEAR(p.x, 6.0f, 1e-5f);
    EXPECT_NEAR(p.z, 8.0f, 1e-5f);
    // Equal positions have no direction, and normalising a zero offset would give NaN, so the push
    // must be exactly zero.
    EXPECT_EQ(BaseBullet::PushOf({1, 1, 1}, {1, 1, 1}, 10.0f), glm::vec3(0.0f));
}

TEST_F(Cannons, IntervalComesFromTheCaptureSettingElseFromTheFrame) {
    const int ms = 250;
    EXPECT_FLOAT_EQ(Cannon::Interval(1.0f, 1.0f / 60.0f, &ms), 0.25f);
    // Without a setting the result is 0.0025 s, shorter than the 1/60 s frame passed in.
    EXPECT_FLOAT_EQ(Cannon::Interval(1.0f, 1.0f / 60.0f, nullptr), 0.0025f);
}

TEST_F(Cannons, CaptureSettingsTakeWhatARecordingCanUseAndRefuseTheRest) {
    struct Case {
        const char* key;
        const char* value;
        bool ok;
    };
    // The order matters, because the cases write to the same settings: a refused value follows an
    // accepted one for the same key, and the checks after the loop show that the accepted one
    // survived. "nan" needs its own refusal since number parsers commonly accept it, and "#12345G"
    // has the right length but a bad last digit.
    const Case cases[] = {{"FiringInterval", "150", true},  {"FiringInterval", "0", false}, {"FiringInterval", "x", false},
                          {"BulletForce", "25.5", true},    {"BulletForce", "-1", false},   {"BulletSpeed", "nan", false},
                          {"BulletColor", "#10FF20", true}, {"BulletColor", "red", false},  {"BulletColor", "#12345G", false},
                          {"IsSetupCannon", "false", true}, {"IsSetupCannon", "maybe", false}, {"Cannons", "1", false}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(CaptureConfig::Set(c.key, c.value, error), c.ok) << c.key << "=" << c.value;
        // The error text is filled exactly when the value is refused.
        EXPECT_EQ(error.empty(), c.ok) << c.key << "=" << c.value << ": " << error;
    }
    const CaptureConfig& now = *CaptureConfig::Current();
    EXPECT_EQ(now.FiringInterval, 150);
    EXPECT_FLOAT_EQ(now.BulletForce, 25.5f);
    // The green byte FF is 255 of 255, hence 1.0.
    EXPECT_FLOAT_EQ(now.BulletColor.g, 1.0f);
    EXPECT_FALSE(now.IsSetupCannon);
    EXPECT_FALSE(CaptureConfig::Cannons());
}

}  // namespace
