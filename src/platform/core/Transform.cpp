// Transform hierarchy math.
#include "platform/core/Transform.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {
// Stores only local pose and scale and derives world values by walking up the parents on each
// call, so moving a parent needs no update of its children. World setters convert into the
// parent's space and go through the local setters, which stamp the change from one shared counter.
// SetParent relinks the tree and must keep it free of cycles, since the upward walks end only at a
// null parent.
unsigned long long g_version = 0;
// Brings an angle into 0 up to 360: -450 becomes -90 in fmod, which keeps the sign, then 270.
// Values a hair below 360 snap to 0, so rounding noise does not flip a zero angle to a full turn.
float Wrap360(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9999f) d = 0.0f;
    return d;
}
}  // namespace

// The counter is shared by all transforms, so a newer change anywhere has a higher stamp than any
// older one.
void Transform::Touch() { version_ = ++g_version; }

// The highest stamp on the way up to the root. With 3 here and 7 on the parent it gives 7, and the
// next change to either raises it, without the parent having to touch its children.
unsigned long long Transform::version() const {
    unsigned long long v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

void Transform::setLocalPosition(const glm::vec3& p) { localPosition_ = p; Touch(); }
void Transform::setLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); Touch(); }
void Transform::setLocalScale(const glm::vec3& s) { localScale_ = s; Touch(); }
glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(Euler(d)); }

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
void Transform::setPosition(const glm::vec3& p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
void Transform::setRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(Euler(d)); }
// A product per axis that leaves rotation out, so under a rotated parent with uneven scale it is
// only an approximation.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    setPosition(p);
    setRotation(q);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    // Scale, then rotation, then offset, the same order as the matrix. With scale 2 and offset
    // (1,0,0), unrotated, the point (1,0,0) lands on (3,0,0).
    glm::vec3 local = localRotation_ * (localScale_ * p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}
// Undoes TransformPoint in reverse: ancestors first, then offset, rotation and scale. An axis with
// zero scale has no inverse and yields 0.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    glm::vec3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return std::abs(b) < 1e-12f ? 0.0f : a / b; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::Rotate(const glm::vec3& euler, bool relativeToWorld) {
    glm::quat q = Euler(euler);
    // Multiplying on the left turns about world axes, on the right about the object's own axes.
    if (relativeToWorld) setRotation(q * rotation());
    else setLocalRotation(localRotation_ * q);
}

// Swings the position around the point and turns the object by the same angle. From (1,0,0), 90
// degrees about +y around the origin leads to (0,0,-1). A zero axis cannot be normalized, so it
// changes nothing.
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-9f) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::Translate(const glm::vec3& d, bool relativeToWorld) {
    setPosition(position() + (relativeToWorld ? d : rotation() * d));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-9f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // Looking almost straight along the up vector leaves the roll undefined, so +z stands in as
    // up.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = {0, 0, 1};
    // quatLookAtLH builds the rotation whose +z is dir, matching our forward.
    setRotation(glm::quatLookAtLH(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Attaching to itself or to a descendant would close a loop and the recursive world getters
    // would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // The world pose has to be read before relinking, as it depends on the old parent.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    GameObject& self = gameObject();
    // What waits for its start on this object or below it can go only if the move brings the object to life:
    // active and clear of a destroyed parent now, and not before (the player's top changes parent every frame).
    const bool held = (!children_.empty() || !self.components().empty()) && !(self.activeInHierarchy() && !self.destroyed());
    if (parent_) parent_->DetachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (held && self.activeInHierarchy() && !self.destroyed()) World::NoteActivationChange();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent of scale 2 gives a local 3. A parent axis of zero cannot be
        // divided by, so the world value is kept.
        auto safeDiv = [](float a, float b) { return std::abs(b) < 1e-12f ? a : a / b; };
        setLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    }
    // Needed when the world pose is not kept: no setter has run then, yet the new parent changes
    // the world pose.
    Touch();
}

void Transform::DetachChild(Transform* child) { std::erase(children_, child); }

Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name == head) {
            if (slash == std::string::npos) return c;
            // For "a/b/c" the head is "a" and the rest "b/c". If the rest is not found here, the
            // search goes on with the next sibling of the same name.
            if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

glm::quat Transform::Euler(const glm::vec3& d) {
    glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto M = [&](int r, int c) { return m[c][r]; };
    // Rounding can push the sine just past 1, where asin would return NaN.
    float sx = std::clamp(-M(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Pitch comes back between -90 and 90 before wrapping, so (100,0,0) returns as (80,180,180),
    // the same rotation. Near straight up or down, yaw and roll turn about the same axis, so roll
    // is set to 0 and yaw takes the whole turn.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(M(0, 2), M(2, 2));
        z = std::atan2(M(1, 0), M(1, 1));
    } else {
        z = 0.0f;
        y = std::atan2(-M(2, 0), M(0, 0));
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine
