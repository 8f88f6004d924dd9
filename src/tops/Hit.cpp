// Contact reactions: effects and sounds, the special bar, wing-piece counts, pushes and unsticking.
#include "tops/Hit.h"
#include "common/HandleVibrations.h"
#include "common/InGameSoundManager.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "tops/BattleHost.h"
#include "tops/BotMovement.h"
#include "tops/HitEffectData.h"
#include "tops/HitRules.h"
#include "tops/PlayerMovement.h"
#include "tops/BladeFeature.h"
#include "tops/SpinnerGeneral.h"
#include "tops/WingController.h"
#include <glm/geometric.hpp>

using Quorvane::DataConfig;

namespace {
// Turns the contacts of one top into effects, sound, special-bar charge, wing counts, pushes and
// unsticking. Start has to run first, since it finds the body and reads the forces and threshold.
// Collision events pass through Contact, which requires a live battle and hands the touched
// collider on to PartRules; trigger events go to PartRules directly. Each rate-limited reaction
// keeps its own last-time field, so one being held back does not delay the others.
float PhysicsTime() { return static_cast<float>(engine::Time::fixedTime); }
float GameTime() { return static_cast<float>(engine::Time::time); }

}  // namespace

void Hit::Start() {
    playerMovement = GetComponent<PlayerMovement>();
    if (playerMovement) isPlayer = true;
    else botMovement = GetComponent<BotMovement>();
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    // The parameters are percentages: 300 becomes a force of 3.0.
    forceAttackToBody = static_cast<float>(DataConfig::Get_Quorvane_ForceAttackToBody()) / 100.0f;
    forceAttackToWing = static_cast<float>(DataConfig::Get_Quorvane_ForceAttackToWing()) / 100.0f;
    forceAttackToBlade = static_cast<float>(DataConfig::Get_Quorvane_ForceAttackToBlade()) / 100.0f;
    if (isPlayer) {
        // The scene's choice when the scene has its holder; otherwise the same choice made here.
        const HitEffectData::HitEffectDetail detail =
            SpinnerGeneral::instance ? SpinnerGeneral::instance->hitEffectDetail : HitEffectData::Selected();
        // Scaled to the 0..1 range of StrikeRatio, so 70 becomes 0.7.
        threshold = static_cast<float>(detail.threshold) / 100.0f;
        strongHitEffect = detail.effect;
    }
}

bool Hit::BattleLive() const {
    const BattleHost* host = BattleHost::Current();
    return host && host->IsStart();
}

bool Hit::IsEndless() const {
    const BattleHost* host = BattleHost::Current();
    return host && host->IsEndlessMode();
}

void Hit::OnCollisionEnter(const engine::Collision& collision) {
    // Any touch of another top counts, also one before the battle is live, when the rules below ignore it.
    if (collision.gameObject && (collision.gameObject->tag == "Player" || collision.gameObject->tag == "Bot"))
        touchedTop = true;
    Contact(collision, false);
}
void Hit::OnCollisionStay(const engine::Collision& collision) { Contact(collision, true); }

void Hit::OnCollisionExit(const engine::Collision& collision) {
    // Parting from any top or rock restarts the count, even while another one is still pressing.
    if (collision.gameObject && HitRules::IsTopOrRock(collision.gameObject->tag)) timeCollision = 0.0f;
}

void Hit::OnTriggerEnter(engine::Collider& other) { PartRules(other, nullptr); }
void Hit::OnTriggerStay(engine::Collider& other) { PartRules(other, nullptr); }

void Hit::Contact(const engine::Collision& collision, bool continuing) {
    // Before the battle is live nothing below runs, so pressing together does not build up stuck
    // time either.
    if (!BattleLive() || !collision.gameObject || !collision.collider) return;
    const std::string& otherTag = collision.gameObject->tag;
    const bool topOrRock = HitRules::IsTopOrRock(otherTag);

    // A contact point is required because the effect is placed at the first one.
    if (PhysicsTime() > lastTimeHit + HitRules::kEffectInterval && topOrRock && !collision.contacts.empty()) {
        // Points at a member string, not a copy, because lastHitEffect_ keeps the pointer after
        // this call and LastHitEffect reads through it.
        const std::string* effect = &hitEffect;
        if (isPlayer && playerMovement) {
            const float ownSpeed = m_Rigidbody ? glm::length(m_Rigidbody->velocity()) : 0.0f;
            // With speed 10 and a rate of 50 the full drag speed is 5; moving at 2 gives min(4, 5)
            // / 5 = 0.8, which is strong for a threshold of 0.7.
            const float ratio = HitRules::StrikeRatio(
                playerMovement->speed, static_cast<float>(DataConfig::Get_PlayerAddForceRate()) / 100.0f, ownSpeed);
            if (HitRules::IsStrongHit(threshold, ratio) && !strongHitEffect.empty()) effect = &strongHitEffect;
        }
        lastHitEffect_ = effect;
        lastTimeHit = PhysicsTime();
        const glm::vec3 at = collision.contacts.front().point;
        // An empty template name shows nothing, but the hit has already used up the interval and
        // still makes its sound.
        if (!effect->empty())
            if (engine::GameObject* fx = engine::Instantiate(*effect, at, glm::quat(1, 0, 0, 0)))
                engine::GameObject::Destroy(fx, HitRules::kEffectLifetime);
        PlayHitSound();
    }

    // With an amount of 20 each counted touch adds 0.05, so 20 touches at least 0.35 s apart add
    // up to a whole bar. The clock restarts even when no feature is bound.
    if (isPlayer && otherTag == "Bot" && GameTime() >= lastTimeUpdateSpecialAttack + HitRules::kSpecialBarInterval) {
        lastTimeUpdateSpecialAttack = GameTime();
        const int hitsToFill = DataConfig::Get_Quorvane_SpecialAttackBar_IncreasedAmount();
        if (auto* feature = engine::Services::Find<SpecialBladeFeature>(); feature && hitsToFill > 0)
            feature->AddSpecialBar(1.0f / static_cast<float>(hitsToFill));
    }

    // The pointer leads into the collision's own contact list, so it is meant for use during this
    // call only.
    PartRules(*collision.collider, collision.contacts.empty() ? nullptr : &collision.contacts.front().point);

    // Only stay events add time. At a fixed step of 0.02 s the limit of 0.5 s is passed after
    // about 25 of them, and the reset then makes tops that still press wait as long again.
    if (continuing && topOrRock) {
        timeCollision += engine::Time::fixedDeltaTime;
        if (timeCollision > HitRules::kStuckTime) {
            BreakCollision();
            timeCollision = 0.0f;
        }
    }
}

