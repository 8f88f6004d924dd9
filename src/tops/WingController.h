// Counts hits on a top's wing pieces, breaks a wing from the hit piece outward, and keeps the wings' collision
// shapes: a few rounded hulls over runs of pieces (the pieces themselves are only seen, never collide).
#pragma once
#include "platform/core/GameObject.h"
#include "tops/EventDispatcher.h"
#include <string>
#include <vector>

class Turn;
namespace engine {
class Collider;
class SphereHullCollider;
}  // namespace engine

class WingController : public engine::Component {
public:
    struct PointInfo {
        engine::Ref<engine::GameObject> point;
        int count = 0;
    };

    std::vector<std::string> BrokenPointPrefabs;  // debris templates
    std::string cannonPrefab, cannonHolderPrefab;
    bool canBreak = false;
    bool isPlayer = false;
    int wingSphereDestroyCount = 3;
    std::vector<PointInfo> WingLeftPointInfos, WingRightPointInfos;
    engine::Ref<engine::GameObject> _cannonHolder;
    Turn* turn = nullptr;  // on this same object: lives as long as we do

    // A rounded hull covers at most this many consecutive pieces: close to the drawn shape, a few shapes a wing.
    static constexpr size_t kPiecesPerHull = 8;

    // Called by the builder after every build; gives each wing its hulls.
    void setWingData(engine::GameObject* wingLeft, engine::GameObject* wingRight);
    // A piece of this top was hit; pieces of other wings, or already gone, are ignored.
    void Collided(engine::GameObject* point);
    // Something touched one of this top's wing colliders, at a world point when known: a hull counts the hit
    // on its live piece nearest the point (the outermost without one); a piece collider counts itself.
    void CollidedAt(const engine::Collider& part, const glm::vec3* worldPoint);
    // The wing's hull colliders, in chain order.
    std::vector<engine::SphereHullCollider*> Hulls(bool left) const;
    // Breaks one wing from that entry to its tip; at most twelve debris bursts per break.
    void WingBreaks(int index, bool isWingLeft);
    void RemoveCannon();
    // The capture mode's cannon ring in place of the wing pieces (the wing objects stay, empty).
    void SetUpCannon(engine::GameObject* wingLeft, engine::GameObject* wingRight);
    // The capture configuration asks for cannons and this is the player's top.
    bool WantsCannons() const;
    static constexpr float kCannonHeight = 0.06f;
    void OnClearDrawLineHandler(const ClearDrawLineEvent& e);

    void Start() override;
    void OnDestroy() override;

private:
    struct Hull {
        engine::Ref<engine::SphereHullCollider> collider;
        size_t first = 0, count = 0;  // its pieces in the wing's list
    };
    // Lays the wing's hulls over its live pieces again (after a build or a break), reusing its colliders.
    void RebuildHulls(bool left);

    engine::Ref<engine::GameObject> wingLeft_, wingRight_;
    std::vector<Hull> hullsLeft_, hullsRight_;
    EventDispatcher::Handle clearListener_ = 0;
};
