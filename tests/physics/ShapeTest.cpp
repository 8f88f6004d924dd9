// Collider shapes: each kind's size and centre, under its own and its parents' scale, static or on a body.
#include "PhysicsTestKit.h"
#include <functional>

namespace qvtest {
namespace {

struct ShapeCase {
    const char* name;
    std::function<Collider*(GameObject*)> add;
    glm::vec3 scale;
    float top;   // highest point of the shape above its object's origin
    float side;  // reach along +x
};

const ShapeCase kShapes[] = {
    {"box", [](GameObject* g) { return g->AddComponent<BoxCollider>(glm::vec3(0, 0.5f, 0), glm::vec3(1, 2, 1)); },
     {2, 1, 1}, 1.5f, 1.0f},
    {"sphere", [](GameObject* g) { return g->AddComponent<SphereCollider>(glm::vec3(0.0f), 0.5f); }, {1, 2, 1}, 1.0f,
     1.0f},  // the largest axis scales the radius
    {"capsule", [](GameObject* g) { return g->AddComponent<CapsuleCollider>(glm::vec3(0.0f), 0.5f, 3.0f, 1); },
     {1, 1, 1}, 1.5f, 0.5f},
    {"capsule x", [](GameObject* g) { return g->AddComponent<CapsuleCollider>(glm::vec3(0.0f), 0.5f, 3.0f, 0); },
     {1, 1, 1}, 0.5f, 1.5f},
    {"cylinder", [](GameObject* g) { return g->AddComponent<CylinderCollider>(glm::vec3(0.0f), 0.5f, 1.0f); },
     {2, 3, 2}, 1.5f, 1.0f},
    {"mesh", [](GameObject* g) {
         std::vector<glm::vec3> corners;
         for (float x : {-0.5f, 0.5f})
             for (float y : {-0.5f, 1.0f})
                 for (float z : {-0.5f, 0.5f}) corners.push_back({x, y, z});
         corners.push_back({0, 0, 0});  // an inner point the hull drops
         return g->AddComponent<MeshCollider>(corners);
     },
     {1, 2, 1}, 2.0f, 0.5f},
};

// The first hit of a ray cast towards the origin from far along dir.
float Reach(const glm::vec3& dir) {
    RaycastHit hit;
    if (!Physics::Raycast(dir * 50.0f, -dir, 100.0f, &hit)) return -1.0f;
    return glm::dot(hit.point, dir);
}

TEST_F(PhysicsTest, ShapesTakeTheirSizeCentreAndScale) {
    for (bool onBody : {false, true}) {
        for (const ShapeCase& c : kShapes) {
            SCOPED_TRACE(std::string(c.name) + (onBody ? " on a body" : " static"));
            GameObject* parent = GameObject::Create("Parent");
            GameObject* g = GameObject::Create("Shape", &parent->transform());
            // Split the scale between the parent and the object: shapes follow the lossy scale.
            parent->transform().setLocalScale({c.scale.x, 1, c.scale.z});
            g->transform().setLocalScale({1, c.scale.y, 1});
            Collider* col = c.add(g);
            if (onBody) {
                Rigidbody* rb = parent->AddComponent<Rigidbody>();
                rb->setIsKinematic(true);
            }
            EXPECT_NEAR(Reach({0, 1, 0}), c.top, 0.015f);
            EXPECT_NEAR(Reach({1, 0, 0}), c.side, 0.015f);
            EXPECT_NEAR(col->bounds().max().y, c.top, 0.05f);

            // Scaling at run time resizes the shape.
            g->transform().setLocalScale({1, c.scale.y * 2, 1});
            EXPECT_GT(Reach({0, 1, 0}), c.top + 0.2f);
            GameObject::DestroyImmediate(parent);
        }
    }
}

// A piece's place within its body is remembered between steps; whatever moves it there must still count: a move
// of a transform between the piece and its body, the body itself, a new body nearer the piece, a new parent.
TEST_F(PhysicsTest, APieceFollowsWhateverMovesItWithinOrWithItsBody) {
    GameObject* top = GameObject::Create("Top");
    Rigidbody* rb = top->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    GameObject* arm = GameObject::Create("Arm", &top->transform());
    GameObject* piece = GameObject::Create("Piece", &arm->transform());
    piece->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(1.0f));
    Step();
    EXPECT_NEAR(Reach({1, 0, 0}), 0.5f, 0.015f);

    arm->transform().setLocalPosition({2, 0, 0});  // between the piece and its body
    Step();
    EXPECT_NEAR(Reach({1, 0, 0}), 2.5f, 0.015f);

    top->transform().setPosition({1, 0, 0});  // the body carries it
    Step();
    EXPECT_NEAR(Reach({1, 0, 0}), 3.5f, 0.015f);

    Rigidbody* own = arm->AddComponent<Rigidbody>();  // a body of its own, nearer than the top's
    own->setIsKinematic(true);
    Step();
    arm->transform().setLocalPosition({4, 0, 0});
    Step();
    EXPECT_NEAR(Reach({1, 0, 0}), 5.5f, 0.015f);

    GameObject* post = GameObject::Create("Post");  // a new parent without a body: static from now on
    post->transform().setPosition({-6, 0, 0});
    piece->transform().SetParent(&post->transform(), false);
    Step();
    EXPECT_NEAR(Reach({-1, 0, 0}), 6.5f, 0.015f);
    post->transform().setPosition({-8, 0, 0});
    Step();
    EXPECT_NEAR(Reach({-1, 0, 0}), 8.5f, 0.015f);
    GameObject::DestroyImmediate(top);
    GameObject::DestroyImmediate(post);
}

}  // namespace
}  // namespace qvtest
