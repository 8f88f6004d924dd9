// Colliders: their settings, their world box, and the Bullet shape each kind builds at its current scale.
#include "platform/physics/Collider.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace engine {
namespace {
constexpr float kMinExtent = 1e-4f;
constexpr float kPi = 3.14159265358979f;

// Bullet's default 4 cm margin would swallow a small wing piece; keep it a fraction of the shape.
float MarginFor(float smallestHalfExtent) { return std::clamp(smallestHalfExtent * 0.2f, 1e-4f, 0.04f); }

glm::vec3 AbsScale(const glm::vec3& s) { return glm::max(glm::abs(s), glm::vec3(kMinExtent)); }

using HullKey = std::vector<std::array<float, 3>>;

// Every top carries the same skirt and a table the same prism, battle after battle: the corners of a point
// set's hull are worked out once and handed out in the same order, so each new shape is the same shape.
const std::vector<btVector3>& HullCorners(const HullKey& points) {
    static std::map<HullKey, std::vector<btVector3>> known;
    auto it = known.find(points);
    if (it != known.end()) return it->second;
    btConvexHullShape work;
    for (const auto& p : points) work.addPoint(btVector3(p[0], p[1], p[2]), false);
    work.recalcLocalAabb();
    work.optimizeConvexHull();
    std::vector<btVector3> corners;
    for (int i = 0; i < work.getNumPoints(); ++i) corners.push_back(work.getUnscaledPoints()[i]);
    return known.emplace(points, std::move(corners)).first->second;
}
}  // namespace

Collider::Collider(const glm::vec3& center) : center_(center) {}

Collider::~Collider() {
    if (registered_) PhysicsImpl::UnregisterCollider(this);
}

void Collider::setIsTrigger(bool t) {
    if (t == isTrigger_) return;
    isTrigger_ = t;
    ShapeChanged();
}

void Collider::setFriction(float f) { friction_ = std::max(0.0f, f); }
void Collider::setBounciness(float b) { bounciness_ = std::clamp(b, 0.0f, 1.0f); }

void Collider::setCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    shapeDirty_ = true;
    poseKnown_ = false;
    if (registered_) PhysicsImpl::MarkOwnerDirty(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    PhysicsState* s = PhysicsImpl::S();
    if (!s || !registered_) return nullptr;
    // Walk the hierarchy rather than trust the last step: the collider may have been reparented since.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        auto it = s->bodyOf.find(&t->gameObject());
        if (it != s->bodyOf.end()) return it->second;
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    if (!registered_ || !shape_) return {};
    btVector3 mn, mx;
    shape_->getAabb(PhysicsImpl::ColliderWorld(this), mn, mx);
    Bounds b;
    b.center = ToGlm((mn + mx) * 0.5f);
    b.extents = ToGlm((mx - mn) * 0.5f);
    return b;
}

void Collider::OnEnable() { PhysicsImpl::RegisterCollider(this); }
void Collider::OnDisable() { PhysicsImpl::UnregisterCollider(this); }

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale) const {
    glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(kMinExtent));
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    shape->setMargin(MarginFor(std::min({half.x, half.y, half.z})));
    return shape;
}
float BoxCollider::Volume(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(size_ * scale);
    return s.x * s.y * s.z;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale) const {
    glm::vec3 s = AbsScale(scale);
    return std::make_unique<btSphereShape>(std::max(kMinExtent, std::abs(radius_) * std::max({s.x, s.y, s.z})));
}
float SphereCollider::Volume(const glm::vec3& scale) const {
    glm::vec3 s = AbsScale(scale);
    float r = std::abs(radius_) * std::max({s.x, s.y, s.z});
    return 4.0f / 3.0f * kPi * r * r * r;
}

