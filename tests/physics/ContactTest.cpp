// Contact and trigger reports, collision ignoring, compound bodies that lose pieces, and scene queries.
#include "PhysicsTestKit.h"

namespace qvtest {
namespace {

// Checks what physics tells components and callers: collision and trigger callbacks, pairs told to
// ignore each other, bodies made of several colliders, and rays and overlaps. Scenes are built
// from the fixture's floor and balls, stepped long enough for the contact to happen, and then
// judged by the Recorder logs on one or both sides. Recorders are attached before stepping, since
// they hold only what is delivered to them. Loops over several variants clear the scene at the end
// of each pass.
TEST_F(PhysicsTest, DroppedBallReportsEnterStayExitWithSurfaceContacts) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<Recorder>();
    Rigidbody* ball = Ball({0, 1.5f, 0});
    auto* ballLog = ball->gameObject().AddComponent<Recorder>();
    Step(60);

    ASSERT_EQ(ballLog->Count("enter"), 1);
    // The fall takes roughly 23 of the 60 steps, which leaves over 30 steps of resting contact.
    EXPECT_GT(ballLog->Count("stay"), 10);
    EXPECT_EQ(ballLog->Count("exit"), 0);
    EXPECT_EQ(ballLog->log.front().kind, "enter");
    const Collision& hit = ballLog->First("enter")->collision;
    EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.gameObject, floor);
    // The floor has no Rigidbody, so the report carries null here while the collider and object
    // are still set.
    EXPECT_EQ(hit.rigidbody, nullptr);
    // Falling 1.0 from rest reaches about 4.4 at normal gravity. The report must hold the speed
    // before the impact was resolved, as afterwards it would be near zero.
    EXPECT_GT(hit.relativeVelocity.y, 3.5f);  // the floor's velocity minus the falling ball's
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // away from the floor, towards the ball
        EXPECT_EQ(p.thisCollider, ball->GetComponent<SphereCollider>());
        EXPECT_EQ(p.otherCollider, hit.collider);
    }
    EXPECT_GT(hit.impulse.y, 0.0f);
    // The static side hears the same contact from its own point of view.
    ASSERT_EQ(floorLog->Count("enter"), 1);
    const Collision& seen = floorLog->First("enter")->collision;
    EXPECT_EQ(seen.rigidbody, ball);
    EXPECT_NEAR(seen.contacts.at(0).normal.y, -1.0f, 1e-3f);

    ball->transform().setPosition({0, 5, 0});
    // With gravity off and the speed cleared, the lifted ball stays clear of the floor, so exactly
    // one exit can follow.
    ball->setUseGravity(false);
    ball->setVelocity({0, 0, 0});
    Step(2);
    EXPECT_EQ(ballLog->Count("exit"), 1);
    EXPECT_EQ(floorLog->Count("exit"), 1);
    EXPECT_EQ(ballLog->log.back().kind, "exit");
}

TEST_F(PhysicsTest, TriggerReportsEnterAndExitAndCanTurnSolid) {
    GameObject* zone = GameObject::Create("Zone");
    auto* box = zone->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(2, 2, 2));
    box->setIsTrigger(true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    Rigidbody* ball = Ball({-3, 0, 0}, 0.25f);
    ball->setUseGravity(false);
    auto* ballLog = ball->gameObject().AddComponent<Recorder>();
    // The zone spans x from -1 to 1. At 0.1 per step the ball overlaps it from -1.25 to 1.25,
    // about 25 steps, and ends near x = 3.
    ball->setVelocity({5, 0, 0});
    Step(60);  // six units: through and out

    EXPECT_EQ(ballLog->Count("trigger_enter"), 1);
    EXPECT_EQ(ballLog->Count("trigger_exit"), 1);
    EXPECT_GT(ballLog->Count("trigger_stay"), 5);
    EXPECT_EQ(ballLog->Count("enter"), 0);
    EXPECT_EQ(ballLog->First("trigger_enter")->other, box);
    EXPECT_EQ(zoneLog->Count("trigger_enter"), 1);
    EXPECT_EQ(zoneLog->First("trigger_enter")->other, ball->GetComponent<SphereCollider>());
    EXPECT_NEAR(ball->velocity().x, 5.0f, 1e-3f);  // not slowed

    // Switched while the ball is outside. The way back would end near -3 if the box still let it
    // through; a solid box holds it at about 1.25.
    box->setIsTrigger(false);
    ball->setVelocity({-5, 0, 0});
    Step(60);
    EXPECT_EQ(ballLog->Count("enter"), 1);
    EXPECT_GT(ball->transform().position().x, 1.0f);  // stopped by the now solid box
}

