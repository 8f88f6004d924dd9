// The Bullet world behind Physics: installation, keeping bodies in step with the scene, stepping and queries.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/CylinderTopContact.h"
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Deliberately never freed at exit: objects still alive then unregister from it in their destructors,
// whatever order static destructors run in. Shutdown() frees it.
PhysicsState* g_state = nullptr;
// Outlives the state itself: Shutdown() frees g_state but leaves the hooks in Engine::Hooks(), so
// a second Install() must not push them again. The hooks do nothing while S() is null.
bool g_hooked = false;

// Lets Bullet's broadphase put the question to ObjectsMayMeet() before it creates a pair. While
// this callback is set, Bullet skips its own group and mask test for pairs, so the whole decision
// lies there.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return PhysicsImpl::ObjectsMayMeet(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                           static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// Bullet asks this for every child of a compound, which is where ignoring one wing piece has to happen.
bool ChildShapesMayMeet(const btCollisionShape* s0, const btCollisionShape* s1) {
    // Prepare() stores the Collider in its shape's user pointer. A shape without one, such as the
    // probe sphere of OverlapSphere(), belongs to no collider and is let through.
    auto* a = static_cast<const Collider*>(s0->getUserPointer());
    auto* b = static_cast<const Collider*>(s1->getUserPointer());
    return !a || !b || PhysicsImpl::PairAllowed(a, b);
}

// Per-collider materials: Bullet would multiply the values of the whole bodies; we average the colliders'.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int, int) {
    // The wrapper holds the child shape when the object is a compound, so this reaches the
    // touching piece and not the whole body. Frictions of 0.2 and 0.6 give 0.4 here, where a
    // product would give 0.12.
    auto* a = static_cast<const Collider*>(w0->getCollisionShape()->getUserPointer());
    auto* b = static_cast<const Collider*>(w1->getCollisionShape()->getUserPointer());
    if (a && b) {
        cp.m_combinedFriction = (a->friction() + b->friction()) * 0.5f;
        cp.m_combinedRestitution = (a->bounciness() + b->bounciness()) * 0.5f;
        cp.m_combinedRollingFriction = 0.0f;
        cp.m_combinedSpinningFriction = 0.0f;
    }
    return true;
}

// Bullet calls ContactAdded() for a new contact point when at least one of the two objects carries
// this flag, so it has to be part of every set of flags written below.
constexpr int kCustomMaterial = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;

