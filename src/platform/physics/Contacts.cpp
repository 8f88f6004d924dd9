// Contact reports: collider pairs gathered from Bullet's manifolds during the step, delivered as enter/stay/exit after it.
#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"
#include <algorithm>
#include <tuple>

namespace engine {
namespace {
// Solids count as touching a little before they overlap, as the resting contact of a body sits there.
constexpr float kContactOffset = 0.01f;

// By id and address, never through the pointer: a callback may have freed the collider already. While
// nothing has been freed since the dispatch began, everything it holds is still there.
std::uint64_t g_freesAtStart = 0;
bool Alive(std::uint64_t id, const Component* c) {
    return c && (World::Frees() == g_freesAtStart || World::IsAlive(id, c));
}

bool PairLess(const PairState& x, const PairState& y) {
    return std::tie(x.ida, x.idb, x.trigger) < std::tie(y.ida, y.idb, y.trigger);
}

enum class Phase { Enter, Stay, Exit };

struct Event {
    Phase phase;
    PairState pair;
    const ContactRecord* record;
};

// The components that hear about a collider's contacts: its own object's, then its body's object's.
// Components that never handle contacts (colliders, bodies, renderers) are left out.
void Receivers(Collider* self, std::vector<Component*>& out, std::vector<std::uint64_t>& ids) {
    out.clear();
    ids.clear();
    auto add = [&](GameObject& go) {
        for (auto& c : go.components()) {
            Component* k = c.get();
            if (!k->HearsContacts()) continue;
            out.push_back(k);
            ids.push_back(k->id());
        }
    };
    add(self->gameObject());
    Rigidbody* rb = PhysicsImpl::OwnerOf(self);
    if (rb && &rb->gameObject() != &self->gameObject()) add(rb->gameObject());
}

void Deliver(Phase phase, const ContactRecord* rec, const PairState& pair, bool selfIsFirst) {
    Collider* self = selfIsFirst ? pair.a : pair.b;
    Collider* other = selfIsFirst ? pair.b : pair.a;
    const std::uint64_t selfId = selfIsFirst ? pair.ida : pair.idb;
    const std::uint64_t otherId = selfIsFirst ? pair.idb : pair.ida;
    const bool trigger = pair.trigger;
    if (!Alive(selfId, self) || !Alive(otherId, other)) return;
    // One delivery at a time (callbacks never dispatch contacts), so the buffers are reused, not reallocated.
    static std::vector<Component*> receivers;
    static std::vector<std::uint64_t> ids;
    Receivers(self, receivers, ids);
    static Collision col;
    col.gameObject = nullptr;
    col.collider = nullptr;
    col.rigidbody = nullptr;
    col.transform = nullptr;
    col.relativeVelocity = col.impulse = glm::vec3(0.0f);
    col.contacts.clear();
    if (!trigger) {
        Rigidbody* mine = PhysicsImpl::OwnerOf(self);
        Rigidbody* theirs = PhysicsImpl::OwnerOf(other);
        col.collider = other;
        col.rigidbody = theirs;
        col.gameObject = theirs ? &theirs->gameObject() : &other->gameObject();
        col.transform = &col.gameObject->transform();
        col.relativeVelocity = PhysicsImpl::StartVelocity(theirs) - PhysicsImpl::StartVelocity(mine);
        if (rec) {
            float sign = selfIsFirst ? 1.0f : -1.0f;
            col.impulse = rec->impulseOnA * sign;
            for (const RawContact& p : rec->points)
                col.contacts.push_back({p.point, p.normal * sign, self, other, p.separation});
        }
    }
    for (size_t i = 0; i < receivers.size(); ++i) {
        Component* c = receivers[i];
        // A callback may destroy its neighbours at once or disable them; check before each call.
        if (!Alive(ids[i], c) || !c->isActiveAndEnabled()) continue;
        if (!Alive(otherId, other) || !Alive(selfId, self)) return;
        if (trigger) {
            if (phase == Phase::Enter) c->OnTriggerEnter(*other);
            else if (phase == Phase::Stay) c->OnTriggerStay(*other);
            else c->OnTriggerExit(*other);
        } else {
            if (phase == Phase::Enter) c->OnCollisionEnter(col);
            else if (phase == Phase::Stay) c->OnCollisionStay(col);
            else c->OnCollisionExit(col);
        }
    }
}
}  // namespace

void PhysicsImpl::GatherContacts() {
    PhysicsState* s = S();
    if (!s) return;
    btDispatcher* d = s->world->getDispatcher();
    const int count = d->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger =
            ((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            Collider* a = ColliderOf(o0, p.m_index0);
            Collider* b = ColliderOf(o1, p.m_index1);
            if (!a || !b || a == b) continue;
            RecordPoint(a, b, trigger, ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                        ToGlm(p.m_normalWorldOnB), p.getDistance(), p.getAppliedImpulse());
        }
    }
}

void PhysicsImpl::RecordPoint(Collider* a, Collider* b, bool trigger, const glm::vec3& point, const glm::vec3& normalFromB,
                              float separation, float impulse) {
    PhysicsState* s = S();
    const bool swap = a->id() > b->id();
    if (swap) std::swap(a, b);
    auto key = std::make_pair(a->id(), b->id());
    auto it = s->recordIndex.find(key);
    if (it == s->recordIndex.end()) {
        it = s->recordIndex.emplace(key, s->records.size()).first;
        ContactRecord r;
        r.a = a;
        r.b = b;
        r.ida = a->id();
        r.idb = b->id();
        s->records.push_back(std::move(r));
    }
    ContactRecord& rec = s->records[it->second];
    rec.trigger = rec.trigger || trigger;
    // Points describe the latest substep in which the pair touched; impulses add up over the step.
    if (rec.substep != s->substep) {
        rec.points.clear();
        rec.substep = s->substep;
    }
    // Bullet's normal points from body 1 to body 0; ours from the pair's second collider to its first.
    glm::vec3 n = normalFromB * (swap ? -1.0f : 1.0f);
    rec.points.push_back({point, n, separation});
    rec.impulseOnA += n * impulse;
}

void PhysicsImpl::ForgetContacts(Collider* c) {
    PhysicsState* s = S();
    if (!s) return;
    std::erase_if(s->touching, [c](const PairState& p) { return p.a == c || p.b == c; });
}

void PhysicsImpl::DispatchContacts() {
    PhysicsState* s = S();
    if (!s) return;
    g_freesAtStart = World::Frees();
    auto usable = [](std::uint64_t id, Collider* c) { return Alive(id, c) && c->registered_ && !c->destroyed(); };

    // One dispatch at a time (callbacks never dispatch contacts): the working lists are kept, not reallocated.
    static std::vector<PairState> now;
    static std::vector<const ContactRecord*> recs;
    static std::vector<size_t> order;
    static std::vector<Event> events;
    now.clear();
    recs.clear();
    order.clear();
    events.clear();
    {
        for (size_t i = 0; i < s->records.size(); ++i) {
            const ContactRecord& r = s->records[i];
            if (usable(r.ida, r.a) && usable(r.idb, r.b)) order.push_back(i);
        }
        std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
            return std::tie(s->records[x].ida, s->records[x].idb) < std::tie(s->records[y].ida, s->records[y].idb);
        });
        for (size_t i : order) {
            const ContactRecord& r = s->records[i];
            now.push_back({r.ida, r.idb, r.a, r.b, r.trigger});
            recs.push_back(&r);
        }
    }

    // Merge the sorted lists of last step's and this step's pairs; the order is the same on every run.
    const std::vector<PairState>& before = s->touching;
    size_t i = 0, j = 0;
    while (i < now.size() || j < before.size()) {
        if (j >= before.size() || (i < now.size() && PairLess(now[i], before[j]))) {
            events.push_back({Phase::Enter, now[i], recs[i]});
            ++i;
        } else if (i >= now.size() || PairLess(before[j], now[i])) {
            if (usable(before[j].ida, before[j].a) && usable(before[j].idb, before[j].b))
                events.push_back({Phase::Exit, before[j], nullptr});
            ++j;
        } else {
            events.push_back({Phase::Stay, now[i], recs[i]});
            ++i;
            ++j;
        }
    }
    s->touching.swap(now);  // last step's list becomes next step's buffer

    for (const Event& e : events) {
        Collider* a = e.pair.a;
        Collider* b = e.pair.b;
        if (!Alive(e.pair.ida, a) || !Alive(e.pair.idb, b)) continue;
        if (e.phase != Phase::Exit && (!a->registered_ || !b->registered_)) continue;
        Deliver(e.phase, e.record, e.pair, true);
        Deliver(e.phase, e.record, e.pair, false);
    }
    s->records.clear();
    s->recordIndex.clear();
}

}  // namespace engine

