// Battle camera: rig placement, opening flight, follow box, look-at flight to the beaten bot.
#include "battle/CameraMovement.h"
#include "battle/BattleFlow.h"
#include "tops/DrawArea.h"
#include "platform/core/Services.h"
#include "tops/DrawLine.h"
#include "common/Global.h"
#include "common/InGameSoundManager.h"
#include "battle/MapController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/tween/Ease.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

// Drives the battle camera through an opening flight, following, and a flight to a chosen object.
// Update waits for the battle to offer its arena, then ArenaKnown places the rig and starts the
// opening flight, or on a bonus stage goes straight to following. LateUpdate moves the camera in
// one mode per frame, the opening flight taking priority over looking and looking over following,
// and lays the shake on top. The base position, the world box and the shake offset are shared
// between these steps, so their order matters.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    glm::vec3 d = to - from;
    float len = glm::length(d);
    if (len <= maxStep || len < 1e-9f) return to;
    return from + d / len * maxStep;
}

nlohmann::json Vec(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

}  // namespace

// Times under one second keep the default: 2500 ms gives 2.5 s, while 999 ms gives defaultTime.
float CameraMovement::FlightTimeFor(int readyMs, float defaultTime) {
    return readyMs >= 1000 ? static_cast<float>(readyMs) / 1000.0f : defaultTime;
}

engine::Camera* CameraMovement::cam() const {
    if (auto* c = GetComponent<engine::Camera>()) return c;
    return engine::Camera::main();
}

void CameraMovement::Awake() {
    instance = this;
    engine::Services::Bind<CameraShake>(this);
}

void CameraMovement::OnDestroy() {
    // Cleared only while it still points here, so a newer camera that has taken over stays
    // registered.
    if (instance == this) instance = nullptr;
    engine::Services::Unbind<CameraShake>(this);
}

// Raises y alone. With the table top at 1, a camera at height 2 goes to 3.5, and one at 5 stays.
glm::vec3 CameraMovement::AboveTable(const glm::vec3& position, float tableTopY) {
    return {position.x, std::max(position.y, tableTopY + kMinHeightAboveTable), position.z};
}

// The goal lies 7 units from the target towards the camera. For a target at the origin seen from
// (0, 9, -12), the distance is 15 and the goal is (0, 4.2, -5.6), high enough over a table at 0 to
// need no lift.
glm::vec3 CameraMovement::LookGoal(const glm::vec3& target, const glm::vec3& from, float tableTopY) {
    glm::vec3 back = from - target;
    float len = glm::length(back);
    // Straight above when the camera already sits on the target.
    back = len > 1e-4f ? back / len : glm::vec3(0.0f, 1.0f, 0.0f);
    // A little short of the arrival distance, so arriving always means being within it.
    return AboveTable(target + back * (kArriveDistance - 0.5f), tableTopY);
}

float CameraMovement::TableTopY() const {
    if (mapController) return mapController->transform().position().y;
    if (MapController* map = MapController::Current()) return map->transform().position().y;
    return 0.0f;
}

void CameraMovement::Shake(float strength) {
    strength = std::clamp(strength, 0.0f, 1.0f);
    if (strength <= 0.0f) return;
    // A weaker shake is ignored while another runs; an equal or stronger one restarts the full
    // time.
    if (shakeLeft_ > 0.0f && strength < shakeStrength_) return;
    shakeStrength_ = strength;
    shakeLeft_ = kShakeSeconds;
}

void CameraMovement::ApplyShake() {
    if (shakeLeft_ <= 0.0f) return;
    shakeLeft_ = std::max(0.0f, shakeLeft_ - engine::Time::unscaledDeltaTime);
    // The fade is squared below, so halfway through a full-strength shake the amplitude is 0.22 *
    // 0.25 = 0.055.
    const float fade = shakeLeft_ / kShakeSeconds;
    // Two detuned waves on the camera's own right and up: a rattle, not a drift.
    ++shakeFrame_;
    const float a = static_cast<float>(shakeFrame_);
    const float amp = kMaxShake * shakeStrength_ * fade * fade;
    shakeOffset_ = (transform().right() * std::sin(a * 2.1f) + transform().up() * std::cos(a * 2.9f) * 0.8f) * amp;
    glm::vec3 shaken = AboveTable(transform().position() + shakeOffset_, TableTopY());
    // Keeps the offset really applied after the height limit, because LateUpdate subtracts exactly
    // this value; keeping the raw wave would make the camera drift.
    shakeOffset_ = shaken - transform().position();
    transform().setPosition(shaken);
    if (shakeLeft_ <= 0.0f) shakeStrength_ = 0.0f;
}