// A trigger meets what touches its surface, not only what reaches its middle: a sphere is its centre grown by
// its radius, and the overlap test has to count that (and every other shape's rounding) in.
TEST_F(PhysicsTest, TriggersMeetShapesAtTheirSurfaceNotTheirCore) {
    // Each trigger reaches 0.8 along x, so the ball's centre goes at 0.8 + 0.25 + gap. For a gap
    // of -0.1 that is 0.95: the surfaces overlap although the ball's centre lies outside the
    // trigger, which is where a test that left out the radius would miss.
    struct Case {
        const char* trigger;
        float gap;  // between the surfaces along x; negative overlaps
        bool meets;
    };
    const Case cases[] = {
        {"sphere", -0.1f, true}, {"sphere", 0.1f, false}, {"capsule", -0.1f, true},
        {"capsule", 0.1f, false}, {"box", -0.05f, true}, {"box", 0.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + " gap " + std::to_string(c.gap));
        GameObject* zone = GameObject::Create("Zone");
        // Set by the branch matching the case's name, so a new kind of trigger in the table needs
        // its own branch before the pointer is used.
        Collider* col = nullptr;
        if (std::string(c.trigger) == "sphere") col = zone->AddComponent<SphereCollider>(glm::vec3(0.0f), 0.8f);
        if (std::string(c.trigger) == "capsule") col = zone->AddComponent<CapsuleCollider>(glm::vec3(0.0f), 0.8f, 3.0f, 1);
        if (std::string(c.trigger) == "box") col = zone->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(1.6f));
        col->setIsTrigger(true);
        Rigidbody* ball = Ball({0.8f + 0.25f + c.gap, 0, 0}, 0.25f);
        ball->setUseGravity(false);
        auto* log = ball->gameObject().AddComponent<Recorder>();
        // Neither object moves, so the outcome rests on the starting gap alone.
        Step(3);
        EXPECT_EQ(log->Count("trigger_enter"), c.meets ? 1 : 0);
        GameObject::DestroyImmediate(&ball->gameObject());
        GameObject::DestroyImmediate(zone);
        Step();
    }
}

// Three separate ways to keep a pair from touching; the same scene must end the same way under
// each.
enum class IgnoreBy { Pair, Layer, BodyDetectsNothing };

TEST_F(PhysicsTest, IgnoredPairPassesThroughSilently) {
    for (IgnoreBy how : {IgnoreBy::Pair, IgnoreBy::Layer, IgnoreBy::BodyDetectsNothing}) {
        SCOPED_TRACE(static_cast<int>(how));
        GameObject* floor = Floor();
        auto* floorLog = floor->AddComponent<Recorder>();
        Rigidbody* ball = Ball({0, 1.0f, 0});
        auto* ballLog = ball->gameObject().AddComponent<Recorder>();
        if (how == IgnoreBy::Pair) {
            Physics::IgnoreCollision(ball->GetComponent<Collider>(), floor->GetComponent<Collider>());
            // Asked with the colliders swapped, because an ignored pair has no order. The layer
            // query below swaps its arguments for the same reason.
            EXPECT_TRUE(Physics::GetIgnoreCollision(floor->GetComponent<Collider>(), ball->GetComponent<Collider>()));
        } else if (how == IgnoreBy::Layer) {
            ball->gameObject().layer = 8;
            Physics::IgnoreLayerCollision(8, 0);
            EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 8));
        } else {
            ball->setDetectCollisions(false);
        }
        Step(50);
        // One second of free fall is about 4.9, which takes the ball from 1 to nearly -4, far
        // below where the floor would have held it.
        EXPECT_LT(ball->transform().position().y, -2.0f);
        EXPECT_TRUE(ballLog->log.empty());
        EXPECT_TRUE(floorLog->log.empty());
        // Run after each variant so that the layer rule does not carry over into the next pass or
        // a later test.
        Physics::IgnoreLayerCollision(8, 0, false);
        Engine::Reset();
    }
}

// A body on the root object with one solid child piece sticking out along +x.
struct Compound {
    // Handles to the parts of one compound body. They do not own anything: once the piece is
    // destroyed, piece and pieceCollider must not be used.
    Rigidbody* body;
    BoxCollider* core;
    GameObject* piece;
    SphereCollider* pieceCollider;
    Recorder* log;
};

