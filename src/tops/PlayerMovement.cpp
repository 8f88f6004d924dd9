// Drag steering of the player's top: per-frame bookkeeping and tilt, per-step pushes, hit shake.
#include "tops/PlayerMovement.h"
#include "platform/core/Services.h"
#include "tops/DrawPanelServices.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UISystem.h"
#include "state/DataConfig.h"
#include "tops/TopShake.h"
#include <glm/geometric.hpp>

using Quorvane::DataConfig;


// Turns one finger's drag into pushes on the body, and leans the top through a pivot object that
// Start inserts above it. Update claims a finger and, while it stays down, moves and tilts the
// pivot; FixedUpdate follows the same finger and passes its travel since the last push through the
// steering curve. The two share pressed, fingerId_ and lastMousePos. Start has to come first:
// without the pivot Update does nothing, and without the body no push is made.
void PlayerMovement::Start() {
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    engine::Transform* model = ModelTransform ? ModelTransform.get() : &transform();
    engine::GameObject* pivot = engine::GameObject::Create("ParentTop", transform().parent());
    pivot->transform().setPosition(model->position());
    ParentTop = &pivot->transform();
    transform().SetParent(ParentTop, true);
    tiltOfTop = DataConfig::Get_Quorvane_TiltOfTop();
    ParentTop->setRotation(engine::Transform::Euler({static_cast<float>(tiltOfTop), 0.0f, 0.0f}));
    prevPos = prevMovingPos = defaultSpawnPos = transform().position();
}

void PlayerMovement::OnDestroy() {
    // The pivot sits above the top, so it has to be removed separately, unless it is already
    // destroyed.
    if (ParentTop && !ParentTop->gameObject().destroyed()) engine::GameObject::Destroy(&ParentTop->gameObject());
}

// Looks the finger up by its id, not its index. An ended, cancelled or unlisted touch gives false
// and leaves pos unwritten, so callers must test the result first.
bool PlayerMovement::HeldTouch(glm::vec2& pos) const {
    // Follow the finger that began the drag: a second finger never takes over or jumps the top.
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        if (t.fingerId != fingerId_) continue;
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) return false;
        pos = t.position;
        return true;
    }
    return false;
}

void PlayerMovement::Update() {
    if (!ParentTop) return;
    const float dt = engine::Time::deltaTime;
    if (!pressed) {
        // Eases the lean back to upright: a 0.02 s frame covers 0.2 of what remains. The cap at 1
        // keeps a long frame from overshooting.
        ParentTop->setRotation(glm::slerp(ParentTop->rotation(), glm::quat(1, 0, 0, 0), std::min(1.0f, dt * 10.0f)));
        for (int i = 0; i < engine::Input::touchCount(); ++i) {
            const engine::Touch t = engine::Input::GetTouch(i);
            if (t.phase != engine::TouchPhase::Began) continue;
            if (engine::ui::UISystem::IsPointerOverUI(t.fingerId)) continue;
            if (const auto* panel = engine::Services::Find<DrawingPanelArea>(); panel && panel->IsScreenPointInArea(t.position))
                continue;
            pressed = true;
            fingerId_ = t.fingerId;
            prevPos = transform().position();
            // The first push is measured from the touch-down point, not from where an earlier drag
            // ended.
            lastMousePos = t.position;
            break;
        }
        return;
    }

    // The top is detached while the pivot moves and turns, otherwise it would be carried along; it
    // is attached again below.
    transform().SetParent(nullptr, true);
    const glm::vec3 here = transform().position();
    const glm::vec3 m = here - prevMovingPos;
    ParentTop->setPosition(ParentTop->position() + m);
    // A zero move has no direction to normalize, so the pivot keeps its rotation.
    if (glm::dot(m, m) > 0.0f && tiltOfTop != 0) {
        // With a tilt of 10, a rising body leans by +10 and any other by -10.
        const float s = m_Rigidbody && m_Rigidbody->velocity().y > 0.0f ? 1.0f : -1.0f;
        const glm::vec3 look = engine::Transform::ToEuler(glm::quatLookAtLH(glm::normalize(m), glm::vec3(0, 1, 0)));
        const glm::quat target = engine::Transform::Euler({s * static_cast<float>(tiltOfTop), look.y, look.z});
        ParentTop->setRotation(glm::slerp(ParentTop->rotation(), target, std::min(1.0f, dt * 7.5f)));
    }
    prevMovingPos = here;
    transform().SetParent(ParentTop, true);

    glm::vec2 pos;
    if (!HeldTouch(pos)) {
        CurrCentrifugalDistance = 0.0f;
        pressed = false;
        changedDirection = true;
        fingerId_ = -1;
    }
}

void PlayerMovement::FixedUpdate() {
    if (!pressed || !m_Rigidbody) return;
    glm::vec2 touch;
    // A finger held still adds no push and does not advance the curve.
    if (!HeldTouch(touch) || touch == lastMousePos) return;
    SteeringCurve::Input in{};
    in.speed = speed;
    in.forceRate = static_cast<float>(DataConfig::Get_PlayerAddForceRate()) / 100.0f;
    in.centrifugal = static_cast<float>(DataConfig::Get_Quorvane_CentrifugalForce()) / 100.0f;
    in.screenWidth = static_cast<float>(engine::Screen::width);
    in.touch = touch;
    in.last = lastMousePos;
    in.velocity = m_Rigidbody->velocity();
    in.position = transform().position();
    m_Rigidbody->AddForce(Step(in), engine::ForceMode::VelocityChange);
    // Moved on only after a push, so finger travel between physics steps adds up instead of
    // getting lost.
    lastMousePos = touch;
}

void PlayerMovement::shakingTop() {
    // Only the model wobbles: the body itself belongs to the physics.
    if (!ModelTransform) return;
    // Stopping the earlier shake keeps two routines from sharing the model and isShaking.
    if (corShaking) StopRoutine(corShaking);
    isShaking = true;
    corShaking = StartRoutine(TopShake::Run(ModelTransform,
                                            DataConfig::Get_Quorvane_CollisionShaking(), TopShake::kPlayer, &isShaking));
}

void PlayerMovement::SetDefaultSpawnPos() { transform().setPosition(defaultSpawnPos); }
