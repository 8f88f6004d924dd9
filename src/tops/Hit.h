// The combat component of every top: what a touch with another top, a wing piece or a rock does.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include <functional>
#include <string>

namespace engine {
class Rigidbody;
class Collider;
struct Collision;
}  // namespace engine
class PlayerMovement;
class BotMovement;
class BattleHost;

class Hit : public engine::Component {
public:
    std::string hitEffect = "Prefabs/Effects/HitSpark";  // effect template of an ordinary hit
    float forceAttackToBody = 3.0f;
    float forceAttackToWing = 1.0f;
    float forceAttackToBlade = 1.0f;
    engine::Rigidbody* m_Rigidbody = nullptr;  // on this same object: lives as long as we do
    PlayerMovement* playerMovement = nullptr;  // on this same object: lives as long as we do
    BotMovement* botMovement = nullptr;  // on this same object: lives as long as we do
    float lastTimeHit = 0.0f;
    float lastTimeAttack = 0.0f;
    bool touchedTop = false;  // this top has touched another top (balance runs tell ring-outs from drives off the table)
    float lastTimeUpdateSpecialAttack = 0.0f;
    float lastTimeAttackWing = 0.0f;
    float timeCollision = 0.0f;
    float threshold = 0.0f;
    bool isPlayer = false;
    static inline float lastTimeVibrate = 0.0f;
    float multiForce = 1.0f;
    // The strong effect of the player's fast hits (the selected hit-effect entry's).
    std::string strongHitEffect;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    // The effect template the last scoring hit showed (ordinary or strong).
    const std::string& LastHitEffect() const { return *lastHitEffect_; }

    void Delay(float seconds, std::function<void()> action);


private:
    const std::string* lastHitEffect_ = &hitEffect;
    void Contact(const engine::Collision& collision, bool continuing);
    // at: the touch in world space when the contact reports one.
    void PartRules(engine::Collider& other, const glm::vec3* at);
    void BreakCollision();
    bool BattleLive() const;
    bool IsEndless() const;
    void PlayHitSound() const;
    static engine::Routine DelayRoutine(float seconds, std::function<void()> action);
};