// The core reaches x = 0.5 and the piece covers 1.0 to 1.5, so a wall on the +x side meets the
// piece first. The piece is added after the Rigidbody and so has to join a body that already
// exists. The recorder sits on the root and hears contacts of both colliders.
Compound MakeCompound(const glm::vec3& pos) {
    GameObject* root = GameObject::Create("Top");
    root->transform().setPosition(pos);
    auto* core = root->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(1.0f));
    Rigidbody* rb = root->AddComponent<Rigidbody>();
    rb->setAngularDrag(0.0f);
    GameObject* piece = GameObject::Create("Piece", &root->transform());
    piece->transform().setLocalPosition({1.25f, 0, 0});
    auto* pc = piece->AddComponent<SphereCollider>(glm::vec3(0.0f), 0.25f);
    return {rb, core, piece, pc, root->AddComponent<Recorder>()};
}

TEST_F(PhysicsTest, CompoundReportsWhichChildColliderWasHit) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().setPosition({3, 0, 0});
    wall->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(1, 5, 5));
    Compound top = MakeCompound({0, 0, 0});
    auto* pieceLog = top.piece->AddComponent<Recorder>();
    top.body->setUseGravity(false);
    // Keeps the piece pointing at the wall; the body could otherwise swing round and touch with
    // its core.
    top.body->setConstraints(RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(top.pieceCollider->attachedRigidbody(), top.body);
    top.body->setVelocity({2, 0, 0});
    Step(60);

    ASSERT_GE(top.log->Count("enter"), 1);
    const Collision& c = top.log->First("enter")->collision;
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_EQ(c.contacts[0].thisCollider, top.pieceCollider);
    EXPECT_EQ(c.collider, wall->GetComponent<BoxCollider>());
    // The piece's own object hears it too; the core never touched the wall.
    EXPECT_EQ(pieceLog->Count("enter"), 1);
    for (auto& e : top.log->log)
        for (auto& p : e.collision.contacts) EXPECT_NE(p.thisCollider, top.core);
    // The wall's face is at 2.5 and the piece's tip 1.5 ahead of the body, so it stops near 1.0.
    // Unhindered it would have travelled 2.4.
    EXPECT_LT(top.body->transform().position().x, 1.3f);
}

// Ways a piece can drop out of its body at run time. Each must update shape, mass centre and
// contacts alike.
enum class Removal { Destroy, Deactivate, Disable, Reparent };

TEST_F(PhysicsTest, PieceRemovedAtRunTimeLeavesTheBody) {
    for (Removal how : {Removal::Destroy, Removal::Deactivate, Removal::Disable, Removal::Reparent}) {
        SCOPED_TRACE(static_cast<int>(how));
        Floor();
        // The piece hangs below the core, so the body rests on the piece alone.
        Compound top = MakeCompound({0, 1.5f, 0});
        // The piece now spans 1.0 to 0.5 below the body's origin, which holds the body at y = 1.0.
        // Without it, the core rests at 0.5.
        top.piece->transform().setLocalPosition({0, -0.75f, 0});
        top.body->setConstraints(RigidbodyConstraints::FreezeRotation);
        const glm::vec3 comBefore = top.body->centerOfMass();
        // The piece must count towards the mass centre, or its return to zero later would prove
        // nothing.
        EXPECT_LT(comBefore.y, 0.0f);
        Step(50);
        float restingOnPiece = top.body->transform().position().y;
        EXPECT_NEAR(restingOnPiece, 1.0f, 0.05f);
        ASSERT_EQ(top.log->Count("enter"), 1);
        EXPECT_EQ(top.log->First("enter")->collision.contacts.at(0).thisCollider, top.pieceCollider);
        // From here the log holds only what follows the removal, so the counts below start at
        // zero.
        top.log->log.clear();

        switch (how) {
            case Removal::Destroy: GameObject::Destroy(top.piece); break;
            case Removal::Deactivate: top.piece->SetActive(false); break;
            case Removal::Disable: top.pieceCollider->setEnabled(false); break;
            case Removal::Reparent:
                top.piece->transform().SetParent(nullptr);
                // Resting height for a radius of 0.25, and far enough from the body that it cannot
                // land on the piece.
                top.piece->transform().setPosition({5, 0.25f, 0});  // knocked aside
                break;
        }
        Step(50);
        EXPECT_NEAR(top.body->transform().position().y, 0.5f, 0.05f);  // now on its core
        EXPECT_NEAR(top.body->centerOfMass().y, 0.0f, 1e-4f);
        // Contact lost by removing the touching collider is not reported as an exit. The core
        // landing afterwards counts as a fresh enter.
        EXPECT_EQ(top.log->Count("exit"), 0);
        ASSERT_EQ(top.log->Count("enter"), 1);
        EXPECT_EQ(top.log->First("enter")->collision.contacts.at(0).thisCollider, top.core);
        if (how == Removal::Reparent) {
            EXPECT_EQ(top.pieceCollider->attachedRigidbody(), nullptr);  // a static collider where it broke off
            EXPECT_NEAR(top.pieceCollider->bounds().center.x, 5.0f, 1e-3f);
        }
        Engine::Reset();
    }
}

