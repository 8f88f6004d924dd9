// Collisions and hits: rate limits while grinding, the live-battle gate, knock-back and unsticking.
#include "tops/BladeFeature.h"
#include "TopsFixture.h"
#include "platform/physics/Collision.h"
#include <glm/geometric.hpp>
#include <cmath>


// Checks how a top reacts to contact: the push, the effect, the special bar and the freeing of
// stuck wings. Most tests call the player's Hit callbacks directly with a contact built by
// ContactWith and a clock set by At, so timing is exact; one test lets the physics bring the two
// tops together. Fight has to come first, since it creates the player and bot that the rest read.
// Results are read mainly from the time stamps Hit keeps, from body velocities and from the wings'
// trigger flags.
class HitTest : public TopsTest {
protected:
    TopParts player, bot;

    // The tops stand 6 apart, too far to touch in the one frame run here, so the Hit stamps are
    // still at 0 when a test begins.
    void Fight(int wingCount = 3) {
        player = MakeTop("Player", {-3, 0, 0}, wingCount);
        bot = MakeTop("Bot", {3, 0, 0}, wingCount);
        Frames(1);
    }
    // What the player's Hit receives when it touches the bot's collider c at physics time t.
    engine::Collision ContactWith(engine::Collider* c) const {
        engine::Collision col;
        col.gameObject = bot.root;
        col.collider = c;
        col.rigidbody = bot.body;
        col.transform = &bot.root->transform();
        engine::ContactPoint p;
        p.point = {0, 0, 0};
        p.otherCollider = c;
        col.contacts.push_back(p);
        return col;
    }
    // Sets both clocks without running a frame, so a callback called next sees exactly this time.
    static void At(double t) {
        engine::Time::fixedTime = t;
        engine::Time::time = t;
    }
};

TEST_F(HitTest, GrindingIsRateLimitedPerReaction) {
    Fight();
    std::vector<double> pushes, wingCounts, barGains;
    // Takes the place of the special bar and notes when each gain arrives; one gain is a thirtieth
    // of the bar.
    struct Bar : SpecialBladeFeature {
        std::vector<double>* gains = nullptr;
        void AddSpecialBar(float amount) override {
            gains->push_back(engine::Time::time);
            EXPECT_FLOAT_EQ(amount, 1.0f / 30.0f);
        }
        void SpecialBladeStarted() override {}
    } bar;
    bar.gains = &barGains;
    engine::Services::Bind<SpecialBladeFeature>(&bar);
    Hit& h = *player.hit;
    const engine::Collision onBody = ContactWith(bot.bodyCollider);
    const engine::Collision onWing = ContactWith(bot.wings[0]);
    for (int step = 1; step <= 100; ++step) {  // 2 s of contact, alternating body and wing
        // Hit reports no result, so a reaction is recognised by its stamp changing across the
        // call.
        const float lastPush = h.lastTimeAttack, lastWing = h.lastTimeAttackWing;
        At(10.0 + step * 0.02);
        h.OnCollisionStay(step % 2 ? onBody : onWing);
        if (h.lastTimeAttack != lastPush) pushes.push_back(h.lastTimeAttack);
        if (h.lastTimeAttackWing != lastWing) wingCounts.push_back(h.lastTimeAttackWing);
    }
    auto minGap = [](const std::vector<double>& t) {
        // With fewer than two times the gap stays at 1e9 and would pass unnoticed, which is why
        // each gap check has a count check beside it.
        double g = 1e9;
        for (size_t i = 1; i < t.size(); ++i) g = std::min(g, t[i] - t[i - 1]);
        return g;
    };
    // The steps run from 10.02 to 12.00. With pushes at least 0.5 s apart a fifth could come at
    // 12.02 at the earliest, so four fit.
    EXPECT_EQ(pushes.size(), 4u);
    // The stamps are floats near 10, so the gaps carry a small rounding error that the 1e-4
    // absorbs.
    EXPECT_GT(minGap(pushes), 0.5 - 1e-4);
    EXPECT_GE(wingCounts.size(), 10u);
    EXPECT_GT(minGap(wingCounts), 0.1 - 1e-4);
    // On the 0.02 s grid a 0.35 s limit becomes 0.36 s: 10.02, 10.38, 10.74, 11.10, 11.46 and
    // 11.82 make six gains.
    EXPECT_EQ(barGains.size(), 6u);
    EXPECT_GE(minGap(barGains), 0.35 - 1e-4);
}

