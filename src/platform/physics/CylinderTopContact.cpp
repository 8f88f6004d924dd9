// Contacts of convex shapes resting on the flat top of a static table (cylinder or prism), without GJK.
#include "platform/physics/CylinderTopContact.h"
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <algorithm>
#include <cmath>
#include <array>
#include <new>

namespace engine {
namespace {

btGjkEpaPenetrationDepthSolver g_depthSolver;  // what the default configuration gives the general test

// The flat top of a static table shape, in its own frame: the face at height `top` holds a disc of radius
// `flat` about the shape's axis, and nothing of the shape lies below `bottom`.
struct FlatTop {
    btScalar top = 0, bottom = 0, flat = 0;
};

// A cylinder upright in its frame: the face is flat out to the rounded rim.
bool CylinderTop(const btCylinderShape& cylinder, FlatTop& out) {
    if (cylinder.getUpAxis() != 1) return false;
    const btVector3 half = cylinder.getHalfExtentsWithMargin();
    if (std::abs(half.x() - half.z()) > 1e-5f * half.x()) return false;
    out = {half.y(), -half.y(), half.x() - cylinder.getMargin()};
    return out.flat > 0;
}

// A hull whose highest points make a face around its axis (a prism table): the face's polygon, lifted by the
// margin, and the largest disc about the axis it holds.
bool HullTop(const btConvexHullShape& hull, FlatTop& out) {
    const int n = hull.getNumPoints();
    if (n < 3) return false;
    btScalar hi = -BT_LARGE_FLOAT, lo = BT_LARGE_FLOAT;
    for (int i = 0; i < n; ++i) {
        hi = std::max(hi, hull.getScaledPoint(i).y());
        lo = std::min(lo, hull.getScaledPoint(i).y());
    }
    const btScalar eps = 1e-4f * std::max<btScalar>(1, hi - lo);
    // Asked every substep for every shape on the table: no allocation. Tables have a handful of corners.
    std::array<std::pair<btScalar, btVector3>, 64> face;  // by angle about the axis
    size_t count = 0;
    for (int i = 0; i < n; ++i) {
        const btVector3 p = hull.getScaledPoint(i);
        if (p.y() < hi - eps) continue;
        if (count == face.size()) return false;
        face[count++] = {std::atan2(p.z(), p.x()), p};
    }
    if (count < 3) return false;
    std::sort(face.begin(), face.begin() + count, [](const auto& a, const auto& b) { return a.first < b.first; });
    btScalar flat = BT_LARGE_FLOAT;
    for (size_t i = 0; i < count; ++i) {
        const btVector3& a = face[i].second;
        const btVector3& b = face[(i + 1) % count].second;
        const btScalar ex = b.x() - a.x(), ez = b.z() - a.z();
        const btScalar len = std::sqrt(ex * ex + ez * ez);
        if (len < eps) continue;
        // Distance of the axis from the edge's line; negative when the axis lies outside the face.
        flat = std::min(flat, (a.x() * ez - a.z() * ex) / len);
    }
    out = {hi + hull.getMargin(), lo - hull.getMargin(), flat};
    return flat > 0 && flat < BT_LARGE_FLOAT;
}

bool FlatTopOf(const btCollisionObjectWrapper* w, FlatTop& out) {
    if (!w->getCollisionObject()->isStaticObject()) return false;
    const btCollisionShape* shape = w->getCollisionShape();
    if (shape->getShapeType() == CYLINDER_SHAPE_PROXYTYPE) return CylinderTop(*static_cast<const btCylinderShape*>(shape), out);
    if (shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) return HullTop(*static_cast<const btConvexHullShape*>(shape), out);
    return false;
}

class Algorithm : public btActivatingCollisionAlgorithm {
public:
    Algorithm(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& ci,
              const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1)
        : btActivatingCollisionAlgorithm(ci, w0, w1), manifold_(shared) {
        if (!manifold_ && m_dispatcher->needsCollision(w0->getCollisionObject(), w1->getCollisionObject())) {
            manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
            ownManifold_ = true;
        }
    }