// The rest position is local to the rig. ArenaKnown restores the same local position after moving
// the rig, so StepFollow can keep measuring from it.
void CameraMovement::Start() {
    glm::vec3 p = transform().localPosition();
    basePos_x = p.x;
    basePos_y = p.y;
    basePos_z = p.z;
}

void CameraMovement::Update() {
    if (!mapController) {
        // Asked again on each update until the arena exists. Holding the result in mapController
        // keeps ArenaKnown from restarting the flight.
        if (const BattleFlow* battle = engine::Services::Require<BattleFlow>()) mapController = battle->Stage();
        if (mapController) ArenaKnown();
    }
    if (mapController) {
        int fov = Quorvane::DataConfig::Get_Quorvane_FOV();
        // Written on each update once the arena is known; a running look flight replaces it with
        // kLookFov in LateUpdate.
        if (engine::Camera* c = cam()) c->fieldOfView = static_cast<float>(fov);
        Data::Quorvane_FOV = fov;
    }
}

void CameraMovement::ArenaKnown() {
    glm::vec3 add = mapController->CameraPositionCorrection();
    posAdd_x = add.x;
    posAdd_y = add.y;
    posAdd_z = add.z;
    if (ParentObj) {
        // The local pose is saved before the hierarchy changes and written back at the end, so the
        // camera keeps its place relative to the moved rig.
        glm::vec3 local = transform().localPosition();
        glm::quat localRot = transform().localRotation();
        transform().SetParent(nullptr);
        ParentObj->SetParent(nullptr);
        ParentObj->setPosition(add);
        ParentObj->setRotation(glm::quat(1, 0, 0, 0));
        transform().SetParent(ParentObj, false);
        transform().setLocalPosition(local);
        transform().setLocalRotation(localRot);
    }
    if (Data::IsBonusStageAccepted) {
        if (auto* battle = engine::Services::Require<BattleFlow>()) battle->ShowFight();
        FollowStarts();
    } else {
        Action();
    }
}

void CameraMovement::Action() {
    // The current position is where the flight ends, so the rig must already be placed when this
    // runs.
    flightTo_ = transform().position();
    glm::vec3 f = focus ? focus->position() : glm::vec3(0.0f);
    // Turns the offset from the focus and stretches it by scale: an offset 10 long with scale 1.6
    // starts the flight 16 units from the focus.
    flightFrom_ = f + engine::Transform::Euler(glm::vec3(angle_x, angle_y, angle_z)) * (flightTo_ - f) * scale;
    transform().setPosition(flightFrom_);
    transform().LookAt(f);
    if (const BattleFlow* battle = engine::Services::Require<BattleFlow>()) timeAction = FlightTimeFor(battle->ReadyMs(), timeAction);
    // A visible time of 2 s starts the clock at 1 s. InOutSine is then at 0.25, so the shot joins
    // a quarter of the way along the path.
    flightClock_ = FlightJumpFor(timeAction);
    flying_ = true;
    Global::PlaySound(InGameSoundManager::Moments::StartWhoosh);
}

void CameraMovement::StepFlight(float dt) {
    // Clamping the clock makes the last step land exactly on flightTo_, the pose from which the
    // follow box is measured.
    flightClock_ = std::min(kFlightLength, flightClock_ + dt);
    float k = engine::Evaluate(engine::Ease::InOutSine, flightClock_ / kFlightLength);
    transform().setPosition(flightFrom_ + (flightTo_ - flightFrom_) * k);
    transform().LookAt(focus ? focus->position() : glm::vec3(0.0f));
    if (flightClock_ >= kFlightLength) {
        flying_ = false;
        if (auto* battle = engine::Services::Require<BattleFlow>()) battle->ShowFight();
        FollowStarts();
    }
}

void CameraMovement::FollowStarts() {
    const BattleFlow* battle = engine::Services::Require<BattleFlow>();
    target = battle ? battle->PlayerTop() : nullptr;
    CalculateMinMax();
}

namespace {
// Viewport y (in the drawing panel's own camera) of the panel's top edge, when the scene has a panel.
std::optional<float> DrawPanelTopViewportY() {
    // A panel that claims no screen area (hidden in battle) leaves the whole screen to the fight.
    if (!engine::Services::Find<DrawingPanelArea>()) return std::nullopt;
    const DrawLine* draw = engine::Services::Find<DrawLine>();
    if (!draw || !draw->gameObject().activeInHierarchy() || !draw->GetCamera() || !draw->GetCollider()) return std::nullopt;
    return draw->GetCamera()->WorldToViewportPoint(draw->GetCollider()->bounds().max).y;
}
}  // namespace