// Runs two rules on separate clocks: wing counts at most about every 0.1 s of game time, pushes
// about every 0.5 s of physics time. A wing touched too soon for another push can therefore still
// be counted.
void Hit::PartRules(engine::Collider& other, const glm::vec3* at) {
    // Our own pieces (as triggers while unsticking) are never something we hit.
    if (m_Rigidbody && other.attachedRigidbody() == m_Rigidbody) return;
    const std::string& tag = other.gameObject().tag;
    const HitRules::Part part = HitRules::PartOf(tag);

    if (part == HitRules::Part::Wing && GameTime() > lastTimeAttackWing + HitRules::kWingCountInterval) {
        // The wing's hull (or a piece) belongs to the top whose controller is nearest above it.
        if (auto* wc = other.gameObject().GetComponentInParent<WingController>()) wc->CollidedAt(other, at);
        lastTimeAttackWing = GameTime();
    }

    // The push clock is shared by all parts and opponents: touching one bot's body and another's
    // blade within half a second pushes only the first.
    if (part == HitRules::Part::None || !(PhysicsTime() > lastTimeAttack + HitRules::kPushInterval)) return;
    if (playerMovement) playerMovement->shakingTop();
    else if (botMovement) botMovement->shakingTop();
    // lastTimeVibrate is static, so two tops reporting the same clash cause one vibration, not
    // two.
    if (Data::IsVibrationOn() && GameTime() >= lastTimeVibrate + HitRules::kVibrateInterval) {
        HandleVibrations::Onetime();
        lastTimeVibrate = GameTime();
    }
    lastTimeAttack = PhysicsTime();
    const float f = HitRules::ForceFor(part, {forceAttackToBody, forceAttackToWing, forceAttackToBlade});
    // Outside endless mode a multiplier set from elsewhere is dropped before it can scale the
    // push.
    if (!IsEndless()) multiForce = 1.0f;
    engine::Rigidbody* body = other.attachedRigidbody();
    // Only the other body is pushed here; a top that is hit answers through its own Hit component.
    // Colliders without a rigidbody get no push.
    if (body && body != m_Rigidbody && m_Rigidbody) {
        const glm::vec3 impulse = HitRules::Knockback(m_Rigidbody->position(), body->position(), f, multiForce);
        body->AddForce(impulse, engine::ForceMode::Impulse);
    }
}

void Hit::BreakCollision() {
    if (!CompareTag("Player") && !CompareTag("Bot")) return;
    // Remembers just the pieces switched here, so wing colliders that were already triggers are
    // not made solid afterwards.
    std::vector<engine::Ref<engine::Collider>> freed;
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>())
        if (c->CompareTag("Wing") && !c->isTrigger()) {
            c->setIsTrigger(true);  // still reports contacts, stops blocking
            freed.emplace_back(c);
        }
    // The list is captured by value because the local one is gone when the delay ends. A piece may
    // be destroyed in the meantime, hence the check on each reference.
    Delay(HitRules::kUnstickTime, [this, freed]() {
        for (const auto& c : freed)
            if (c) c->setIsTrigger(false);
        // Coming apart spins the top up once more, within its spin limit.
        if (m_Rigidbody) m_Rigidbody->AddTorque(m_Rigidbody->angularVelocity(), engine::ForceMode::VelocityChange);
    });
}

void Hit::PlayHitSound() const {
    if (!Data::IsSoundOn()) return;
    if (auto* sounds = engine::Services::Require<InGameSoundManager>())
        sounds->PlaySound_TOP_HIT(Data::CurrentBrushName(), isPlayer);
}

// Both parameters are taken by value so that they live in the coroutine's frame; references would
// dangle once Delay has returned and the wait is still running.
engine::Routine Hit::DelayRoutine(float seconds, std::function<void()> action) {
    co_await engine::Wait(seconds);
    if (action) action();
}

void Hit::Delay(float seconds, std::function<void()> action) { StartRoutine(DelayRoutine(seconds, std::move(action))); }
