// Drives a bot top: chases its target, pauses after touching a top, and walks through its enemy pattern.
#pragma once
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Templates.h"
#include "tops/EnemyPattern.h"
#include "tops/Spinner.h"
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Rigidbody;
class Collider;
struct Collision;
}  // namespace engine
class Hit;
class BattleHost;

class BotMovement : public engine::Component {
public:
    engine::Ref<engine::Transform> ModelTransform;  // the visual model, shaken on hits
    engine::Ref<engine::GameObject> target;       // none: no chasing
    float speed = 1.0f;                           // keeps accelerating below this speed
    float acceleration = 2.0f;
    float timeDelayAttack = 0.5f;                 // pause after a touch, seconds
    engine::Rigidbody* m_Rigidbody = nullptr;  // on this same object: lives as long as we do
    Spinner* m_Spinner = nullptr;  // on this same object: lives as long as we do
    engine::RoutineHandle delayCoroutine;
    engine::Ref<Spinner> targetSpinner;  // the player's, taken at start
    bool delayAttack = false;
    bool isSettingPattern = false;
    std::shared_ptr<EnemyPattern> enemyPattern;
    int patternIndex = 0;
    EnemyPattern::EnemyActionType lastEnemyActionType = EnemyPattern::EnemyActionType::None;
    engine::Event<> onAttack;
    bool isShaking = false;
    engine::RoutineHandle corShaking;
    Hit* hit = nullptr;  // on this same object: lives as long as we do

    EnemyPattern::EnemyActionType LastEnemyActionType() const { return lastEnemyActionType; }
    // The battle this bot fights in (null outside one, as in a preview).
    BattleHost* GameController() const;

    void SetTarget(engine::GameObject* newTarget, bool setSpinner);
    void shakingTop();
    void SetEnemyPattern();
    void SetEnemyPatternEndlessMode();
    void Delay(float seconds, std::function<void()> action);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void StepPattern(bool useCustomEntry);
    void StartAttackPause();
    static engine::Routine DelayRoutine(float seconds, std::function<void()> action);
    std::vector<int> attackSubscriptions_;  // one per GoToPlayer action taken since the last other action
};