// Projects the viewport box into the world from the camera's present pose, so it has to run after
// the camera has reached its resting place.
void CameraMovement::CalculateMinMax() {
    engine::Camera* c = cam();
    if (!c) return;
    // The depth of a point one unit above the origin serves for both corners of the box.
    float d = c->WorldToViewportPoint(glm::vec3(0.0f, 1.0f, 0.0f)).z;
    vpMin_z = vpMax_z = d;
    // Without a drawing panel only the battle display's bottom strip is kept clear.
    std::optional<float> panel = DrawPanelTopViewportY();
    float p = panel.value_or(0.05f);
    // The insets change the fields in place. From the default 0 to 1 range, without a panel, the
    // box becomes 0.2 to 0.8 across and 0.15 to 0.95 up.
    vpMin_x += 0.2f;
    vpMin_y = p + 0.1f;
    vpMax_x -= 0.2f;
    vpMax_y -= 0.05f;
    glm::vec3 mn = c->ViewportToWorldPoint(glm::vec3(vpMin_x, vpMin_y, vpMin_z));
    glm::vec3 mx = c->ViewportToWorldPoint(glm::vec3(vpMax_x, vpMax_y, vpMax_z));
    min_x = mn.x; min_y = mn.y; min_z = mn.z;
    max_x = mx.x; max_y = mx.y; max_z = mx.z;
}

// Set the look-at target through here, since ForgetDestroyedTargets drops one that has no live
// object in lookingAlive_. A second call before arrival replaces the first callback, which then
// does not run.
void CameraMovement::lookAtObject(engine::Transform* looking, std::function<void()> callback) {
    targetLooking = looking;
    lookingAlive_ = looking ? &looking->gameObject() : nullptr;
    FinishedLookingCallback = std::move(callback);
    isFinishedLooking = false;
}

void CameraMovement::Delay(float s, std::function<void()> action) { StartRoutine(Global::Delay(s, std::move(action))); }

void CameraMovement::ForgetDestroyedTargets() {
    // Destruction happens at the end of a frame, so a target set during this frame is still alive here.
    if (target != seenTarget_) {
        seenTarget_ = target;
        targetAlive_ = target ? &target->gameObject() : nullptr;
    } else if (target && !targetAlive_) {
        target = seenTarget_ = nullptr;
    }
    if (targetLooking && !lookingAlive_) {
        // The look-at target went before the camera got there: stay where we are.
        targetLooking = nullptr;
        isFinishedLooking = true;
        // The callback is dropped without being called, so a caller must not rely on it if the
        // object can be destroyed first.
        FinishedLookingCallback = nullptr;
        target = seenTarget_ = nullptr;
    }
}

void CameraMovement::LateUpdate() {
    ForgetDestroyedTargets();
    // Last frame's shake is no part of where the camera stands.
    if (shakeOffset_ != glm::vec3(0.0f)) {
        transform().setPosition(transform().position() - shakeOffset_);
        shakeOffset_ = glm::vec3(0.0f);
    }
    float dt = engine::Time::deltaTime;
    if (flying_) StepFlight(dt);
    else if (targetLooking) {
        // After arrival the camera holds still, because a remaining targetLooking also keeps
        // following switched off.
        if (!isFinishedLooking) StepLook(dt);
    } else {
        StepFollow(dt);
    }
    ApplyShake();
}

void CameraMovement::StepLook(float dt) {
    if (engine::Camera* c = cam()) c->fieldOfView = kLookFov;
    const glm::vec3 aim = targetLooking->position();
    const float tableTop = TableTopY();
    glm::vec3 pos = transform().position();
    const glm::vec3 goal = LookGoal(aim, pos, tableTop);
    // Closes a share of the remaining gap, 5% at a dt of 0.02, so the flight slows as it nears the
    // goal. The cap of 1 prevents overshooting on a long frame.
    pos = AboveTable(pos + (goal - pos) * std::min(1.0f, dt * 2.5f), tableTop);
    transform().setPosition(pos);
    glm::quat from = transform().rotation();
    // LookAt is used to obtain the wanted rotation; the camera is then set to a blend between the
    // old and the new one.
    transform().LookAt(aim);
    glm::quat to = transform().rotation();
    transform().setRotation(glm::slerp(from, to, std::clamp(dt * 8.5f, 0.0f, 1.0f)));
    if (glm::length(goal - pos) <= 0.3f) {
        isFinishedLooking = true;
        if (FinishedLookingCallback) {
            // The callback is moved out and the state settled first, so it can call lookAtObject
            // again without its new target or callback being wiped.
            auto callback = std::move(FinishedLookingCallback);
            FinishedLookingCallback = nullptr;
            callback();
        }
    }
}

