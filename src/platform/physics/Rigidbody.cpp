// Rigidbody: the game-facing body API mapped onto a Bullet rigid body with a compound shape.
#include "platform/physics/Rigidbody.h"
#include "platform/physics/PhysicsInternal.h"
#include <algorithm>

namespace engine {
namespace {
// Holds the body's settings as plain fields and passes them to a Bullet body that PhysicsImpl
// registers on enable. Changes take one of two routes: mass, gravity, constraints and a custom
// inertia tensor go to an existing body at once through ApplyBodySettings, while a new centre of
// mass or kinematic state sets dirty_ and waits for the next Ready(), which calls Prepare. The
// velocity setters and force calls pass through Ready() first, and do nothing when the body is
// outside the world or kinematic.
btVector3 Mul(const btMatrix3x3& m, const btVector3& v) { return m * v; }
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() {
    if (body_) PhysicsImpl::UnregisterBody(this);
}

void Rigidbody::OnEnable() { PhysicsImpl::RegisterBody(this); }
void Rigidbody::OnDisable() { PhysicsImpl::UnregisterBody(this); }

bool Rigidbody::Ready() const {
    if (!body_ || !PhysicsImpl::S()) return false;
    // Prepare has to come before inWorld_ is read, since pending changes can mean adding the body
    // again.
    if (dirty_) PhysicsImpl::Prepare();
    return inWorld_;
}

void Rigidbody::setMass(float m) {
    // Zero or negative masses become 1e-7, so the next call can divide by mass_.
    m = std::max(m, 1e-7f);
    // Moments grow in proportion to mass, so going from 2 to 6 triples them without a rebuild.
    // This must run while mass_ still holds the old value; a tensor set by hand is left as it is.
    if (!customInertia_) inertia_ *= m / mass_;
    mass_ = m;
    if (body_) PhysicsImpl::ApplyBodySettings(this);
}

void Rigidbody::setUseGravity(bool g) {
    useGravity_ = g;
    if (body_) PhysicsImpl::ApplyBodySettings(this);
}

void Rigidbody::setIsKinematic(bool k) {
    if (k == isKinematic_) return;
    isKinematic_ = k;
    // Without this, position() and rotation() would go on returning the old target after a switch
    // to dynamic.
    hasTarget_ = false;
    dirty_ = true;  // Bullet keeps kinematic and dynamic bodies in different lists: re-add it
}

void Rigidbody::setDetectCollisions(bool d) {
    if (d == detectCollisions_) return;
    detectCollisions_ = d;
    if (body_) PhysicsImpl::CleanAllPairs();  // its attached triggers' pairs go too
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (body_) PhysicsImpl::ApplyBodySettings(this);
}

glm::vec3 Rigidbody::velocity() const { return body_ ? ToGlm(body_->getLinearVelocity()) : glm::vec3(0.0f); }

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (!Ready() || isKinematic_) return;
    // Bullet's linear factor only filters forces; a velocity set directly must respect frozen axes too.
    body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
}

glm::vec3 Rigidbody::angularVelocity() const { return body_ ? ToGlm(body_->getAngularVelocity()) : glm::vec3(0.0f); }

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (!Ready() || isKinematic_) return;
    // An axis whose factor is 0 drops out before the length is measured, so it uses up none of the
    // speed limit.
    btVector3 v = ToBt(w) * body_->getAngularFactor();
    float len = v.length();
    // Scaling the whole vector keeps the spin axis: with a limit of 7, (0, 14, 0) becomes (0, 7,
    // 0).
    if (len > maxAngularVelocity_ && len > 0.0f) v *= maxAngularVelocity_ / len;
    body_->setAngularVelocity(v);
}

void Rigidbody::setMaxAngularVelocity(float w) { maxAngularVelocity_ = std::max(0.0f, w); }

glm::vec3 Rigidbody::centerOfMass() const {
    // Called only to run the pending rebuild; its result is ignored, and without a body the stored
    // value is returned.
    if (dirty_) Ready();
    return com_;
}
void Rigidbody::setCenterOfMass(const glm::vec3& c) {
    customCom_ = true;
    com_ = c;
    // Bullet puts a body's origin at its centre of mass, so a new centre means placing the shapes
    // again, not just passing on a setting.
    dirty_ = true;
}
void Rigidbody::ResetCenterOfMass() {
    customCom_ = false;
    dirty_ = true;
}
glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (Ready()) return ToGlm(body_->getCenterOfMassPosition());
    return transform().TransformPoint(com_);
}

glm::vec3 Rigidbody::inertiaTensor() const {
    if (dirty_) Ready();
    return inertia_;
}
void Rigidbody::setInertiaTensor(const glm::vec3& t) {
    customInertia_ = true;
    inertia_ = glm::max(t, glm::vec3(0.0f));
    if (body_) PhysicsImpl::ApplyBodySettings(this);
}
void Rigidbody::ResetInertiaTensor() {
    customInertia_ = false;
    dirty_ = true;
}

// Reading back a pending target lets moves add up: two calls of MovePosition(position() + d)
// before a step end 2d away.
glm::vec3 Rigidbody::position() const { return hasTarget_ ? targetPos_ : transform().position(); }
glm::quat Rigidbody::rotation() const { return hasTarget_ ? targetRot_ : transform().rotation(); }

void Rigidbody::MovePosition(const glm::vec3& p) {
    if (isKinematic_) {
        // The first move of either kind fills in the other half from the current pose. Later ones
        // leave it alone, so MovePosition and MoveRotation combine in either order.
        if (!hasTarget_) targetRot_ = transform().rotation();
        hasTarget_ = true;
        targetPos_ = p;
    } else {
        transform().setPosition(p);
    }
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    if (isKinematic_) {
        if (!hasTarget_) targetPos_ = transform().position();
        hasTarget_ = true;
        targetRot_ = glm::normalize(q);
    } else {
        transform().setRotation(q);
    }
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    if (!Ready() || isKinematic_) return;
    // Bullet does not move a sleeping body, so it has to be woken for the push to show.
    WakeUp();
    btVector3 v = ToBt(f);
    // Bullet divides by mass, so the two modes that ignore mass multiply by it first: at mass 4, a
    // VelocityChange of 3 is an impulse of 12, which gives back 3.
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(v); break;
        case ForceMode::Acceleration: body_->applyCentralForce(v * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(v); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(v * mass_); break;
    }
}

void Rigidbody::AddRelativeForce(const glm::vec3& f, ForceMode mode) { AddForce(transform().rotation() * f, mode); }

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
    if (!Ready() || isKinematic_) return;
    WakeUp();
    btVector3 v = ToBt(t);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(v); break;
        case ForceMode::Acceleration: {
            // An angular acceleration regardless of inertia: scale by the world inertia tensor.
            btMatrix3x3 r = body_->getWorldTransform().getBasis();
            btVector3 inv = body_->getInvInertiaDiagLocal();
            // Bullet stores inverse moments, so 0.5 here means a moment of 2. An inverse of 0
            // marks an axis that cannot turn and stays 0 instead of dividing by zero.
            btVector3 local(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
            // The moments are diagonal only in the body's own frame, so the vector is turned into
            // it, scaled, then turned back.
            btVector3 inBody = r.transpose() * v;
            body_->applyTorque(Mul(r, inBody * local));
            break;
        }
        case ForceMode::Impulse: body_->applyTorqueImpulse(v); break;
        case ForceMode::VelocityChange:
            // A change of angular velocity needs no inertia, so it is added directly. The angular
            // factor is applied by hand because Bullet's setter does not apply it.
            body_->setAngularVelocity(body_->getAngularVelocity() + v * body_->getAngularFactor());
            break;
    }
}

void Rigidbody::AddRelativeTorque(const glm::vec3& t, ForceMode mode) { AddTorque(transform().rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode) {
    if (!Ready() || isKinematic_) return;
    WakeUp();
    btVector3 v = ToBt(f);
    // Bullet wants the lever arm from the centre of mass, not a world point; a push through the
    // centre has a zero arm and causes no spin.
    btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body_->applyForce(v, rel); break;
        case ForceMode::Acceleration: body_->applyForce(v * mass_, rel); break;
        case ForceMode::Impulse: body_->applyImpulse(v, rel); break;
        case ForceMode::VelocityChange: body_->applyImpulse(v * mass_, rel); break;
    }
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!Ready() || isKinematic_) return;
    glm::vec3 com = ToGlm(body_->getCenterOfMassPosition());
    float dist = glm::length(com - position);
    if (radius > 0.0f && dist > radius) return;
    // Distance is taken from the true centre, so upwardsModifier changes only the direction. With
    // radius 10 and distance 4 the falloff is 0.6, and a force of 50 pushes with 30.
    float falloff = radius > 0.0f ? 1.0f - dist / radius : 1.0f;
    glm::vec3 from = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 d = com - from;
    float len = glm::length(d);
    // Centred on the body itself the direction is undefined; throw it straight up rather than not at all.
    glm::vec3 dir = len > 1e-6f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(dir * (force * falloff), mode);
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    if (!body_) return glm::vec3(0.0f);
    return ToGlm(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

void Rigidbody::Sleep() {
    if (!body_) return;
    sleeping_ = true;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // The plain setActivationState is ignored while a body is in DISABLE_DEACTIVATION, the state
    // WakeUp leaves it in, so the change has to be forced.
    body_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (!body_ || !sleeping_) return;
    sleeping_ = false;
    body_->forceActivationState(DISABLE_DEACTIVATION);
}

}  // namespace engine