// Puts the lower id first, so ids (7, 3) and (3, 7) both become (3, 7) and one entry in
// ignoredPairs serves either argument order.
std::pair<std::uint64_t, std::uint64_t> IdPair(const Collider* a, const Collider* b) {
    std::uint64_t x = a->id(), y = b->id();
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

// A layer outside 0..31 counts as layer 0, which keeps both the index into layerMask and the bit
// shifts in range.
int LayerIndex(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

// The group and mask are given openly because Bullet would otherwise pick narrower ones for static
// and kinematic objects. With these, rays and contact tests can reach the object, and PairFilter
// sorts out the pairs.
void AddObject(PhysicsState& s, btCollisionObject* obj) {
    s.world->addCollisionObject(obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}
}  // namespace

// Triggers must be moved before Bullet detects collisions, or they would be tested where their
// body stood a substep ago. The counter goes up last, so GatherContacts() still runs under the
// index of the substep just simulated.
void StepWorld::internalSingleStepSimulation(btScalar timeStep) {
    PhysicsImpl::PlaceAttachedTriggers();
    btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
    PhysicsImpl::GatherContacts();
    if (PhysicsState* s = PhysicsImpl::S()) ++s->substep;
}

// Bullet calls this after the constraint solver has changed the velocities and before it moves the
// bodies by them. Limits enforced at this point therefore also hold against whatever the solver
// added.
void StepWorld::integrateTransforms(btScalar timeStep) {
    PhysicsImpl::EnforceLimits();
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

PhysicsState* PhysicsImpl::S() { return g_state; }

// ---- registration ----

void PhysicsImpl::RegisterBody(Rigidbody* rb) {
    // Creates the Bullet body but leaves it out of the world; the dirty flag makes the next
    // Prepare() build its shape and add it. A second Rigidbody on the same object keeps a null
    // body_, which UnregisterBody() takes as nothing to undo.
    PhysicsState* s = S();
    if (!s || rb->body_) return;
    const GameObject* go = &rb->gameObject();
    if (s->bodyOf.count(go)) {
        LogError("'" + go->name + "' already has a Rigidbody; the second one is ignored");
        return;
    }
    // An empty placeholder, since btRigidBody wants a shape at construction. Rebuild() swaps in
    // the real compound before the body enters the world.
    rb->compound_ = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, rb->compound_.get(), ToBt(rb->inertia_));
    rb->body_ = std::make_unique<btRigidBody>(info);
    rb->body_->setUserPointer(rb);
    rb->body_->setUserIndex(kBodyObject);
    rb->dirty_ = true;
    rb->inWorld_ = false;
    // A marker meaning that no Transform version has been copied to Bullet yet, so a comparison
    // with the real version reports a difference.
    rb->writtenVersion_ = ~0ull;
    s->bodies.push_back(rb);
    s->bodyOf[go] = rb;
    // Prepare() compares this count with the one each collider last saw, so a new body makes the
    // colliders look for their owner again even though none of their transforms changed.
    ++s->bodiesChanged;
}

void PhysicsImpl::UnregisterBody(Rigidbody* rb) {
    PhysicsState* s = S();
    if (!s || !rb->body_) return;
    // The world keeps a raw pointer to the body, so it has to let go before body_ is reset further
    // down.
    if (rb->inWorld_) s->world->removeRigidBody(rb->body_.get());
    for (Collider* c : s->colliders)
        if (c->owner_ == rb) {
            // Without an owner or a known pose, the collider is worked out afresh in the next
            // Prepare(). That may find another body further up the hierarchy, or leave the
            // collider standing in the world as a static one.
            c->owner_ = nullptr;
            c->childIndex_ = -1;
            c->poseKnown_ = false;
        }
    std::erase(s->bodies, rb);
    s->bodyOf.erase(&rb->gameObject());
    ++s->bodiesChanged;
    rb->body_.reset();
    rb->compound_.reset();
    rb->solids_.clear();
    rb->triggers_.clear();
    rb->inWorld_ = false;
    rb->hasTarget_ = false;
}

void PhysicsImpl::RegisterCollider(Collider* c) {
    // Registration just lists the collider and marks what is stale. Its shape, its owner and its
    // collision object, if it needs one, are made by the next Prepare(), so the order in which
    // bodies and colliders register does not matter.
    PhysicsState* s = S();
    if (!s || c->registered_) return;
    c->registered_ = true;
    c->poseKnown_ = false;
    c->placeDirty_ = true;
    if (!c->shape_) c->shapeDirty_ = true;
    s->colliders.push_back(c);
}

void PhysicsImpl::UnregisterCollider(Collider* c) {
    PhysicsState* s = S();
    if (!s || !c->registered_) return;
    c->registered_ = false;
    std::erase(s->colliders, c);
    if (c->object_) {
        // Removal from the world comes first, because the world holds a raw pointer to the object
        // that the next line frees.
        s->world->removeCollisionObject(c->object_.get());
        c->object_.reset();
    }
    if (c->owner_) c->owner_->dirty_ = true;
    // A compound may still point at the shape until its body is rebuilt.
    if (c->shape_) s->retiredShapes.push_back(std::move(c->shape_));
    // The shape has just been handed to retiredShapes, so a collider that is registered again has
    // to make a new one.
    c->shapeDirty_ = true;
    c->owner_ = nullptr;
    c->childIndex_ = -1;
    const std::uint64_t id = c->id();
    // An ignored pair lasts only while both of its colliders stay registered. Disabling one and
    // enabling it again means IgnoreCollision() has to be called anew.
    std::erase_if(s->ignoredPairs, [id](const auto& p) { return p.first == id || p.second == id; });
    ForgetContacts(c);
}

void PhysicsImpl::MarkOwnerDirty(Collider* c) {
    if (c->owner_) c->owner_->dirty_ = true;
}

// ---- keeping Bullet in step with the scene ----

btTransform PhysicsImpl::BodyWorldFromTransform(const Rigidbody* rb, const glm::vec3& pos, const glm::quat& rot) {
    // Bullet places a body by its centre of mass, the Transform by its own origin. A body at (10,
    // 0, 0) turned 90 degrees about Z, with com_ (1, 0, 0), gets its Bullet origin at (10, 1, 0).
    // WriteBack() undoes this with -com_.
    btTransform t = ToBt(pos, rot);
    return t * btTransform(btQuaternion::getIdentity(), ToBt(rb->com_));
}

btTransform PhysicsImpl::ColliderWorld(const Collider* c) {
    // A collider with its own object is read from there, and a solid piece from its place in the
    // body's compound. The last line is the fallback: the stored offset, which is a world pose
    // when the collider has no owner.
    if (c->object_) return c->object_->getWorldTransform();
    const Rigidbody* rb = c->owner_;
    if (rb && rb->inWorld_ && c->childIndex_ >= 0 && c->childIndex_ < rb->compound_->getNumChildShapes())
        return rb->body_->getWorldTransform() * rb->compound_->getChildTransform(c->childIndex_);
    return ToBt(c->offsetPos_, c->offsetRot_);
}

namespace {
// Finds the collider's body and its pose in that body's frame (in the world when there is none).
void SyncCollider(PhysicsState& s, Collider* c, Rigidbody*& owner, glm::vec3& P, glm::quat& R, glm::vec3& S) {
    // Climbs from the collider and folds in one local transform per level, stopping before the
    // body's own, so a collider on the body's object keeps the identity pose. With no body, a
    // child at x = 1 under a root at x = 5 with scale 2 ends at x = 5 + 2 * 1 = 7.
    P = glm::vec3(0.0f);
    R = glm::quat(1, 0, 0, 0);
    S = glm::vec3(1.0f);
    owner = nullptr;
    for (const Transform* t = &c->transform(); t; t = t->parent()) {
        auto it = s.bodyOf.find(&t->gameObject());
        if (it != s.bodyOf.end()) {
            owner = it->second;
            return;
        }
        P = t->localPosition() + t->localRotation() * (t->localScale() * P);
        R = t->localRotation() * R;
        S = t->localScale() * S;
    }
}
// The newest change of a transform from the collider's own up to its owner's (not included; to the root
// when it has none). Only these move the collider within its owner's frame.
unsigned long long ChainVersion(const Collider* c, const Rigidbody* owner) {
    const Transform* stop = owner ? &owner->transform() : nullptr;
    unsigned long long v = 0;
    for (const Transform* t = &c->transform(); t && t != stop; t = t->parent()) v = std::max(v, t->ownVersion());
    return v;
}
}  // namespace

void PhysicsImpl::Prepare() {
    // The phases depend on each other: owners, offsets and shapes first, then the compounds built
    // from them, then the separate objects of static colliders and triggers, then body poses, and
    // at the end the release of old shapes. Step() and the queries both start here, so changes
    // made between steps are seen by either.
    PhysicsState* s = S();
    if (!s) return;
    for (Collider* c : s->colliders) {
        // A wing hull or a tip rides with its top: its pose in the top's frame is worked out again only when
        // something between them moved or a body came or went, not on every step the top itself moves.
        Rigidbody* owner = c->owner_;
        glm::vec3 P = c->relPos_, S = c->relScale_;
        glm::quat R = c->relRot_;
        if (!c->poseKnown_ || c->bodiesSeen_ != s->bodiesChanged || ChainVersion(c, owner) != c->chainVersion_) {
            SyncCollider(*s, c, owner, P, R, S);
            // Taken again with the owner just found, because a different owner changes where the
            // chain stops.
            c->chainVersion_ = ChainVersion(c, owner);
            c->bodiesSeen_ = s->bodiesChanged;
        }
        if (owner != c->owner_) {
            // Both bodies need a rebuild: the old one still has the piece in its compound and the
            // new one lacks it. Clearing poseKnown_ makes the offsets count as changed even if the
            // numbers happen to match.
            if (c->owner_) c->owner_->dirty_ = true;
            if (owner) owner->dirty_ = true;
            c->owner_ = owner;
            c->childIndex_ = -1;
            c->poseKnown_ = false;
        }
        // Read on every pass because ChainVersion() stops short of the owner, so a change in the
        // owner's scale would not show up in the version.
        glm::vec3 ownerScale = owner ? owner->transform().lossyScale() : glm::vec3(1.0f);
        bool changed = !c->poseKnown_ || P != c->relPos_ || R != c->relRot_ || S != c->relScale_ ||
                       ownerScale != c->ownerScale_;
        if (changed) {
            c->relPos_ = P;
            c->relRot_ = R;
            c->relScale_ = S;
            c->ownerScale_ = ownerScale;
            c->poseKnown_ = true;
            c->placeDirty_ = true;
            glm::vec3 shapeScale = ownerScale * S;
            if (shapeScale != c->shapeScale_) c->shapeDirty_ = true;
            c->shapeScale_ = shapeScale;
            // Bullet transforms carry no scale, so it is baked into the offset. With P at x = 1,
            // no rotation, S = 2, a centre at x = 0.5 and an owner scale of 3, the result is 3 *
            // (1 + 2 * 0.5) = 6.
            c->offsetPos_ = ownerScale * (P + R * (S * c->center_));
            c->offsetRot_ = R;
            // Triggers are not part of the compound, so moving one spares the body a rebuild.
            // PlaceAttachedTriggers() picks up the new offset.
            if (owner && !c->isTrigger_) owner->dirty_ = true;
        }
        if (c->shapeDirty_) {
            // The old shape is parked, not freed, because the body's compound or the collider's
            // own object may still point at it until the loops below have run.
            if (c->shape_) s->retiredShapes.push_back(std::move(c->shape_));
            c->shape_ = c->MakeShape(c->shapeScale_);
            c->shape_->setUserPointer(c);
            c->shapeDirty_ = false;
            if (owner && !c->isTrigger_) owner->dirty_ = true;
        }
    }
    // Has to wait until the loop above has finished, since a rebuild reads the shapes and offsets
    // of all solids of the body, not just those of the collider that marked it dirty.
    for (Rigidbody* rb : s->bodies)
        if (rb->dirty_) Rebuild(rb);

    // Static colliders and triggers have their own collision objects.
    for (Collider* c : s->colliders) {
        // A solid piece of a body lives in the compound and must not have an object of its own as
        // well. A trigger that became solid, or a static collider that gained a body, therefore
        // gives its object up here.
        bool wanted = c->isTrigger_ || !c->owner_;
        if (!wanted) {
            if (c->object_) {
                s->world->removeCollisionObject(c->object_.get());
                c->object_.reset();
            }
            continue;
        }
        // A trigger on a body is flagged kinematic because it is carried along by code, while a
        // collider without a body is static. The no-response flag keeps triggers from pushing
        // anything.
        int flags = kCustomMaterial | (c->isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0) |
                    (c->owner_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
        bool fresh = !c->object_;
        if (fresh) {
            c->object_ = std::make_unique<btCollisionObject>();
            c->object_->setUserPointer(c);
            c->object_->setUserIndex(kColliderObject);
        } else if (c->object_->getCollisionShape() != c->shape_.get() || c->object_->getCollisionFlags() != flags) {
            // Taking the object out also drops Bullet's cached pairs, which were set up for the
            // old shape and flags. Marking it fresh puts it back below with the new ones.
            s->world->removeCollisionObject(c->object_.get());
            fresh = true;
        }
        if (fresh) {
            c->object_->setCollisionShape(c->shape_.get());
            c->object_->setCollisionFlags(flags);
            // Static solids rest; anything that can move or sense must stay awake for the dispatcher.
            c->object_->forceActivationState(c->isTrigger_ || c->owner_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            c->placeDirty_ = true;
        }
        // An ownerless collider's offset is already its world pose. For a trigger on a body it is
        // relative to that body, so PlaceAttachedTriggers() sets the pose instead. Shape and pose
        // come before AddObject(), which computes the bounding box from them.
        if (c->placeDirty_ && !c->owner_) c->object_->setWorldTransform(ToBt(c->offsetPos_, c->offsetRot_));
        if (fresh) AddObject(*s, c->object_.get());
        else if (c->placeDirty_) s->world->updateSingleAabb(c->object_.get());
        c->placeDirty_ = false;
    }

    for (Rigidbody* rb : s->bodies) {
        if (!rb->inWorld_) continue;
        btRigidBody* b = rb->body_.get();
        if (rb->sleeping_ && b->getActivationState() != ISLAND_SLEEPING) rb->WakeUp();  // hit by something
        Transform& tr = rb->transform();
        // The target goes into the Transform first, so the version read below covers it and the
        // move reaches Bullet by the same path as a move by code.
        if (rb->isKinematic_ && rb->hasTarget_) {
            tr.SetPositionAndRotation(rb->targetPos_, rb->targetRot_);
            rb->hasTarget_ = false;
        }
        unsigned long long v = tr.version();
        // An equal version means the Transform still holds what physics last wrote or read, so
        // Bullet's own pose stays as it is and is not replaced by a rounded copy of itself.
        if (v == rb->writtenVersion_) continue;
        btTransform t = BodyWorldFromTransform(rb, tr.position(), tr.rotation());
        b->setWorldTransform(t);
        // Kinematic bodies keep their previous pose so Bullet derives the velocity they push with.
        if (!rb->isKinematic_) b->setInterpolationWorldTransform(t);
        s->world->updateSingleAabb(b);
        rb->writtenVersion_ = v;
        rb->poseHistory_ = false;  // a move by code: nothing to draw between
    }
    // Comes last on purpose: before Rebuild() and the object loop have run, compounds and objects
    // can still hold pointers to these shapes.
    s->retiredShapes.clear();
}

void PhysicsImpl::Rebuild(Rigidbody* rb) {
    // Takes the body out of the world, builds a new compound with its mass distribution, and adds
    // the body back. The btRigidBody itself is kept, so its velocities survive the change.
    PhysicsState* s = S();
    btRigidBody* b = rb->body_.get();
    if (rb->inWorld_) {
        s->world->removeRigidBody(b);
        rb->inWorld_ = false;
    }
    // Both lists are refilled in the order of s->colliders. The position in solids_ is also the
    // child index in the compound, and ColliderOf() relies on the two matching.
    rb->solids_.clear();
    rb->triggers_.clear();
    for (Collider* c : s->colliders) {
        if (c->owner_ != rb) continue;
        (c->isTrigger_ ? rb->triggers_ : rb->solids_).push_back(c);
    }

    std::vector<float> volumes;
    float total = 0.0f;
    for (Collider* c : rb->solids_) {
        volumes.push_back(std::max(0.0f, c->Volume(c->shapeScale_)));
        total += volumes.back();
    }
    const size_t n = rb->solids_.size();
    // Splits the mass by volume: pieces of 1 and 3 get 0.25 and 0.75. If no piece has any volume
    // they share equally, which avoids a division by zero. With no solids the loops that call this
    // do not run.
    auto share = [&](size_t i) { return total > 0.0f ? volumes[i] / total : 1.0f / static_cast<float>(n); };
    if (!rb->customCom_) {
        glm::vec3 com(0.0f);
        // The weighted mean of the piece positions. Shares of 0.25 at x = 0 and 0.75 at x = 4 put
        // the centre of mass at x = 3.
        for (size_t i = 0; i < n; ++i) com += share(i) * rb->solids_[i]->offsetPos_;
        rb->com_ = com;
    }
    if (!rb->customInertia_) {
        // Parallel-axis sum of the pieces; Bullet takes a diagonal tensor, so the products are dropped.
        btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (size_t i = 0; i < n; ++i) {
            Collider* c = rb->solids_[i];
            float m = rb->mass_ * share(i);
            btVector3 li;
            c->shape_->calculateLocalInertia(m, li);
            btMatrix3x3 r(ToBt(c->offsetRot_));
            btMatrix3x3 diag(li.x(), 0, 0, 0, li.y(), 0, 0, 0, li.z());
            // Turns the piece's own diagonal tensor into the body's axes, so a tilted piece
            // resists rotation about the right directions.
            btMatrix3x3 inertia = r * diag * r.transpose();
            btVector3 d = ToBt(c->offsetPos_ - rb->com_);
            float d2 = d.length2();
            // Adds what the distance from the centre of mass contributes. A piece of mass 2 at d =
            // (3, 0, 0) adds nothing about X and 2 * 9 = 18 about both Y and Z.
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    inertia[row][col] += m * ((row == col ? d2 : 0.0f) - d[row] * d[col]);
            sum = btMatrix3x3(sum[0] + inertia[0], sum[1] + inertia[1], sum[2] + inertia[2]);
        }
        // A body without solids gets its mass as the inertia on each axis, so it can still turn.
        // The floor in the next line matters because Bullet reads a zero component as infinite
        // inertia and would lock that axis.
        glm::vec3 diag = n ? glm::vec3(sum[0][0], sum[1][1], sum[2][2]) : glm::vec3(rb->mass_);
        rb->inertia_ = glm::max(diag, glm::vec3(1e-7f));
    }

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i) {
        Collider* c = rb->solids_[i];
        // Children are placed relative to the centre of mass, since that is the origin of the
        // Bullet body.
        compound->addChildShape(btTransform(ToBt(c->offsetRot_), ToBt(c->offsetPos_ - rb->com_)), c->shape_.get());
        c->childIndex_ = static_cast<int>(i);
    }
    for (Collider* c : rb->triggers_) c->childIndex_ = -1;
    // The body is pointed at the new compound before the next line destroys the old one.
    b->setCollisionShape(compound.get());
    rb->compound_ = std::move(compound);

    // Mass and collision flags have to be set before addRigidBody(), because Bullet decides while
    // adding whether the body is static and whether it receives the world's gravity.
    ApplyBodySettings(rb);
    Transform& tr = rb->transform();
    // A pending kinematic target takes precedence over the Transform, which has not been moved
    // there yet.
    glm::vec3 pos = rb->hasTarget_ ? rb->targetPos_ : tr.position();
    glm::quat rot = rb->hasTarget_ ? rb->targetRot_ : tr.rotation();
    btTransform t = BodyWorldFromTransform(rb, pos, rot);
    b->setWorldTransform(t);
    b->setInterpolationWorldTransform(t);
    s->world->addRigidBody(b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ApplyBodySettings(rb);  // adding a body resets its gravity to the world's
    rb->inWorld_ = true;
    rb->dirty_ = false;
    // With a target pending, the Transform gets its new pose later in Prepare(). The marker value
    // makes sure the version check there does not skip the body.
    rb->writtenVersion_ = rb->hasTarget_ ? ~0ull : tr.version();
    rb->poseHistory_ = false;
}

void PhysicsImpl::ApplyBodySettings(Rigidbody* rb) {
    PhysicsState* s = S();
    btRigidBody* b = rb->body_.get();
    if (!s || !b) return;
    const bool kin = rb->isKinematic_;
    // A zero mass gives the body a zero inverse mass, so contacts cannot push it. setMassProps()
    // also marks such a body static, which is why the collision flags are written after it: they
    // replace that mark with the kinematic one.
    b->setMassProps(kin ? 0.0f : rb->mass_, kin ? btVector3(0, 0, 0) : ToBt(rb->inertia_));
    b->updateInertiaTensor();
    b->setCollisionFlags(kCustomMaterial | (kin ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
    using RC = RigidbodyConstraints;
    RC c = rb->constraints_;
    // A factor of 0 stops the solver from changing the velocity along a frozen axis.
    // EnforceLimits() multiplies by the same factors to remove velocity that was set there
    // directly.
    b->setLinearFactor(btVector3(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                                 HasFlag(c, RC::FreezePositionZ) ? 0 : 1));
    b->setAngularFactor(btVector3(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                                  HasFlag(c, RC::FreezeRotationZ) ? 0 : 1));
    // The explicit gyroscopic term gains energy on a fast spinner; the implicit body form is stable.
    b->setFlags(BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY | (rb->useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY));
    // Has to follow setMassProps(), since Bullet stores gravity as a force computed from the
    // current mass.
    b->setGravity(rb->useGravity_ && !kin ? ToBt(s->gravity) : btVector3(0, 0, 0));
    b->setDamping(0.0f, 0.0f);  // drag is ours, applied once per step
    // With thresholds of zero no speed counts as slow enough for Bullet's own sleeping. Putting
    // bodies to rest is left to SettleBodies() and Sleep().
    b->setSleepingThresholds(0.0f, 0.0f);
    b->setFriction(0.6f);
    b->setRollingFriction(0.0f);
    b->setSpinningFriction(0.0f);
    // A sleeping body keeps its activation state, so changing a setting or the gravity does not
    // wake it through this call.
    if (!rb->sleeping_) b->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsImpl::WriteBack() {
    PhysicsState* s = S();
    for (Rigidbody* rb : s->bodies) {
        if (!rb->inWorld_ || rb->isKinematic_ || rb->sleeping_) continue;
        btTransform t = rb->body_->getWorldTransform() *
                        btTransform(btQuaternion::getIdentity(), ToBt(-rb->com_));
        Transform& tr = rb->transform();
        // The last pose may serve as the start of the drawn motion only if nobody moved the
        // Transform since. Otherwise previous and current pose are set equal, and the body appears
        // at its new place without gliding there.
        const bool continuous = rb->poseHistory_ && tr.version() == rb->writtenVersion_;
        tr.SetPositionAndRotation(ToGlm(t.getOrigin()), glm::normalize(ToGlm(t.getRotation())));
        // Read after the write, so Prepare() recognises this pose as physics' own and does not
        // copy it back into Bullet.
        rb->writtenVersion_ = tr.version();
        rb->prevPos_ = continuous ? rb->currPos_ : tr.position();
        rb->prevRot_ = continuous ? rb->currRot_ : tr.rotation();
        rb->currPos_ = tr.position();
        rb->currRot_ = tr.rotation();
        rb->poseHistory_ = true;
    }
}

void PhysicsImpl::DrawBetweenSteps() {
    PhysicsState* s = S();
    if (!s) return;
    // Blends from the previous step's pose to the current one: x = 2 and x = 4 with a fraction of
    // 0.25 are drawn at 2.5. This changes the Transform without updating writtenVersion_, so
    // RestoreStepPoses() has to run before the next Prepare(), or the drawn pose would be taken
    // for a move by code.
    const float k = Time::fixedStepFraction;
    for (Rigidbody* rb : s->bodies) {
        if (!rb->inWorld_ || rb->isKinematic_ || rb->sleeping_ || !rb->poseHistory_) continue;
        Transform& tr = rb->transform();
        if (tr.version() != rb->writtenVersion_) {  // moved by code since the step: show it where it is
            rb->poseHistory_ = false;
            continue;
        }
        tr.SetPositionAndRotation(glm::mix(rb->prevPos_, rb->currPos_, k), glm::slerp(rb->prevRot_, rb->currRot_, k));
        rb->drawnBetween_ = true;
    }
}

void PhysicsImpl::RestoreStepPoses() {
    PhysicsState* s = S();
    if (!s) return;
    for (Rigidbody* rb : s->bodies) {
        if (!rb->drawnBetween_) continue;
        rb->drawnBetween_ = false;
        Transform& tr = rb->transform();
        tr.SetPositionAndRotation(rb->currPos_, rb->currRot_);
        rb->writtenVersion_ = tr.version();  // our own restore, not a move by code
    }
}

void Physics::InterpolateDrawnPoses() {
    // Separate from g_hooked and likewise kept across Shutdown(), so repeated calls install one
    // pair of hooks. Both hooks return at once while no world exists.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    FrameHooks& h = Engine::Hooks();
    // Before the renderer's own hook (installed after physics), and back before the next frame.
    h.render.insert(h.render.begin(), [] { PhysicsImpl::DrawBetweenSteps(); });
    h.endFrame.insert(h.endFrame.begin(), [] { PhysicsImpl::RestoreStepPoses(); });
}

void PhysicsImpl::PlaceAttachedTriggers() {
    PhysicsState* s = S();
    if (!s) return;
    for (Rigidbody* rb : s->bodies) {
        if (!rb->inWorld_ || rb->triggers_.empty()) continue;
        // Trigger offsets are measured from the Transform's origin, while Bullet's pose sits at
        // the centre of mass, so the pose is first shifted back by com_.
        btTransform origin = rb->body_->getWorldTransform() *
                             btTransform(btQuaternion::getIdentity(), ToBt(-rb->com_));
        for (Collider* c : rb->triggers_)
            if (c->object_) c->object_->setWorldTransform(origin * ToBt(c->offsetPos_, c->offsetRot_));
    }
}

void PhysicsImpl::EnforceLimits() {
    PhysicsState* s = S();
    if (!s) return;
    for (Rigidbody* rb : s->bodies) {
        if (!rb->inWorld_ || rb->isKinematic_) continue;
        btRigidBody* b = rb->body_.get();
        b->setLinearVelocity(b->getLinearVelocity() * b->getLinearFactor());
        btVector3 w = b->getAngularVelocity() * b->getAngularFactor();
        float len = w.length();
        // Shortens the vector and keeps its axis: a spin of 20 with a limit of 7 is multiplied by
        // 0.35.
        if (len > rb->maxAngularVelocity_ && len > 0.0f) w *= rb->maxAngularVelocity_ / len;
        b->setAngularVelocity(w);
    }
}

void PhysicsImpl::Step(float dt) {
    PhysicsState* s = S();
    if (!s || dt <= 0.0f) return;
    Prepare();
    for (Rigidbody* rb : s->bodies) {
        if (!rb->inWorld_) continue;
        btRigidBody* b = rb->body_.get();
        if (!rb->isKinematic_ && !rb->sleeping_) {
            // Drag is a linear cut over the whole step, however many substeps follow. A drag of 2
            // over 0.02 s leaves 0.96 of the speed; a drag of 100 would give a factor of -1, which
            // the clamp turns into a full stop instead of a reversal.
            b->setLinearVelocity(b->getLinearVelocity() * std::max(0.0f, 1.0f - rb->drag_ * dt));
            b->setAngularVelocity(b->getAngularVelocity() * std::max(0.0f, 1.0f - rb->angularDrag_ * dt));
        }
        // Recorded after drag but before any contact acts, so StartVelocity() can still tell how
        // fast the body was going before the solver changed it.
        rb->stepStartVelocity_ = ToGlm(b->getLinearVelocity());
    }
    // Both must be cleared together, because recordIndex stores positions in records.
    s->records.clear();
    s->recordIndex.clear();
    s->substep = 0;
    // Rounds up so that no substep exceeds the maximum by more than the small tolerance. If
    // kMaxSubstep were 0.01, a dt of 0.025 would give 3 substeps, while the 1e-3 keeps a dt of
    // 0.02 at 2 even when the division lands slightly above it.
    const int n = std::max(1, static_cast<int>(std::ceil(dt / Physics::kMaxSubstep - 1e-3f)));
    const float h = dt / static_cast<float>(n);
    s->substepsThisStep = n;
    // Half a substep of slack makes Bullet's accumulator always come out at exactly n substeps.
    s->world->stepSimulation(dt + 0.5f * h, n, h);
    WriteBack();
    // Comes after WriteBack(), which skips sleeping bodies. A body put to sleep earlier would miss
    // having its final pose written to the Transform.
    SettleBodies(dt);
}

void PhysicsImpl::SettleBodies(float dt) {
    // A body has to stay below both speeds for 0.25 s without a break, as one faster step sets
    // stillTime_ back to zero. With a dt of 0.02 that takes 13 steps in a row.
    constexpr float kStillSpeed = 0.1f, kStillSpin = 1.0f, kStillTime = 0.25f;
    for (Rigidbody* rb : S()->bodies) {
        if (!rb->sleepWhenSettled_ || !rb->inWorld_ || rb->isKinematic_ || rb->sleeping_) continue;
        const btRigidBody* b = rb->body_.get();
        const bool still = b->getLinearVelocity().length2() < kStillSpeed * kStillSpeed &&
                           b->getAngularVelocity().length2() < kStillSpin * kStillSpin;
        rb->stillTime_ = still ? rb->stillTime_ + dt : 0.0f;
        if (rb->stillTime_ >= kStillTime) {
            rb->stillTime_ = 0.0f;
            rb->Sleep();
        }
    }
}

// ---- filtering ----

Rigidbody* PhysicsImpl::BodyOf(const btCollisionObject* obj) {
    // The user index tells which type the user pointer has, so it must be checked before the cast.
    // An object with neither mark, such as the probe of OverlapSphere(), has no body.
    if (obj->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(obj->getUserPointer());
    if (obj->getUserIndex() == kColliderObject) return static_cast<Collider*>(obj->getUserPointer())->owner_;
    return nullptr;
}

Collider* PhysicsImpl::ColliderOf(const btCollisionObject* obj, int childIndex) {
    if (obj->getUserIndex() == kColliderObject) return static_cast<Collider*>(obj->getUserPointer());
    if (obj->getUserIndex() != kBodyObject) return nullptr;
    auto* rb = static_cast<Rigidbody*>(obj->getUserPointer());
    // The child index is the position in solids_, as set up by Rebuild(). Without a usable index
    // the answer is clear only when the body has a single solid; with several the result is null.
    if (childIndex >= 0 && childIndex < static_cast<int>(rb->solids_.size())) return rb->solids_[childIndex];
    return rb->solids_.size() == 1 ? rb->solids_[0] : nullptr;
}

bool PhysicsImpl::PairAllowed(const Collider* a, const Collider* b) {
    PhysicsState* s = S();
    if (!s) return true;
    // The flag and the empty check below skip the lookups when nothing is ignored, which matters
    // because this runs for child pairs of compounds too. One mask lookup is enough, since
    // IgnoreLayerCollision() keeps the masks symmetric.
    if (s->anyLayerIgnored) {
        int la = LayerIndex(a->gameObject().layer), lb = LayerIndex(b->gameObject().layer);
        if (!((s->layerMask[la] >> lb) & 1u)) return false;
    }
    if (!s->ignoredPairs.empty()) {
        if (s->ignoredPairs.count(IdPair(a, b))) return false;
    }
    return true;
}

bool PhysicsImpl::ObjectsMayMeet(const btCollisionObject* oa, const btCollisionObject* ob) {
    Rigidbody* ra = BodyOf(oa);
    Rigidbody* rb = BodyOf(ob);
    if (!ra && !rb) return false;  // two static colliders never report anything
    if (ra == rb) return false;    // parts of one body
    if ((ra && !ra->detectCollisions_) || (rb && !rb->detectCollisions_)) return false;
    Collider* ca = oa->getUserIndex() == kColliderObject ? static_cast<Collider*>(oa->getUserPointer()) : nullptr;
    Collider* cb = ob->getUserIndex() == kColliderObject ? static_cast<Collider*>(ob->getUserPointer()) : nullptr;
    bool trigger = (ca && ca->isTrigger_) || (cb && cb->isTrigger_);
    if (!trigger) {
        // Two objects that contacts cannot push, such as a kinematic body and a static collider,
        // have nothing to resolve. Triggers are exempt from this test because they report overlaps
        // whether or not anything can be pushed.
        bool dynA = ra && !ra->isKinematic_, dynB = rb && !rb->isKinematic_;
        if (!dynA && !dynB) return false;
    }
    // A body of one solid answers as that solid, so a burst of debris chips on a layer that ignores itself
    // never fills the pair cache. Bodies of several solids are sorted out child by child.
    if (!ca && ra && ra->solids_.size() == 1) ca = ra->solids_[0];
    if (!cb && rb && rb->solids_.size() == 1) cb = rb->solids_[0];
    if (ca && cb) return PairAllowed(ca, cb);
    // At least one side has several solids, so no single collider can answer yet.
    // ChildShapesMayMeet() decides for each pair of pieces later.
    return true;
}

void PhysicsImpl::CleanPairs(btCollisionObject* obj) {
    PhysicsState* s = S();
    // An object without a broadphase handle is not in the world and has no cached pairs.
    if (!s || !obj || !obj->getBroadphaseHandle()) return;
    s->world->getPairCache()->cleanProxyFromPairs(obj->getBroadphaseHandle(), s->dispatcher.get());
}

void PhysicsImpl::CleanAllPairs() {
    PhysicsState* s = S();
    if (!s) return;
    auto& objs = s->world->getCollisionObjectArray();
    for (int i = 0; i < objs.size(); ++i) CleanPairs(objs[i]);
}

// ---- Physics, the public face ----

void Physics::Install() {
    if (g_state) return;
    auto s = std::make_unique<PhysicsState>();
    s->config = std::make_unique<btDefaultCollisionConfiguration>();
    s->dispatcher = std::make_unique<btCollisionDispatcher>(s->config.get());
    s->dispatcher->setNearCallback(&PhysicsImpl::NearCallback);
    CylinderTopContact::Register(*s->dispatcher);
    s->broadphase = std::make_unique<btDbvtBroadphase>();
    s->solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to the four parts made before it, so they must outlive it;
    // Shutdown() resets the world first for that reason.
    s->world = std::make_unique<StepWorld>(s->dispatcher.get(), s->broadphase.get(), s->solver.get(), s->config.get());
    s->world->setGravity(ToBt(s->gravity));
    // Push overlaps apart by position only: pushing by velocity makes a body that lands hop off again.
    s->world->getSolverInfo().m_splitImpulse = 1;
    s->world->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    s->filter = std::make_unique<PairFilter>();
    s->world->getPairCache()->setOverlapFilterCallback(s->filter.get());
    std::fill(std::begin(s->layerMask), std::end(s->layerMask), 0xffffffffu);
    // Has to be set before the registration loops below, because RegisterBody() and
    // RegisterCollider() return without effect while S() is null.
    g_state = s.release();
    // These three are globals of Bullet and not settings of this world, so Shutdown() has to clear
    // them itself.
    gContactAddedCallback = ContactAdded;
    gCompoundChildShapePairCallback = ChildShapesMayMeet;
    gCompoundCompoundChildShapePairCallback = ChildShapesMayMeet;

    if (!g_hooked) {
        g_hooked = true;
        FrameHooks& h = Engine::Hooks();
        h.physicsStep.push_back([](float dt) { PhysicsImpl::Step(dt); });
        h.afterPhysics.push_back([] {
            if (PhysicsImpl::S()) PhysicsImpl::DispatchContacts();
        });
    }
    // Objects made before the world existed join it now.
    for (GameObject* o : World::Objects())
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) PhysicsImpl::RegisterBody(rb);
    for (GameObject* o : World::Objects())
        for (Collider* c : o->GetComponents<Collider>())
            if (c->isActiveAndEnabled()) PhysicsImpl::RegisterCollider(c);
}

void Physics::Shutdown() {
    PhysicsState* s = g_state;
    if (!s) return;
    // A copy, because UnregisterCollider() erases from s->colliders while this loop runs. The same
    // goes for the bodies below.
    auto colliders = s->colliders;
    for (Collider* c : colliders) PhysicsImpl::UnregisterCollider(c);
    auto bodies = s->bodies;
    for (Rigidbody* rb : bodies) PhysicsImpl::UnregisterBody(rb);
    // Unregistering the colliders moved their shapes here, and the compounds that pointed at them
    // went away with the bodies, so they can be freed now.
    s->retiredShapes.clear();
    s->world.reset();
    s->filter.reset();
    s->solver.reset();
    s->broadphase.reset();
    s->dispatcher.reset();
    s->config.reset();
    delete g_state;
    // From here on S() is null, so a component destroyed later finds no world and its
    // unregistering returns early.
    g_state = nullptr;
    gContactAddedCallback = nullptr;
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
}

bool Physics::installed() { return g_state != nullptr; }

glm::vec3 Physics::gravity() { return g_state ? g_state->gravity : glm::vec3(0.0f, -9.81f, 0.0f); }

void Physics::setGravity(const glm::vec3& g) {
    // Without a world the value is dropped, so gravity has to be set after Install().
    if (!g_state) return;
    g_state->gravity = g;
    g_state->world->setGravity(ToBt(g));
    // Bodies keep their own gravity in Bullet. Going through ApplyBodySettings() gives the new
    // value to those that use gravity and leaves zero on the others and on kinematic ones.
    for (Rigidbody* rb : g_state->bodies) PhysicsImpl::ApplyBodySettings(rb);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!g_state) return;
    if (!a || !b) {
        LogError("Physics.IgnoreCollision: missing collider");
        return;
    }
    if (ignore) g_state->ignoredPairs.insert(IdPair(a, b));
    else g_state->ignoredPairs.erase(IdPair(a, b));
    // Cached contacts of the pair would outlive the change; Bullet finds the others again next step.
    PhysicsImpl::CleanAllPairs();
}

bool Physics::GetIgnoreCollision(Collider* a, Collider* b) {
    if (!g_state || !a || !b) return false;
    return g_state->ignoredPairs.count(IdPair(a, b)) > 0;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!g_state) return;
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        LogError("Physics.IgnoreLayerCollision: layer out of range");
        return;
    }
    // Called for both directions, so ignoring layers 3 and 5 clears bit 5 in the mask of layer 3
    // and bit 3 in the mask of layer 5.
    auto set = [&](int x, int y) {
        if (ignore) g_state->layerMask[x] &= ~(1u << y);
        else g_state->layerMask[x] |= (1u << y);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Recomputed from all masks, since allowing one pair again says nothing about whether other
    // layers are still ignored.
    g_state->anyLayerIgnored = false;
    for (std::uint32_t m : g_state->layerMask) g_state->anyLayerIgnored |= (m != 0xffffffffu);
    PhysicsImpl::CleanAllPairs();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (!g_state || layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return !((g_state->layerMask[layerA] >> layerB) & 1u);
}

namespace {
bool InMask(const Collider* c, int layerMask) {
    // The cast makes the shift well defined for negative masks: -1 becomes 32 set bits and accepts
    // every layer.
    return (static_cast<unsigned>(layerMask) >> LayerIndex(c->gameObject().layer)) & 1u;
}

void PrepareForQuery() {
    // Brings the world up to date with moves made since the last step, places triggers on their
    // bodies, and then refreshes the bounding boxes the queries search by. Callers must have
    // checked that a world is installed.
    PhysicsImpl::Prepare();
    PhysicsImpl::PlaceAttachedTriggers();
    PhysicsImpl::S()->world->updateAabbs();
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    int layerMask = -1;
    Collider* collider = nullptr;
    btVector3 normal;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet reports the index of the child that was hit in m_triangleIndex,
        // which ColliderOf() turns back into a collider.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsImpl::ColliderOf(r.m_collisionObject, child);
        // Returning the closest fraction unchanged makes Bullet carry on as if this hit had not
        // happened, so a collider outside the mask does not block the ones behind it.
        if (!c || !InMask(c, layerMask)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                      int layerMask) {
    if (!g_state) return false;
    float len = glm::length(direction);
    // A direction too short to normalise counts as a miss. Written as a negated comparison, the
    // distance test also rejects NaN.
    if (len < 1e-9f || !(maxDistance > 0.0f)) return false;
    PrepareForQuery();
    // The cap keeps an infinite maxDistance from producing an end point that is not finite.
    float dist = std::min(maxDistance, 1e6f);
    glm::vec3 to = origin + direction / len * dist;
    RayCallback cb;
    cb.layerMask = layerMask;
    g_state->world->rayTest(ToBt(origin), ToBt(to), cb);
    if (!cb.collider) return false;
    if (hit) {
        hit->point = origin + (to - origin) * cb.m_closestHitFraction;
        hit->normal = glm::normalize(ToGlm(cb.normal));
        // The fraction runs along the capped ray, so a hit at 0.25 of a ray of length 40 lies at
        // distance 10, whatever the length of the direction passed in.
        hit->distance = dist * cb.m_closestHitFraction;
        hit->collider = cb.collider;
        hit->rigidbody = cb.collider->attachedRigidbody();
        hit->transform = hit->rigidbody ? &hit->rigidbody->transform() : &cb.collider->transform();
    }
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask) {
    std::vector<Collider*> out;
    if (!g_state || !(radius > 0.0f)) return out;
    PrepareForQuery();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        int layerMask;
        std::vector<Collider*>* out;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // Bullet can also report points where the shapes are merely close; a positive distance
            // means a gap, so these are left out.
            if (cp.getDistance() > 0.0f) return 0;
            // The probe can arrive on either side of the contact. The wrapper of the other side
            // carries the child shape, and with it the collider of the piece that was touched.
            const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
            auto* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
            if (c && InMask(c, layerMask)) out->push_back(c);
            return 0;
        }
    } cb;
    cb.probe = &probe;
    cb.layerMask = layerMask;
    cb.out = &out;
    g_state->world->contactTest(&probe, cb);
    // A collider can add several contact points and so appear more than once. Sorting by id brings
    // the copies together for unique() and makes the order of the result independent of Bullet's.
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->id() < b->id(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

btDiscreteDynamicsWorld* Physics::World() { return g_state ? g_state->world.get() : nullptr; }

Physics::Stats Physics::CurrentStats() {
    Stats s;
    btDiscreteDynamicsWorld* w = World();
    if (!w) return s;
    s.bodies = w->getNumCollisionObjects();
    btDispatcher* d = w->getDispatcher();
    // Bullet keeps a manifold for pairs that are near each other without touching, so those with
    // no contact points are not counted.
    for (int i = 0; d && i < d->getNumManifolds(); ++i)
        if (d->getManifoldByIndexInternal(i)->getNumContacts() > 0) ++s.touchingPairs;
    return s;
}

}  // namespace engine