void CameraMovement::StepFollow(float dt) {
    if (!target || (moveType != 0 && moveType != 1)) return;
    glm::vec3 t = target->position();
    if (moveType == 0) {
        // Measures how far the top is outside the box. With max_x at 2 and the top at 3, the goal
        // is one unit right of the base; inside the box it is the base itself, so the camera
        // drifts back.
        float dx = t.x < min_x ? t.x - min_x : (t.x > max_x ? t.x - max_x : 0.0f);
        float dz = t.z < min_z ? t.z - min_z : (t.z > max_z ? t.z - max_z : 0.0f);
        glm::vec3 goal(basePos_x + dx, basePos_y, basePos_z + dz);
        transform().setLocalPosition(MoveTowards(transform().localPosition(), goal, speed * dt));
        return;
    }
    engine::Camera* c = cam();
    if (!c) return;
    glm::vec3 v = c->WorldToViewportPoint(t);
    glm::vec3 dir(0.0f);
    if (v.x < vpMin_x) dir = {-1, 0, 0};
    if (v.x > vpMax_x) dir = {1, 0, 0};
    // The vertical checks come later and overwrite a horizontal direction, so the camera moves
    // along one axis at a time. Unlike the world box, this mode does not return to the base.
    if (v.y < vpMin_y) dir = {0, 0, -1};
    if (v.y > vpMax_y) dir = {0, 0, 1};
    if (dir == glm::vec3(0.0f)) return;
    glm::vec3 p = transform().localPosition();
    transform().setLocalPosition(MoveTowards(p, p + dir * speed, speed * dt));
}

// Tests the modes in the same priority as LateUpdate, so the name matches the movement being run.
std::string CameraMovement::Phase() const {
    if (flying_) return "opening";
    if (targetLooking) return isFinishedLooking ? "arrived" : "looking";
    if (!mapController) return "waiting";
    if (target && (moveType == 0 || moveType == 1)) return "following";
    return "still";
}

nlohmann::json CameraMovement::DumpJson() const {
    engine::Camera* c = cam();
    glm::vec3 fwd = transform().forward();
    nlohmann::json j;
    j["phase"] = Phase();
    j["position"] = Vec(transform().position());
    j["forward"] = Vec(fwd);
    j["fov"] = c ? c->fieldOfView : 0.0f;
    j["moveType"] = moveType;
    j["speed"] = speed;
    const engine::Transform* aim = targetLooking ? targetLooking : target;
    j["target"] = aim ? nlohmann::json(aim->gameObject().name) : nlohmann::json(nullptr);
    j["targetPosition"] = aim ? Vec(aim->position()) : nlohmann::json(nullptr);
    return j;
}

CameraMovement* CameraMovement::CreateBattleCamera(engine::Transform* parent) {
    engine::GameObject* rig = engine::GameObject::Create("CameraRig", parent);
    // The focus is not a child of the rig, so moving the rig to fit the arena leaves the look-at
    // point where it is.
    engine::GameObject* focusObj = engine::GameObject::Create("CameraFocus", parent);
    // A little short of the table's centre: the far rim and the bots coming over it stay in frame.
    focusObj->transform().setPosition(glm::vec3(0.0f, 0.0f, -0.9f));
    engine::GameObject* camObj = engine::GameObject::Create("Main Camera", &rig->transform());
    camObj->tag = "MainCamera";
    // High and behind the near rim, close enough that the table fills the portrait width and a
    // top is big enough to read its wing at arm's length.
    camObj->transform().setLocalPosition(glm::vec3(0.0f, 9.0f, -7.9f));
    camObj->transform().LookAt(focusObj->transform().position());
    auto* camera = camObj->AddComponent<engine::Camera>();
    camera->fieldOfView = 70.0f;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 200.0f;
    auto* move = camObj->AddComponent<CameraMovement>();
    move->ParentObj = &rig->transform();
    move->focus = &focusObj->transform();
    // The opening shot swings in from the left and from further out.
    move->angle_x = -8.0f;
    move->angle_y = 75.0f;
    move->scale = 1.6f;
    move->speed = 4.0f;
    move->moveType = 0;
    return move;
}
