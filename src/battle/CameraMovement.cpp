// Battle camera: rig placement, opening flight, follow box, look-at flight to the beaten bot.
#include "battle/CameraMovement.h"
#include "battle/BattleFlow.h"
#include "tops/DrawArea.h"
#include "platform/core/Services.h"
#include "tops/DrawLine.h"
#include "common/Global.h"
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

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    glm::vec3 d = to - from;
    float len = glm::length(d);
    if (len <= maxStep || len < 1e-9f) return to;
    return from + d / len * maxStep;
}

nlohmann::json Vec(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

}  // namespace

float CameraMovement::FlightTimeFor(int readyMs, float defaultTime) {
    return readyMs >= 1000 ? static_cast<float>(readyMs) / 1000.0f : defaultTime;
}

engine::Camera* CameraMovement::cam() const {
    if (auto* c = GetComponent<engine::Camera>()) return c;
    return engine::Camera::main();
}

void CameraMovement::Awake() { instance = this; }

void CameraMovement::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CameraMovement::Start() {
    glm::vec3 p = transform().localPosition();
    basePos_x = p.x;
    basePos_y = p.y;
    basePos_z = p.z;
}

void CameraMovement::Update() {
    if (!mapController) {
        if (const BattleFlow* battle = engine::Services::Require<BattleFlow>()) mapController = battle->Stage();
        if (mapController) ArenaKnown();
    }
    if (mapController) {
        int fov = Quorvane::DataConfig::Get_Quorvane_FOV();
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
    flightTo_ = transform().position();
    glm::vec3 f = focus ? focus->position() : glm::vec3(0.0f);
    flightFrom_ = f + engine::Transform::Euler(glm::vec3(angle_x, angle_y, angle_z)) * (flightTo_ - f) * scale;
    transform().setPosition(flightFrom_);
    transform().LookAt(f);
    if (const BattleFlow* battle = engine::Services::Require<BattleFlow>()) timeAction = FlightTimeFor(battle->ReadyMs(), timeAction);
    flightClock_ = FlightJumpFor(timeAction);
    flying_ = true;
}

void CameraMovement::StepFlight(float dt) {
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
    const DrawLine* draw = engine::Services::Find<DrawLine>();
    if (!draw || !draw->gameObject().activeInHierarchy() || !draw->GetCamera() || !draw->GetCollider()) return std::nullopt;
    return draw->GetCamera()->WorldToViewportPoint(draw->GetCollider()->bounds().max).y;
}
}  // namespace

void CameraMovement::CalculateMinMax() {
    engine::Camera* c = cam();
    if (!c) return;
    float d = c->WorldToViewportPoint(glm::vec3(0.0f, 1.0f, 0.0f)).z;
    vpMin_z = vpMax_z = d;
    // Without a drawing panel the lower quarter of the screen is where it would sit.
    std::optional<float> panel = DrawPanelTopViewportY();
    float p = panel.value_or(0.25f);
    vpMin_x += 0.2f;
    vpMin_y = p + 0.1f;
    vpMax_x -= 0.2f;
    vpMax_y -= 0.05f;
    glm::vec3 mn = c->ViewportToWorldPoint(glm::vec3(vpMin_x, vpMin_y, vpMin_z));
    glm::vec3 mx = c->ViewportToWorldPoint(glm::vec3(vpMax_x, vpMax_y, vpMax_z));
    min_x = mn.x; min_y = mn.y; min_z = mn.z;
    max_x = mx.x; max_y = mx.y; max_z = mx.z;
}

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
        FinishedLookingCallback = nullptr;
        target = seenTarget_ = nullptr;
    }
}

void CameraMovement::LateUpdate() {
    ForgetDestroyedTargets();
    float dt = engine::Time::deltaTime;
    if (flying_) {
        StepFlight(dt);
        return;
    }
    if (targetLooking) {
        if (!isFinishedLooking) StepLook(dt);
        return;
    }
    StepFollow(dt);
}

void CameraMovement::StepLook(float dt) {
    if (engine::Camera* c = cam()) c->fieldOfView = kLookFov;
    glm::vec3 goal = targetLooking->position();
    glm::quat from = transform().rotation();
    transform().LookAt(goal);
    glm::quat to = transform().rotation();
    transform().setRotation(glm::slerp(from, to, std::clamp(dt * 8.5f, 0.0f, 1.0f)));
    glm::vec3 pos = transform().position();
    transform().setPosition(pos + (goal - pos) * std::min(1.0f, dt * 1.75f));
    if (glm::length(goal - transform().position()) <= kArriveDistance) {
        isFinishedLooking = true;
        if (FinishedLookingCallback) {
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
    if (v.y < vpMin_y) dir = {0, 0, -1};
    if (v.y > vpMax_y) dir = {0, 0, 1};
    if (dir == glm::vec3(0.0f)) return;
    glm::vec3 p = transform().localPosition();
    transform().setLocalPosition(MoveTowards(p, p + dir * speed, speed * dt));
}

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
    engine::GameObject* focusObj = engine::GameObject::Create("CameraFocus", parent);
    // Short of the table's centre, so the table sits above the drawing panel in the portrait frame.
    focusObj->transform().setPosition(glm::vec3(0.0f, 0.0f, -2.8f));
    engine::GameObject* camObj = engine::GameObject::Create("Main Camera", &rig->transform());
    camObj->tag = "MainCamera";
    // High and behind the near rim, looking at the focus.
    camObj->transform().setLocalPosition(glm::vec3(0.0f, 11.0f, -10.5f));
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
