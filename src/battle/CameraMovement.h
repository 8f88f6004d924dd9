// The battle camera: places its rig for the arena, flies the opening shot, keeps the player's top in
// view above the drawing panel, flies to the beaten bot, and follows a survivor after a loss.
#pragma once
#include "common/Global.h"
#include "platform/core/GameObject.h"
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine { class Camera; }
class MapController;

class CameraMovement : public engine::Component, public CameraShake {
public:
    static inline CameraMovement* instance = nullptr;

    engine::Ref<engine::Transform> ParentObj;  // the rig
    engine::Ref<engine::Transform> focus;      // what the opening shot circles and looks at
    float angle_x = 0.0f, angle_y = 0.0f, angle_z = 0.0f;
    float scale = 1.0f;
    float timeAction = 3.0f;  // visible part of the opening flight
    float min_x = 0, min_y = 0, min_z = 0, max_x = 0, max_y = 0, max_z = 0;
    float speed = 4.0f;
    int moveType = 0;  // 0 world box, 1 viewport box, anything else no following
    engine::Ref<engine::Transform> target;
    float basePos_x = 0, basePos_y = 0, basePos_z = 0;
    float posAdd_x = 0, posAdd_y = 0, posAdd_z = 0;
    float vpMin_x = 0, vpMin_y = 0, vpMin_z = 0;
    float vpMax_x = 1, vpMax_y = 1, vpMax_z = 1;
    engine::Ref<engine::Transform> targetLooking;
    std::function<void()> FinishedLookingCallback;
    bool isFinishedLooking = false;
    engine::Ref<MapController> mapController;

    static constexpr float kFlightLength = 3.0f;
    static constexpr float kLookFov = 70.0f;
    static constexpr float kArriveDistance = 7.5f;
    // The lowest the camera goes above the table's surface: from lower it would look through the
    // rim or the ground, and a bot breaking beside the table would be out of sight.
    static constexpr float kMinHeightAboveTable = 2.5f;
    // The largest shake offset in world units: enough to feel a hit, never enough to lose the table.
    static constexpr float kMaxShake = 0.22f;
    static constexpr float kShakeSeconds = 0.28f;

    // Where the look-at flight stops for a target seen from `from`: short of the target along the
    // line of sight, and never lower than kMinHeightAboveTable over a table surface at tableTopY.
    static glm::vec3 LookGoal(const glm::vec3& target, const glm::vec3& from, float tableTopY);
    // Lifts a camera position that would sit too low over the table.
    static glm::vec3 AboveTable(const glm::vec3& position, float tableTopY);

    // The visible flight length for a Ready time in milliseconds (short times keep the default).
    static float FlightTimeFor(int readyMs, float defaultTime = 3.0f);
    // Where the flight's eased clock starts, so only the last `visible` seconds are shown; never
    // negative, so a Ready time longer than the whole flight still plays it from its start.
    static float FlightJumpFor(float visible) { return visible >= kFlightLength ? 0.0f : kFlightLength - visible; }

    void lookAtObject(engine::Transform* targetLooking, std::function<void()> callback);
    void Delay(float s, std::function<void()> action);
    // CameraShake: a short shake, stronger shakes replacing weaker ones; it wears off on real time so
    // the slow motion of a win does not stretch it.
    void Shake(float strength) override;
    float ShakeStrength() const { return shakeStrength_; }
    // The follow box from the viewport box (called when following starts).
    void CalculateMinMax();
    // The opening flight (called once the arena is known, except on the bonus stage).
    void Action();

    // What the automation's dump shows of the camera.
    std::string Phase() const;
    nlohmann::json DumpJson() const;

    // A camera rig for the battle scene: rig, camera tagged "MainCamera" with this component, focus.
    static CameraMovement* CreateBattleCamera(engine::Transform* parent = nullptr);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ArenaKnown();
    void FollowStarts();
    void StepFlight(float dt);
    void StepLook(float dt);
    void StepFollow(float dt);
    engine::Camera* cam() const;
    float TableTopY() const;
    void ApplyShake();

    // Others write `target` and the look-at target as plain transforms; these notice when the
    // object behind one is destroyed, so the camera stops instead of reading freed memory.
    void ForgetDestroyedTargets();
    engine::Ref<engine::Transform> seenTarget_;
    engine::Ref<engine::GameObject> targetAlive_;
    engine::Ref<engine::GameObject> lookingAlive_;

    bool flying_ = false;
    float flightClock_ = 0.0f;
    glm::vec3 flightFrom_{0.0f}, flightTo_{0.0f};
    float shakeStrength_ = 0.0f;
    float shakeLeft_ = 0.0f;
    glm::vec3 shakeOffset_{0.0f};  // added after this frame's move, taken off before the next
    int shakeFrame_ = 0;
};
