// Cannons: wait for the live fight, fire pooled bullets at their interval, and the holder that switches them.
#include "tops/Cannon.h"
#include "common/CaptureConfig.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "tops/BattleHost.h"
#include "tops/Bullet.h"

namespace {
constexpr float kBulletForce = 10.0f;
constexpr float kBulletSpeed = 8.0f;
constexpr float kBulletRadius = 2.0f;
}  // namespace

// A capture interval of 250 ms gives 0.25 s. Without one, delayShoot 1 in a 0.02 s frame gives 1 /
// 100 * 0.02 * 15 = 0.003 s, which the next frame of that length uses up.
float Cannon::Interval(float delay, float frameTime, const int* captureIntervalMs) {
    if (captureIntervalMs) return static_cast<float>(*captureIntervalMs) / 1000.0f;
    return delay / 100.0f * frameTime * 15.0f;
}

void Cannon::Init() {
    isActive = CaptureConfig::Current() ? CaptureConfig::Current()->IsSetupCannon : true;
    timeShoot = 0.0f;
}

void Cannon::Deactivate() { isActive = false; }

void Cannon::OnStartGameHandler() {
    engine::Log(gameObject().name + " OnStartGameHandler");
    isStarted = true;
    // Sets the flag again, so whatever Init or an earlier Deactivate left in it is overwritten
    // when the fight begins.
    isActive = CaptureConfig::Current() ? CaptureConfig::Current()->IsSetupCannon : true;
}

void Cannon::Update() {
    // The battle going live is the start signal; a cannon made after that starts at once.
    if (!isStarted)
        if (const BattleHost* host = BattleHost::Current(); host && host->IsStart()) OnStartGameHandler();
    // Counts down before Shoot runs, so a shot can leave in the same frame its wait ends. The
    // clamp brings the wait to exactly 0, the value Shoot lets through.
    if (timeShoot > 0.0f) timeShoot = std::max(0.0f, timeShoot - engine::Time::deltaTime);
    if (isActive && isStarted) Shoot();
}

void Cannon::Shoot() {
    if (timeShoot > 0.0f || bullet.empty()) return;
    const int* interval = CaptureConfig::Current() ? &CaptureConfig::Current()->FiringInterval : nullptr;
    // The wait is set before the spawn, so a spawn that yields nothing still costs a full interval
    // instead of being retried every frame.
    timeShoot = Interval(delayShoot, engine::Time::deltaTime, interval);
    BulletContainer* container = BulletContainer::Ensure();
    // A cannon without this child fires from its own position. The direction comes from the
    // cannon's transform either way, never from the muzzle.
    const engine::Transform* muzzle = transform().Find("Muzzle Point");
    const glm::vec3 from = muzzle ? muzzle->position() : transform().position();
    engine::GameObject* shot = engine::ObjectPool::Spawn(bullet, from, transform().rotation(),
                                                        container ? &container->transform() : nullptr);
    if (!shot) return;
    if (auto* b = shot->GetComponent<BaseBullet>()) {
        const float force = CaptureConfig::Current() ? CaptureConfig::Current()->BulletForce : kBulletForce;
        b->Init(transform().forward(), force, kBulletSpeed, kBulletRadius);
    }
}

void CannonHolder::ActivateCannons() {
    for (const auto& c : cannons)
        if (c && CaptureConfig::Current()) c->isActive = CaptureConfig::Current()->IsSetupCannon;
    activated = true;
}

void CannonHolder::DeactivateCannons() {
    for (const auto& c : cannons)
        if (c) c->Deactivate();
    activated = false;
}

void CannonHolder::DestroyCannons() {
    // Destroys each cannon's whole game object, barrel parts included, then drops the references.
    // The holder itself stays.
    for (const auto& c : cannons)
        if (c) engine::GameObject::Destroy(&c->gameObject());
    cannons.clear();
    activated = false;
}
