// Trigger overlaps by GJK alone: a top sitting deep inside a big trigger would cost a full
// penetration-depth solve for every shape pair on every substep.
#include "platform/physics/PhysicsInternal.h"
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <algorithm>

namespace engine {
namespace {

struct Leaf {
    const btConvexShape* shape;
    btTransform world;
    Collider* collider;
    // World bounds, worked out the first time a pair the layers allow needs them (a hull's bounds walk its
    // points, and most leaves of a top never meet the trigger's layer).
    btVector3 min{0, 0, 0}, max{0, 0, 0};
    bool bounded = false;
    void Bound() {
        if (bounded) return;
        shape->getAabb(world, min, max);
        bounded = true;
    }
};

void Add(std::vector<Leaf>& out, const btCollisionShape* shape, const btTransform& world, Collider* c) {
    out.push_back({static_cast<const btConvexShape*>(shape), world, c});
}

// Whether one leaf lies wholly inside the other's box, upright cylinder or sphere, as a top's pieces lie inside
// the table's volume: then they meet without GJK. The inner shape is taken by its bounds in the outer one's frame
// and the outer one without its rounded margin, so the answer is never a guess.
bool WhollyInside(const Leaf& inner, const Leaf& outer) {
    const btCollisionShape* shape = outer.shape;
    const int type = shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != CYLINDER_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return false;
    btVector3 lo, hi;
    inner.shape->getAabb(outer.world.inverseTimes(inner.world), lo, hi);
    const btVector3 far(std::max(-lo.x(), hi.x()), std::max(-lo.y(), hi.y()), std::max(-lo.z(), hi.z()));
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
        return far.length2() <= r * r;
    }
    if (type == BOX_SHAPE_PROXYTYPE) {
        const auto* box = static_cast<const btBoxShape*>(shape);
        const btVector3 core = box->getHalfExtentsWithoutMargin();
        return far.x() <= core.x() && far.y() <= core.y() && far.z() <= core.z();
    }
    const auto* cylinder = static_cast<const btCylinderShape*>(shape);
    if (cylinder->getUpAxis() != 1) return false;
    const btVector3 core = cylinder->getHalfExtentsWithoutMargin();
    const btScalar radius = std::min(core.x(), core.z());
    return far.y() <= core.y() && far.x() * far.x() + far.z() * far.z() <= radius * radius;
}

// Whether every piece of the object's shape is convex (GJK can test it).
bool AllConvex(const btCollisionObject* obj) {
    const btCollisionShape* shape = obj->getCollisionShape();
    if (!shape->isCompound()) return shape->isConvex();
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (!compound->getChildShape(i)->isConvex()) return false;
    return true;
}

// The convex pieces of an object with the collider each stands for; false when one is not convex.
bool Leaves(const btCollisionObject* obj, std::vector<Leaf>& out) {
    const btCollisionShape* shape = obj->getCollisionShape();
    const btTransform& t = obj->getWorldTransform();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape* child = compound->getChildShape(i);
            if (!child->isConvex()) return false;
            Collider* c = PhysicsImpl::ColliderOf(obj, i);
            if (c) Add(out, child, t * compound->getChildTransform(i), c);
        }
        return true;
    }
    if (!shape->isConvex()) return false;
    if (Collider* c = PhysicsImpl::ColliderOf(obj, -1)) Add(out, shape, t, c);
    return true;
}

}  // namespace

void PhysicsImpl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool trigger =
        ((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    if (!trigger || !AllConvex(o0) || !AllConvex(o1)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // Overlap is reported once per fixed step, so it is enough to look on its last substep; the other
    // substeps build nothing at all.
    if (PhysicsState* s = S(); s && s->substep != s->substepsThisStep - 1) return;
    if (!dispatcher.needsCollision(o0, o1)) return;
    // Pairs are tested one at a time, so one pair of buffers serves them all.
    static std::vector<Leaf> a, b;
    a.clear();
    b.clear();
    Leaves(o0, a);
    Leaves(o1, b);
    for (Leaf& x : a) {
        for (Leaf& y : b) {
            if (x.collider == y.collider || !PairAllowed(x.collider, y.collider)) continue;
            x.Bound();
            y.Bound();
            if (!TestAabbAgainstAabb2(x.min, x.max, y.min, y.max)) continue;
            const bool inside = WhollyInside(x, y) || WhollyInside(y, x);
            if (!inside) {
                btGjkEpaSolver2::sResults r;
                btVector3 guess = y.world.getOrigin() - x.world.getOrigin();
                // Distance() is GJK only and measures between the shapes' cores: it answers false when the cores
                // intersect, otherwise their distance. Each shape is its core grown by its margin (a sphere's core
                // is its centre), so the shapes meet while that distance is within the two margins.
                if (btGjkEpaSolver2::Distance(x.shape, x.world, y.shape, y.world, guess, r) &&
                    r.distance > x.shape->getMargin() + y.shape->getMargin())
                    continue;
            }
            glm::vec3 mid = ToGlm((x.world.getOrigin() + y.world.getOrigin()) * 0.5f);
            glm::vec3 n = ToGlm(x.world.getOrigin() - y.world.getOrigin());
            float len = glm::length(n);
            RecordPoint(x.collider, y.collider, true, mid, len > 1e-6f ? n / len : glm::vec3(0, 1, 0), 0.0f, 0.0f);
        }
    }
}

}  // namespace engine