    ~Algorithm() override {
        if (general_) {
            general_->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(general_);
        }
        if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* out) override {
        if (!manifold_) return;
        if (!FaceContact(w0, w1, out)) General(w0, w1).processCollision(w0, w1, info, out);
        if (ownManifold_ && manifold_->getNumContacts()) {
            out->setPersistentManifold(manifold_);
            out->refreshContactPoints();
        }
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

private:
    // The general test writes into the same manifold, so contacts carry over when a shape crosses the rim.
    btCollisionAlgorithm& General(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1) {
        if (!general_) {
            btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
            ci.m_manifold = manifold_;
            void* mem = m_dispatcher->allocateCollisionAlgorithm(sizeof(btConvexConvexAlgorithm));
            general_ = new (mem) btConvexConvexAlgorithm(manifold_, ci, w0, w1, &g_depthSolver, 0, 3);
        }
        return *general_;
    }

    bool FaceContact(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, btManifoldResult* out) {
        const btCollisionObjectWrapper* tableWrap = w1;
        const btCollisionObjectWrapper* shapeWrap = w0;
        FlatTop face;
        if (!TopOf(1, w1, face)) {
            if (!TopOf(0, w0, face)) return false;
            std::swap(tableWrap, shapeWrap);
        }
        if (!shapeWrap->getCollisionShape()->isConvex()) return false;
        auto* shape = static_cast<const btConvexShape*>(shapeWrap->getCollisionShape());

        const btTransform& tableWorld = tableWrap->getWorldTransform();
        const btTransform local = tableWorld.inverseTimes(shapeWrap->getWorldTransform());  // in the table's frame
        const btScalar flat = face.flat;
        btVector3 lo, hi;
        shape->getAabb(local, lo, hi);
        const btScalar reach = std::sqrt(std::max(lo.x() * lo.x(), hi.x() * hi.x()) + std::max(lo.z() * lo.z(), hi.z() * hi.z()));
        if (reach >= flat || lo.y() <= face.bottom) return false;
        const btVector3 down = local.getBasis().transpose() * btVector3(0, -1, 0);
        const btVector3 lowest = local(shape->localGetSupportingVertex(down));  // margin included
        const btScalar gap = lowest.y() - face.top;
        // Pressed in deeper than it is from the rim, the shape might come out sideways sooner.
        if (-gap >= flat - reach) return false;

        out->setPersistentManifold(manifold_);
        if (gap < manifold_->getContactBreakingThreshold() + out->m_closestPointDistanceThreshold) {
            const btVector3 up = tableWorld.getBasis().getColumn(1);
            const btVector3 onTable = tableWorld(btVector3(lowest.x(), face.top, lowest.z()));
            // The normal belongs to the manifold's second body and points at its first, whichever order the
            // result holds them in (a compound hands its children over either way round).
            if (manifold_->getBody1() == tableWrap->getCollisionObject())
                out->addContactPoint(up, onTable, gap);
            else
                out->addContactPoint(-up, onTable + up * gap, gap);
        }
        return true;
    }

    // Each side's flat top, worked out once for the shape it has: a pair keeps its shapes (a changed shape takes
    // the object out of the world and this pair with it), and a prism's face is a sort of its corners.
    bool TopOf(int side, const btCollisionObjectWrapper* w, FlatTop& out) {
        Known& k = known_[side];
        if (k.shape != w->getCollisionShape()) {
            k.shape = w->getCollisionShape();
            k.ok = FlatTopOf(w, k.top);
        }
        out = k.top;
        return k.ok;
    }

    struct Known {
        const btCollisionShape* shape = nullptr;
        bool ok = false;
        FlatTop top;
    };
    Known known_[2];
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
    btCollisionAlgorithm* general_ = nullptr;
};

struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
        return new (mem) Algorithm(ci.m_manifold, ci, w0, w1);
    }
};

CreateFunc g_create;

}  // namespace

void CylinderTopContact::Register(btCollisionDispatcher& dispatcher) {
    // The shapes tops, wings and debris are made of; which side is the table is decided per pair.
    const int shapes[] = {SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE};
    for (int table : {CYLINDER_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE})
        for (int type : shapes) {
            dispatcher.registerCollisionCreateFunc(type, table, &g_create);
            dispatcher.registerCollisionCreateFunc(table, type, &g_create);
        }
}

}  // namespace engine
