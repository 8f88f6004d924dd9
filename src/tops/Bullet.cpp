// Straight bullets: flight, life time, the push on a bot, and going back to the pool; their container.
#include "tops/Bullet.h"
#include "common/CaptureConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tops/HitRules.h"
#include "tops/SpinnerGeneral.h"
#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {
// Flies pooled bullets, pushes the bot they touch and returns them to the pool. OnSpawned leaves a
// bullet idle, so Init must come after it to start the flight; from then on Update moves it until
// its time runs out or OnTriggerEnter meets a bot. Both ends go through OnDeath, which spawns the
// kill effect under the container registered in g_container.
const glm::vec4 kPlainGrey{0.62f, 0.64f, 0.7f, 1.0f};
engine::Ref<BulletContainer> g_container;
}  // namespace

glm::vec3 BaseBullet::PushOf(const glm::vec3& from, const glm::vec3& to, float force) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    // Written as a negated test so that a NaN length also gives no push. Otherwise from (0,0,0) to
    // (3,0,4) with force 10, the length is 5 and the push (6,0,8).
    if (!(len > 1e-5f)) return glm::vec3(0.0f);
    return d / len * force;
}

// The position must be set before this call, because the flight path starts from where the
// transform stands. The capture configuration leaves force as passed.
void BaseBullet::Init(const glm::vec3& dir, float f, float s, float radius) {
    float scale = 1.0f;
    glm::vec4 colour = kPlainGrey;
    speed = s;
    if (const auto& c = CaptureConfig::Current()) {
        speed = c->BulletSpeed;
        scale = c->BulletScale;
        colour = c->BulletColor;
        // Halved to get a radius: a rate of 0.8 gives 0.4.
        radius = c->BulletCollisionRate * 0.5f;
    }
    transform().setLocalScale(glm::vec3(scale));
    SetColor(colour);
    if (auto* col = GetComponent<engine::SphereCollider>()) col->setRadius(radius);
    rigidbody = GetComponent<engine::Rigidbody>();
    // Normalising a zero direction would give NaN, so such a bullet flies along +Z.
    const glm::vec3 flat = glm::length(dir) > 1e-5f ? glm::normalize(dir) : glm::vec3(0, 0, 1);
    transform().setRotation(glm::quatLookAt(flat, glm::vec3(0, 1, 0)));
    force = f;
    at_ = transform().position();
    isActive = true;
}

void BaseBullet::SetColor(const glm::vec4& colour) {
    if (renderer && renderer->material()) {
        renderer->material()->color = colour;
        renderer->material()->emission = glm::vec3(colour) * 0.35f;
    }
}

// A reused bullet still has the age of its last flight; without the reset it would expire early.
// Until Init runs, both Update and the trigger ignore it.
void BaseBullet::OnSpawned() {
    age_ = 0.0f;
    isActive = false;
}

// Age takes the full frame time, but the movement step is capped at one second: at speed 5 a long
// stall moves the bullet 5 units at most.
void BaseBullet::Update() {
    if (!isActive) return;
    age_ += engine::Time::deltaTime;
    if (age_ >= timeLife) {
        OnDeath();
        return;
    }
    // The flight runs from where the bullet should be, not where the body last stood: a kinematic move
    // lands at the next physics step, and frames outnumber steps, so the body's own position lags.
    at_ += transform().forward() * speed * std::clamp(engine::Time::deltaTime, 0.0f, 1.0f);
    if (rigidbody) rigidbody->MovePosition(at_);
    else transform().setPosition(at_);
}

void BaseBullet::OnTriggerEnter(engine::Collider& other) {
    if (!isActive) return;
    engine::Rigidbody* body = other.attachedRigidbody();
    // Colliders without a body, or whose body is not tagged "Bot", let the bullet pass through.
    if (!body || !body->gameObject().CompareTag("Bot")) return;
    const glm::vec3 at = transform().position();
    if (SpinnerGeneral* sg = SpinnerGeneral::instance; sg && !sg->hitEffectDetail.effect.empty())
        if (engine::GameObject* fx = engine::Instantiate(sg->hitEffectDetail.effect, at, glm::quat(1, 0, 0, 0)))
            engine::GameObject::Destroy(fx, HitRules::kEffectLifetime);
    // The push runs from the bullet's position to the body's, not along the flight, so an
    // off-centre touch drives the bot sideways.
    body->AddForce(PushOf(at, body->position(), force), engine::ForceMode::Impulse);
    engine::EventLog::Emit("bullet_hit", {{"bot", body->gameObject().name}, {"force", force}});
    OnDeath();
}

void BaseBullet::OnDeath() {
    // A bullet already inactive in the scene stops here, so a repeated call spawns no second
    // effect and does not despawn it again.
    if (!gameObject().activeInHierarchy()) return;
    isActive = false;
    if (!killEffect.empty())
        engine::ObjectPool::Spawn(killEffect, transform().position(), glm::quat(1, 0, 0, 0), BulletContainer::InstanceTransform());
    engine::ObjectPool::Despawn(&gameObject());
}

void PooledEffect::OnSpawned() {
    age_ = 0.0f;
    for (auto* ps : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
        // Clearing first keeps particles of the previous use from showing when the effect is
        // played again.
        ps->Clear();
        ps->Play();
    }
}

void PooledEffect::Update() {
    age_ += engine::Time::deltaTime;
    if (age_ >= lifetime) engine::ObjectPool::Despawn(&gameObject());
}

BulletContainer* BulletContainer::Instance() { return g_container.get(); }

engine::Transform* BulletContainer::InstanceTransform() {
    BulletContainer* c = g_container.get();
    return c ? &c->transform() : nullptr;
}

BulletContainer* BulletContainer::Ensure() {
    if (BulletContainer* c = g_container.get()) return c;
    return engine::GameObject::Create("BulletContainer")->AddComponent<BulletContainer>();
}

void BulletContainer::Awake() { g_container = this; }

void BulletContainer::OnDestroy() {
    // Only the registered container clears the reference, so destroying an older one does not
    // unregister its replacement.
    if (g_container.get() == this) g_container.reset();
}

void BulletContainer::DeSpawnAll() {
    // Gathered first so that the child list is not being walked while Despawn works on its
    // objects.
    std::vector<engine::GameObject*> out;
    for (engine::Transform* t : transform().children())
        if (t->gameObject().activeSelf()) out.push_back(&t->gameObject());
    engine::Log("BulletContainer DeSpawnAll: " + std::to_string(out.size()));
    for (engine::GameObject* g : out) engine::ObjectPool::Despawn(g);
}

void BulletContainer::HideAllBullet() {
    engine::Ref<BulletContainer> self(this);
    // The reference is a parameter, not a capture: parameters are copied into the coroutine's
    // frame, while captures would vanish with the temporary lambda. It is tested after the wait
    // because the container may be destroyed meanwhile.
    StartRoutine([](engine::Ref<BulletContainer> me) -> engine::Routine {
        co_await engine::Wait(0.5);
        if (me) me->DeSpawnAll();
    }(self));
}
