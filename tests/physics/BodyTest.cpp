// Rigid body dynamics: force and torque modes, drag, constraints, the spin limit, explosions, teleports.
#include "PhysicsTestKit.h"
#include <cmath>

namespace qvtest {
namespace {

// Drives single rigid bodies through exact fixed steps and compares the resulting velocity, spin
// or pose with values worked out by hand. Forces and torques are queued on a body first and read
// back after Step, so the order of apply, step, check matters throughout. Table-driven tests build
// a new body per case and remove it at the end of the loop, so cases at the same spot cannot
// collide. FloatingBox supplies bodies free of gravity and angular drag where the sums must come
// out exact, while Ball and Floor serve the tests that need weight and contact.
struct ModeCase {
    ForceMode mode;
    float expected;  // velocity change after one 0.02 s step, for 4 N-ish on 2 kg (or 0.5 about y on I = 1/3)
};

// With 4 on a 2 kg box and a 0.02 s step, Force gives 4 / 2 * 0.02 = 0.04, Acceleration ignores
// mass and gives 0.08, Impulse ignores time and gives 2, and VelocityChange ignores both and gives
// 4.
TEST_F(PhysicsTest, ForceModesChangeVelocityLikeTheirDefinitions) {
    const float dt = Time::fixedDeltaTime;
    const ModeCase cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * dt},
        {ForceMode::Acceleration, 4.0f * dt},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* rb = FloatingBox({0, 0, 0}, glm::vec3(1.0f), 2.0f);
        rb->AddForce({4, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
        // A force lasts one step only.
        Step();
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
        GameObject::DestroyImmediate(&rb->gameObject());
    }
}

TEST_F(PhysicsTest, TorqueModesChangeAngularVelocityLikeTheirDefinitions) {
    const float dt = Time::fixedDeltaTime;
    // A box turns about y with m / 12 * (x² + z²), here 2 / 12 * (1 + 1) = 1/3. The four modes
    // therefore expect 0.03, 0.01, 1.5 and 0.5 rad/s.
    const float inertia = 2.0f / 12.0f * 2.0f;  // unit cube of 2 kg
    const ModeCase cases[] = {
        {ForceMode::Force, 0.5f / inertia * dt},
        {ForceMode::Acceleration, 0.5f * dt},
        {ForceMode::Impulse, 0.5f / inertia},
        {ForceMode::VelocityChange, 0.5f},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* rb = FloatingBox({0, 0, 0}, glm::vec3(1.0f), 2.0f);
        EXPECT_NEAR(rb->inertiaTensor().y, inertia, 1e-4f);
        rb->AddTorque({0, 0.5f, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb->angularVelocity().y, c.expected, 1e-4f);
        // Torque about y must not leak into the other two axes.
        EXPECT_NEAR(glm::length(glm::vec2(rb->angularVelocity().x, rb->angularVelocity().z)), 0.0f, 1e-5f);
        GameObject::DestroyImmediate(&rb->gameObject());
    }
}

TEST_F(PhysicsTest, RelativeForceAndForceAtPositionFollowTheBody) {
    Rigidbody* rb = FloatingBox({0, 0, 0});
    rb->transform().setRotation(Transform::Euler({0, 90, 0}));  // local +z is world +x
    rb->AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-4f);

    // Off-centre push: moves the body and spins it.
    Rigidbody* other = FloatingBox({5, 0, 0});
    // The point lies on the box's +x face, half a unit from its centre. On 1 kg the impulse gives
    // speed 1 however far off centre it acts; the lever arm only adds spin.
    other->AddForceAtPosition({0, 0, 1}, {5.5f, 0, 0}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(other->velocity().z, 1.0f, 1e-4f);
    EXPECT_LT(other->angularVelocity().y, -0.1f);  // r x F = (0.5,0,0) x (0,0,1) = (0,-0.5,0)
}

TEST_F(PhysicsTest, DragScalesVelocityOncePerStep) {
    Rigidbody* rb = FloatingBox({0, 0, 0});
    rb->setDrag(2.0f);
    rb->setAngularDrag(3.0f);
    rb->setVelocity({10, 0, 0});
    rb->setAngularVelocity({0, 5, 0});
    Step();
    // Drag takes drag * dt off the velocity: 10 * (1 - 0.04) = 9.6, and for the spin 5 * (1 -
    // 0.06) = 4.7.
    EXPECT_NEAR(rb->velocity().x, 10.0f * (1 - 2.0f * 0.02f), 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().y, 5.0f * (1 - 3.0f * 0.02f), 1e-3f);
    // Huge drag stops the body rather than reversing it.
    rb->setDrag(1000.0f);
    // Unclamped, the factor would be 1 - 1000 * 0.02 = -19 and the body would shoot backwards.
    Step();
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f);
}

TEST_F(PhysicsTest, AngularVelocityIsClampedToTheMaximum) {
    Rigidbody* rb = FloatingBox({0, 0, 0});
    // The default is read from a bare Rigidbody because FloatingBox has already raised its own
    // limit to 1000.
    EXPECT_FLOAT_EQ(Rigidbody().maxAngularVelocity(), 7.0f);
    rb->setMaxAngularVelocity(7.0f);
    rb->setAngularVelocity({0, 50, 0});
    // Read before any step, so the setter itself has to clamp. The torque below tests the other
    // route, where the excess arises inside the step.
    EXPECT_NEAR(rb->angularVelocity().y, 7.0f, 1e-4f);
    rb->AddTorque({0, 100, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_LE(glm::length(rb->angularVelocity()), 7.0f + 1e-3f);
}

TEST_F(PhysicsTest, FastSpinTurnsTheTransformByTheFullAngle) {
    // Above ~39 rad/s one Bullet step per fixed step would under-rotate; substeps must keep up.
    Rigidbody* rb = FloatingBox({0, 0, 0});
    rb->setMaxAngularVelocity(100.0f);
    rb->setAngularVelocity({0, 60, 0});
    Step();
    glm::quat q = rb->transform().rotation();
    // A turn by a about +y is stored as w = cos(a/2), y = sin(a/2), so atan2 yields half the
    // angle. The expected 1.2 rad is well short of a half turn, so the result is unambiguous.
    float angle = 2.0f * std::atan2(q.y, q.w);  // rotation about +y
    EXPECT_NEAR(angle, 60.0f * 0.02f, 0.02f);
    EXPECT_NEAR(rb->angularVelocity().y, 60.0f, 0.1f);
}

TEST_F(PhysicsTest, FrozenAxesHoldUnderForcesAndVelocities) {
    Rigidbody* rb = Ball({0, 3, 0});
    rb->setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->AddForce({0, 50, 0}, ForceMode::Impulse);
    rb->AddForce({2, 0, 0}, ForceMode::VelocityChange);
    rb->AddTorque({1, 1, 1}, ForceMode::Impulse);
    rb->setVelocity(rb->velocity() + glm::vec3(0, 3, 0));
    // Half a second passes. The free x axis covers 2 * 25 * 0.02 = 1.0, while gravity, the upward
    // impulse and the upward velocity must leave y at 3.
    Step(25);  // gravity pulls all along
    EXPECT_FLOAT_EQ(rb->transform().position().y, 3.0f);
    EXPECT_NEAR(rb->transform().position().x, 2.0f * 25 * 0.02f, 1e-3f);
    EXPECT_EQ(rb->angularVelocity(), glm::vec3(0.0f));
    EXPECT_EQ(rb->transform().rotation(), glm::quat(1, 0, 0, 0));
}

// The hammer's path is 0.4 off the target's centre line, still within its half width of 0.5, so
// the hit carries a turning moment. It needs about 19 of the 40 steps to cover the 2.25 units to
// the target.
TEST_F(PhysicsTest, FrozenAxesHoldThroughAnOffCentreCollision) {
    // The same off-centre hit with and without constraints: free, the target turns and drifts sideways.
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        Rigidbody* hammer = Ball({-3, 0, 0.4f}, 0.25f);
        hammer->setUseGravity(false);
        Rigidbody* target = FloatingBox({0, 0, 0});
        if (frozen) target->setConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
        hammer->setVelocity({6, 0, 0});
        Step(40);
        // Without this, the frozen checks would also pass if the hammer had missed.
        EXPECT_GT(target->transform().position().x, 0.5f);  // it was hit either way
        float turned = glm::length(target->angularVelocity());
        if (frozen) {
            EXPECT_FLOAT_EQ(target->transform().position().z, 0.0f);
            EXPECT_EQ(target->transform().rotation(), glm::quat(1, 0, 0, 0));
            EXPECT_EQ(turned, 0.0f);
        } else {
            // The free run is the control: it proves that this hit does turn an unconstrained box.
            EXPECT_GT(turned, 0.1f);
        }
        Engine::Reset();
    }
}

// One body placed around a blast at the origin. The push fades linearly with distance, 100 * (1 -
// d / 5), and is divided by the mass of 2: 40 at distance 1, 20 at 3, 10 at 4. Distance runs to
// the body's centre; measured to the near face of the 0.2 box, the first case would give 41.
struct BlastCase {
    glm::vec3 bodyPos;
    float upwards;
    float expectedSpeed;  // force 100 impulse, radius 5, mass 2
};

TEST_F(PhysicsTest, ExplosionPushesAwayAndFadesWithDistance) {
    const BlastCase cases[] = {
        {{1, 0, 0}, 0.0f, 100.0f * (1 - 1 / 5.0f) / 2.0f},
        {{3, 0, 0}, 0.0f, 100.0f * (1 - 3 / 5.0f) / 2.0f},
        {{0, 0, -4}, 0.0f, 100.0f * (1 - 4 / 5.0f) / 2.0f},
        {{6, 0, 0}, 0.0f, 0.0f},  // outside the radius
    };
    for (const BlastCase& c : cases) {
        SCOPED_TRACE(c.bodyPos.x + c.bodyPos.z);
        Rigidbody* rb = FloatingBox(c.bodyPos, glm::vec3(0.2f), 2.0f);
        rb->AddExplosionForce(100.0f, {0, 0, 0}, 5.0f, c.upwards, ForceMode::Impulse);
        Step();
        EXPECT_NEAR(glm::length(rb->velocity()), c.expectedSpeed, 1e-3f);
        if (c.expectedSpeed > 0) {
            // Almost all of the speed must point straight away from the blast. The case out of
            // range is skipped, as a body at rest has no direction.
            EXPECT_GT(glm::dot(rb->velocity(), glm::normalize(c.bodyPos)), 0.99f * c.expectedSpeed);
        }
        GameObject::DestroyImmediate(&rb->gameObject());
    }
    // The upwards modifier lowers the centre, so a body level with it is also thrown up.
    Rigidbody* rb = FloatingBox({2, 0, 0}, glm::vec3(0.2f), 2.0f);
    rb->AddExplosionForce(100.0f, {0, 0, 0}, 5.0f, 1.0f, ForceMode::Impulse);
    Step();
    EXPECT_GT(rb->velocity().y, 1.0f);
    EXPECT_GT(rb->velocity().x, 1.0f);
}

TEST_F(PhysicsTest, MovedTransformTeleportsAndKinematicBodyPushes) {
    Rigidbody* rb = FloatingBox({0, 0, 0});
    rb->setVelocity({1, 0, 0});
    Step();
    rb->transform().setPosition({10, 5, 0});
    Step();
    // One step at speed 1 continues from the new place, giving 10.02.
    EXPECT_NEAR(rb->transform().position().x, 10.0f + 0.02f, 1e-3f);
    EXPECT_NEAR(rb->transform().position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);  // a teleport keeps the velocity

    Rigidbody* pusher = FloatingBox({-2, 5, 0});
    pusher->setIsKinematic(true);
    Rigidbody* pushed = FloatingBox({0, 5, 0});
    for (int i = 1; i <= 50; ++i) {
        // The target advances 0.05 per step, and a new one is set before each step. The unit boxes
        // touch once the pusher reaches x = -1, at step 20, and the rest of the travel shoves the
        // other box ahead.
        pusher->MovePosition({-2 + 0.05f * i, 5, 0});
        Step();
    }
    // A kinematic body arrives exactly at its target, whatever it pushes on the way.
    EXPECT_FLOAT_EQ(pusher->transform().position().x, -2 + 0.05f * 50);
    EXPECT_GT(pushed->transform().position().x, 0.4f);
}

TEST_F(PhysicsTest, RestingBodyNeverFallsAsleep) {
    Floor();
    Rigidbody* rb = Ball({0, 0.5f, 0});
    Step(300);  // well past Bullet's own deactivation time
    EXPECT_FALSE(rb->IsSleeping());
    rb->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_GT(rb->velocity().x, 1.0f);

    rb->Sleep();
    glm::vec3 at = rb->transform().position();
    Step(10);
    // Compared exactly: the ball was rolling when put to sleep, and neither that speed nor gravity
    // may move it.
    EXPECT_EQ(rb->transform().position(), at);
    rb->WakeUp();
    rb->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_GT(rb->transform().position().x, at.x);
}

// The 0.2 chip has 0.9 to fall before it rests with its centre at 0.1, about 21 steps at normal
// gravity. That is why it is still awake after 10 steps. The plain box differs only in not asking
// to settle.
TEST_F(PhysicsTest, ASettlingBodySleepsOnceAtRestAndWakesWhenHit) {
    Floor();
    auto box = [](glm::vec3 pos) {
        GameObject* g = GameObject::Create("Chip");
        g->transform().setPosition(pos);
        g->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(0.2f));
        return g->AddComponent<Rigidbody>();
    };
    Rigidbody* chip = box({0, 1.0f, 0});
    chip->setSleepWhenSettled(true);
    Rigidbody* plain = box({3, 1.0f, 0});
    Step(10);
    EXPECT_FALSE(chip->IsSleeping()) << "still falling";
    Step(100);
    EXPECT_TRUE(chip->IsSleeping());
    EXPECT_FALSE(plain->IsSleeping()) << "only bodies that ask for it settle";
    EXPECT_NEAR(chip->transform().position().y, 0.1f, 0.02f) << "asleep where it came to rest";

    // A ball rolled into the sleeping chip wakes it and pushes it along.
    Rigidbody* ball = Ball({-2, 0.3f, 0}, 0.3f, 5.0f);
    ball->AddForce({6, 0, 0}, ForceMode::VelocityChange);
    Step(40);
    EXPECT_GT(chip->transform().position().x, 0.2f);
    // Four more seconds let the chip come to rest a second time, so the setting has to survive
    // being woken.
    Step(200);
    EXPECT_TRUE(chip->IsSleeping()) << "and it settles again";
}

}  // namespace
}  // namespace qvtest
