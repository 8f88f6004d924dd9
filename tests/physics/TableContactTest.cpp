// Shapes resting on a table's flat top: the plane contact inside the face, the general test at the rim.
#include "PhysicsTestKit.h"
#include "platform/physics/Collider.h"
#include <cmath>
#include <functional>

namespace qvtest {
namespace {

struct TableCase {
    const char* name;
    std::function<void(GameObject*)> add;  // on an object scaled to a 9 x 0.3 x 9 slab whose top is at y 0
};

std::vector<glm::vec3> Prism(int sides) {
    std::vector<glm::vec3> pts;
    for (int k = 0; k < sides; ++k) {
        float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
        for (float y : {-0.5f, 0.5f}) pts.push_back({0.5f * std::cos(a), y, 0.5f * std::sin(a)});
    }
    return pts;
}

const TableCase kTables[] = {
    {"round", [](GameObject* g) { g->AddComponent<CylinderCollider>(glm::vec3(0.0f), 0.5f, 1.0f); }},
    {"octagon", [](GameObject* g) { g->AddComponent<MeshCollider>(Prism(8)); }},
    {"hexagon", [](GameObject* g) { g->AddComponent<MeshCollider>(Prism(6)); }},
};

struct PieceCase {
    const char* name;
    std::function<void(GameObject*)> add;
    float below;  // how far the shape reaches below its object's origin
};

const PieceCase kPieces[] = {
    {"ball", [](GameObject* g) { g->AddComponent<SphereCollider>(glm::vec3(0.0f), 0.1f); }, 0.1f},
    {"box", [](GameObject* g) { g->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(0.2f)); }, 0.1f},
    {"disc", [](GameObject* g) { g->AddComponent<CylinderCollider>(glm::vec3(0.0f), 0.3f, 0.1f); }, 0.05f},
    {"sphere hull", [](GameObject* g) {
         g->AddComponent<SphereHullCollider>(std::vector<glm::vec3>{{-0.2f, 0, 0}, {0, 0, 0.1f}, {0.2f, 0, 0}}, 0.05f);
     }, 0.05f},
};

GameObject* Table(const TableCase& t) {
    GameObject* g = GameObject::Create("Table");
    g->transform().setPosition({0, -0.15f, 0});
    g->transform().setLocalScale({9, 0.3f, 9});
    g->transform().setRotation(Transform::Euler({0, 10, 0}));  // corners not on the axes
    t.add(g);
    return g;
}

Rigidbody* Piece(const PieceCase& p, glm::vec3 at) {
    GameObject* g = GameObject::Create("Piece");
    g->transform().setPosition(at);
    p.add(g);
    return g->AddComponent<Rigidbody>();
}

TEST_F(PhysicsTest, ShapesComeToRestOnATablesTopWhereTheyLand) {
    // Which of a pair Bullet holds first follows the order the objects entered the world: both are checked.
    for (bool tableFirst : {true, false})
    for (const TableCase& t : kTables)
        for (const PieceCase& p : kPieces) {
            SCOPED_TRACE(std::string(p.name) + " on the " + t.name + " table" + (tableFirst ? "" : ", made after it"));
            GameObject* table = nullptr;
            if (tableFirst) {
                table = Table(t);
                Step();  // in the world before the piece
            }
            Rigidbody* middle = Piece(p, {1.0f, 0.4f, 0.5f});
            if (!tableFirst) table = Table(t);
            Step(90);
            EXPECT_NEAR(middle->transform().position().y - p.below, 0.0f, 0.01f);
            // A box lands on a corner and tips over: a few centimetres, as the general test gives too.
            EXPECT_NEAR(middle->transform().position().x, 1.0f, 0.08f);
            EXPECT_NEAR(middle->transform().position().z, 0.5f, 0.08f);
            EXPECT_LT(glm::length(middle->velocity()), 0.1f);

            // Slid off the edge, it falls past the top.
            middle->AddForce({8, 0, 0}, ForceMode::VelocityChange);
            Step(120);
            EXPECT_LT(middle->transform().position().y, -1.0f);
            GameObject::DestroyImmediate(&middle->gameObject());
            GameObject::DestroyImmediate(table);
        }
}

// Near the rim and against the side the general test answers: what hangs over the edge tips off it, and a
// ball rolled into a post bounces back.
TEST_F(PhysicsTest, TheRimAndTheSideOfATableStillCollide) {
    for (const TableCase& t : kTables) {
        SCOPED_TRACE(t.name);
        GameObject* table = Table(t);
        // Where the side is along +x, from a ray just under the surface.
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({20, -0.05f, 0}, {-1, 0, 0}, 40.0f, &hit));
        const float edge = hit.point.x;
        // A ball whose centre is inside the face's edge rests there; with its centre past the edge it rolls off.
        Rigidbody* inside = Piece(kPieces[0], {edge - 0.12f, 0.1f, 0.0f});
        Rigidbody* over = Piece(kPieces[0], {edge + 0.03f, 0.1f, 0.0f});
        Step(100);
        EXPECT_NEAR(inside->transform().position().y, 0.1f, 0.01f);
        EXPECT_LT(over->transform().position().y, -0.5f);
        GameObject::DestroyImmediate(table);
    }
    GameObject* post = GameObject::Create("Post");
    post->transform().setLocalScale({1, 2, 1});
    post->AddComponent<CylinderCollider>(glm::vec3(0.0f), 0.5f, 1.0f);
    Rigidbody* ball = Ball({-2, 0, 0}, 0.2f);
    ball->setUseGravity(false);
    ball->AddForce({4, 0, 0}, ForceMode::VelocityChange);
    Step(60);
    EXPECT_LT(ball->transform().position().x, -0.69f) << "stopped by the post's side";
    EXPECT_LT(ball->velocity().x, 0.0f);
}

}  // namespace
}  // namespace qvtest