namespace {
// Radius and full height of a capsule along axis, after scaling.
std::pair<float, float> CapsuleSize(float radius, float height, int axis, const glm::vec3& scale) {
    glm::vec3 s = AbsScale(scale);
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(kMinExtent, std::abs(radius) * across);
    float h = std::max(2.0f * r, std::abs(height) * s[axis]);
    return {r, h};
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& scale) const {
    auto [r, h] = CapsuleSize(radius_, height_, direction_, scale);
    float straight = h - 2.0f * r;
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}
float CapsuleCollider::Volume(const glm::vec3& scale) const {
    auto [r, h] = CapsuleSize(radius_, height_, direction_, scale);
    return kPi * r * r * (h - 2.0f * r) + 4.0f / 3.0f * kPi * r * r * r;
}

std::unique_ptr<btCollisionShape> CylinderCollider::MakeShape(const glm::vec3& scale) const {
    glm::vec3 s = AbsScale(scale);
    float r = std::max(kMinExtent, std::abs(radius_) * std::max(s.x, s.z));
    float hh = std::max(kMinExtent, std::abs(height_) * s.y * 0.5f);
    auto shape = std::make_unique<btCylinderShape>(btVector3(r, hh, r));
    shape->setMargin(MarginFor(std::min(r, hh)));
    return shape;
}
float CylinderCollider::Volume(const glm::vec3& scale) const {
    glm::vec3 s = AbsScale(scale);
    float r = std::abs(radius_) * std::max(s.x, s.z);
    return kPi * r * r * std::abs(height_) * s.y;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const glm::vec3& scale) const {
    if (points_.empty()) {
        LogError("MeshCollider on '" + name() + "' has no points");
        return std::make_unique<btSphereShape>(kMinExtent);
    }
    auto hull = std::make_unique<btConvexHullShape>();
    glm::vec3 mn(1e30f), mx(-1e30f);
    HullKey key;
    key.reserve(points_.size());
    for (const glm::vec3& p : points_) {
        glm::vec3 q = p * scale;
        key.push_back({q.x, q.y, q.z});
        mn = glm::min(mn, q);
        mx = glm::max(mx, q);
    }
    for (const btVector3& corner : HullCorners(key)) hull->addPoint(corner, false);
    hull->recalcLocalAabb();
    glm::vec3 half = (mx - mn) * 0.5f;
    // The hull's margin lies outside its points, so keep it small.
    hull->setMargin(std::clamp(std::min({half.x, half.y, half.z}) * 0.05f, 1e-4f, 0.005f));
    return hull;
}
float MeshCollider::Volume(const glm::vec3& scale) const {
    if (points_.empty()) return 0.0f;
    glm::vec3 mn(1e30f), mx(-1e30f);
    for (const glm::vec3& p : points_) {
        mn = glm::min(mn, p * scale);
        mx = glm::max(mx, p * scale);
    }
    glm::vec3 d = mx - mn;
    return d.x * d.y * d.z * 0.5f;  // a hull fills roughly half its box
}

SphereHullCollider::SphereHullCollider(std::vector<glm::vec3> centres, float radius)
    : Collider(glm::vec3(0.0f)), radius_(radius) {
    setCentres(std::move(centres));
}

std::vector<glm::vec3> SphereHullCollider::centres() const {
    std::vector<glm::vec3> out;
    out.reserve(centres_.size());
    for (const glm::vec3& c : centres_) out.push_back(c + center());
    return out;
}

void SphereHullCollider::setCentres(std::vector<glm::vec3> c) {
    glm::vec3 mid(0.0f);
    for (const glm::vec3& p : c) mid += p;
    if (!c.empty()) mid /= static_cast<float>(c.size());
    for (glm::vec3& p : c) p -= mid;
    centres_ = std::move(c);
    setCenter(mid);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereHullCollider::MakeShape(const glm::vec3& scale) const {
    const glm::vec3 s = AbsScale(scale);
    const float r = std::max(kMinExtent, std::abs(radius_) * std::max({s.x, s.y, s.z}));
    if (centres_.empty()) return std::make_unique<btSphereShape>(r);
    // The margin is Bullet's rounding around the hull of the centres: exactly the spheres' swept shape.
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& c : centres_) hull->addPoint(ToBt(c * scale), false);
    // Wing chains lie in one plane; the hull is left unoptimised, which a handful of centres never needs.
    hull->setMargin(r);
    hull->recalcLocalAabb();
    return hull;
}

float SphereHullCollider::Volume(const glm::vec3& scale) const {
    const glm::vec3 s = AbsScale(scale);
    const float r = std::abs(radius_) * std::max({s.x, s.y, s.z});
    return static_cast<float>(std::max<size_t>(1, centres_.size())) * 4.0f / 3.0f * kPi * r * r * r;
}

}  // namespace engine
