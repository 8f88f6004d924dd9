// The physics world: installation into the frame loop, gravity, collision ignoring and scene queries.
#pragma once
#include <glm/glm.hpp>
#include <vector>

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

class Physics {
public:
    // Creates the world and hooks the fixed step and the contact dispatch into the frame loop.
    static void Install();
    static void Shutdown();
    static bool installed();

    static glm::vec3 gravity();
    static void setGravity(const glm::vec3& g);

    // Ignoring takes effect from the next step; an ignored pair passes through and reports nothing.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(Collider* a, Collider* b);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Closest hit along the ray (triggers included), colliders filtered by their object's layer bit.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit* hit = nullptr, int layerMask = -1);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = -1);

    // Longest substep inside each fixed step: three to a 0.02 s step. Tops turn well under a quarter turn
    // a substep even at the fastest spin limit; seeded battles came out the same at three as at five (two
    // moved them), and each substep is a full narrow phase between the tops' compound bodies.
    static constexpr float kMaxSubstep = 1.0f / 150.0f;

    static btDiscreteDynamicsWorld* World();
    // What the world holds now: bodies (with triggers) and pairs in contact, for the debug overlay.
    struct Stats {
        int bodies = 0;
        int touchingPairs = 0;
    };
    static Stats CurrentStats();

    // Drawn frames show bodies between their last two steps (by Time::fixedStepFraction), so 50 steps a
    // second do not judder under 60 frames; the true pose is back before the next frame's logic runs.
    // For windowed runs only: headless frames draw nothing and stay exactly as they were.
    static void InterpolateDrawnPoses();
};

}  // namespace engine