TEST_F(HitTest, BeforeTheFightOnlyTriggerContactsPush) {
    // Has to be set before Fight, which already runs a frame.
    host.started = false;
    Fight();
    Hit& h = *player.hit;
    At(10.0);
    h.OnCollisionEnter(ContactWith(bot.bodyCollider));
    EXPECT_FLOAT_EQ(h.lastTimeAttack, 0.0f) << "no push through the collision path";
    EXPECT_FLOAT_EQ(h.lastTimeHit, 0.0f) << "no effect and no sound";
    h.OnTriggerEnter(*bot.bodyCollider);
    EXPECT_FLOAT_EQ(h.lastTimeAttack, 10.0f) << "trigger contacts push whether the battle is live or not";
}

TEST_F(HitTest, PushGoesAwayFromTheHitterWithThePartsForce) {
    Fight();
    // Upgrades scale body and wing pushes but never the blade's.
    player.hit->forceAttackToBody = 4.0f;
    player.hit->forceAttackToWing = 2.0f;
    player.hit->forceAttackToBlade = 0.5f;
    // The blade hangs under the bot's root, so its hit moves the bot's body, while its own tag
    // selects the blade's force.
    engine::GameObject* blade = engine::GameObject::Create("Blade", &bot.root->transform());
    blade->tag = "Blade";
    auto* bladeCollider = blade->AddComponent<engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(0.1f));
    bot.spinner->insideTable = false;  // no chasing to blur the measured push
    struct Case { engine::Collider* c; float force; } cases[] = {
        {bot.bodyCollider, 4.0f}, {bot.wings[0], 2.0f}, {bladeCollider, 0.5f}};
    for (const auto& c : cases) {
        // Each case starts from rest, so the velocity read below comes from one push alone.
        bot.body->setVelocity(glm::vec3(0.0f));
        Frames(1);
        // A second more on the clock clears the 0.5 s push limit; otherwise the second and third
        // cases would be swallowed by it.
        At(engine::Time::fixedTime + 1.0);
        player.hit->OnTriggerEnter(*c.c);
        Frames(1);
        const glm::vec3 v = bot.body->velocity();
        EXPECT_GT(v.x, 0.0f) << "the bot sits at +x of the player";
        // The force acts as an impulse, so the speed gained is force over mass.
        EXPECT_NEAR(glm::length(v), c.force / bot.body->mass(), 0.05f * c.force);
    }
}

TEST_F(HitTest, AKnockedTopMovesAwayFromTheHitter) {
    Fight(0);
    player.body->setVelocity({8.0f, 0.0f, 0.0f});
    // Stops at the first touch, so the frames after the loop measure the knock-back; one second at
    // about 8 units a second is enough to cross the gap.
    for (int i = 0; i < 60 && player.hit->lastTimeAttack == 0.0f; ++i) Frames(1);
    ASSERT_GT(player.hit->lastTimeAttack, 0.0f) << "the tops never touched";
    Frames(5);
    EXPECT_GT(bot.body->velocity().x, 0.5f);
    EXPECT_GT(bot.root->transform().position().x, 3.0f);
}

TEST_F(HitTest, StoppedPlayerHitsSoftlyWithoutNaN) {
    Fight();
    player.player->speed = 0.0f;  // the battle was decided
    At(20.0);
    player.hit->OnCollisionEnter(ContactWith(bot.bodyCollider));
    EXPECT_EQ(player.hit->LastHitEffect(), player.hit->hitEffect) << "no strong effect, and no NaN ratio";
    // The stamp shows the hit was still handled, only with the soft effect.
    EXPECT_FLOAT_EQ(player.hit->lastTimeHit, 20.0f);
}

TEST_F(HitTest, PressingTogetherFreesTheWingsForHalfASecond) {
    Fight();
    Hit& h = *player.hit;
    const engine::Collision c = ContactWith(bot.bodyCollider);
    // 26 steps are enough to free the wings, while the 20 in the next test are not.
    for (int i = 0; i < 26; ++i) h.OnCollisionStay(c);  // 0.52 s of physics steps
    for (engine::Collider* w : player.wings) EXPECT_TRUE(w->isTrigger());
    EXPECT_LT(h.timeCollision, 0.05f) << "the pressing time starts again after unsticking";
    // 40 frames are about 0.67 s, past the half second for which the wings stay triggers.
    Frames(40);
    for (engine::Collider* w : player.wings) EXPECT_FALSE(w->isTrigger());
    EXPECT_FALSE(player.bodyCollider->isTrigger()) << "only wing pieces pass through";
}

TEST_F(HitTest, SeparationResetsThePressingTime) {
    Fight();
    Hit& h = *player.hit;
    const engine::Collision c = ContactWith(bot.bodyCollider);
    for (int i = 0; i < 20; ++i) h.OnCollisionStay(c);
    // Without the reset the two runs would add up to 0.8 s of pressing, more than the 0.52 s that
    // frees the wings above.
    h.OnCollisionExit(c);
    for (int i = 0; i < 20; ++i) h.OnCollisionStay(c);
    for (engine::Collider* w : player.wings) EXPECT_FALSE(w->isTrigger());
}