TEST_F(PhysicsTest, CompoundChildTurnedTriggerStopsBlockingButStillReports) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().setPosition({3, 0, 0});
    wall->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(1, 5, 5));
    Compound top = MakeCompound({0, 0, 0});
    top.body->setUseGravity(false);
    top.body->setConstraints(RigidbodyConstraints::FreezeRotation);
    top.pieceCollider->setIsTrigger(true);
    top.body->setVelocity({2, 0, 0});
    Step(60);
    EXPECT_GE(top.log->Count("trigger_enter"), 1);
    EXPECT_EQ(top.log->First("trigger_enter")->other, wall->GetComponent<BoxCollider>());
    // The core stops at the wall; the piece slid into it.
    EXPECT_NEAR(top.body->transform().position().x, 2.0f, 0.05f);
}

// No step is run here, so queries have to see objects as soon as they are created and moved.
TEST_F(PhysicsTest, RaycastAndOverlapFindCollidersByLayer) {
    GameObject* floor = Floor();
    Rigidbody* ball = Ball({2, 3, 0});
    ball->setUseGravity(false);
    ball->gameObject().layer = 5;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, &hit));
    EXPECT_EQ(hit.collider, floor->GetComponent<Collider>());
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // This ray ends at y = 5, short of the floor.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 5.0f, &hit));

    ASSERT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, 100.0f, &hit));
    EXPECT_EQ(hit.rigidbody, ball);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    // The mask leaves out only layer 5, so the ray passes through the ball and reaches the floor
    // below it.
    ASSERT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, 100.0f, &hit, ~(1 << 5)));
    EXPECT_EQ(hit.collider, floor->GetComponent<Collider>());

    // The query sphere spans y from 1.7 to 2.7: it reaches the ball, whose lowest point is 2.5,
    // but not the floor.
    auto near = Physics::OverlapSphere({2, 2.2f, 0}, 0.5f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], ball->GetComponent<Collider>());
    // Mask 1 selects layer 0 alone, which rules out the ball.
    EXPECT_EQ(Physics::OverlapSphere({2, 2.2f, 0}, 0.5f, 1).size(), 0u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);  // the floor
}

// Destroys the other object from inside the callback, while the same contact may still be waiting
// to be delivered to that object.
struct Breaker : Component {
    int hits = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++hits;
        GameObject::DestroyImmediate(c.gameObject);
    }
};
struct CountingReceiver : Component {
    // Static, so the count outlives the component that is destroyed. It also outlives a test and
    // has to be zeroed before use.
    static inline int calls = 0;
    void OnCollisionEnter(const Collision&) override { ++calls; }
    void OnCollisionStay(const Collision&) override { ++calls; }
    void OnCollisionExit(const Collision&) override { ++calls; }
};

TEST_F(PhysicsTest, CallbackMayDestroyTheOtherBodyOnTheSpot) {
    GameObject* floor = Floor();  // created first, so it hears the contact first
    auto* breaker = floor->AddComponent<Breaker>();
    CountingReceiver::calls = 0;
    Ball({0, 1.0f, 0})->gameObject().AddComponent<CountingReceiver>();
    Step(60);
    EXPECT_EQ(breaker->hits, 1);
    EXPECT_EQ(GameObject::Find("Ball"), nullptr);
    EXPECT_EQ(CountingReceiver::calls, 0);  // gone before its turn: nothing is delivered to freed components

    // A second ball shows that contacts are still reported after a body vanished in the middle of
    // delivery.
    Ball({0, 1.0f, 0});
    Step(60);
    EXPECT_EQ(breaker->hits, 2);
}

}  // namespace
}  // namespace qvtest
