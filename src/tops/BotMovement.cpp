// Bot steering: the chase, the pause after each touch, and stepping through the enemy pattern.
#include "tops/BotMovement.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "state/DataConfig.h"
#include "tops/BattleHost.h"
#include "tops/Chase.h"
#include "tops/EnemyRoster.h"
#include "tops/Hit.h"
#include "tops/TopShake.h"

using T = EnemyPattern::EnemyActionType;

BattleHost* BotMovement::GameController() const { return BattleHost::Current(); }

void BotMovement::Awake() { hit = GetComponent<Hit>(); }

void BotMovement::Start() {
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    m_Spinner = GetComponent<Spinner>();
    BattleHost* gameController = GameController();
    SetTarget(EnemyPattern::EnemyAction::GetTargetPlayer(), true);
    if (gameController && gameController->IsEndlessMode()) {
        enemyPattern = std::make_shared<EnemyPattern>();
        SetEnemyPatternEndlessMode();
        return;
    }
    if (gameController)
        if (const auto* row = gameController->SubLevel()) enemyPattern = EnemyPattern::Load(row->enemyPattern);
    SetEnemyPattern();
}

void BotMovement::SetTarget(engine::GameObject* newTarget, bool setSpinner) {
    target = newTarget;
    if (newTarget && setSpinner) targetSpinner = newTarget->GetComponent<Spinner>();
}

void BotMovement::FixedUpdate() {
    if (delayAttack || !m_Rigidbody || !m_Spinner || !m_Spinner->insideTable) return;
    engine::GameObject* t = target.get();
    Spinner* player = targetSpinner.get();
    if (!t || !player || !player->insideTable) return;
    const glm::vec3 a = Chase::Acceleration(m_Rigidbody->position(), t->transform().position(), m_Rigidbody->velocity(),
                                            speed, acceleration);
    m_Rigidbody->AddForce(a, engine::ForceMode::Acceleration);
}

void BotMovement::SetEnemyPattern() { StepPattern(true); }
void BotMovement::SetEnemyPatternEndlessMode() { StepPattern(false); }

void BotMovement::StepPattern(bool useCustomEntry) {
    if (isSettingPattern) return;
    isSettingPattern = true;
    BattleHost* gameController = GameController();
    if (useCustomEntry && gameController)
        if (const auto* entry = gameController->CustomEnemyFor(this)) enemyPattern = EnemyRoster::Pattern(*entry);
    if (!enemyPattern) {
        engine::Log("Set enemy pattern: None");
        isSettingPattern = false;
        return;
    }
    const EnemyPattern::EnemyAction* a = enemyPattern->TakeNext(patternIndex);
    if (!a) {
        isSettingPattern = false;  // run out: the current target stays
        return;
    }
    // Copy: a custom entry's pattern may be replaced while we act on it.
    const EnemyPattern::EnemyAction action = *a;
    lastEnemyActionType = action.actionType;
    engine::Log(std::string("Set enemy pattern: ") + EnemyPattern::TypeName(action.actionType));
    if (action.actionType == T::GoToPlayer) {
        // One subscription at most: every GoToPlayer step would otherwise add another, and a pattern
        // that loops on chasing doubles them with each attack until the game runs out of memory.
        if (attackSubscriptions_.empty()) attackSubscriptions_.push_back(onAttack.Add([this]() { SetEnemyPattern(); }));
    } else if (!attackSubscriptions_.empty()) {
        onAttack.Remove(attackSubscriptions_.back());
        attackSubscriptions_.pop_back();
    }
    SetTarget(action.GetPos(gameController ? gameController->EnemyTargetPositions() : std::vector<engine::GameObject*>{}),
              false);
    isSettingPattern = false;
}

void BotMovement::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider && (collision.collider->CompareTag("Body") || collision.collider->CompareTag("Wing")))
        StartAttackPause();
}

void BotMovement::OnTriggerEnter(engine::Collider& other) {
    if (m_Rigidbody && other.attachedRigidbody() == m_Rigidbody) return;  // our own pieces
    if (other.CompareTag("Body") || other.CompareTag("Wing")) StartAttackPause();
}

void BotMovement::StartAttackPause() {
    // One pause at a time: every touching piece pair starts a contact, and a timer (and an attack) for
    // each piled up tens of thousands of routines a second in a crowded battle.
    if (delayAttack) return;
    delayAttack = true;
    Delay(timeDelayAttack, [this]() {
        if (lastEnemyActionType == T::GoToPlayer) onAttack();
        delayAttack = false;
    });
}

void BotMovement::shakingTop() {
    if (!ModelTransform) return;
    if (corShaking) StopRoutine(corShaking);
    isShaking = true;
    corShaking = StartRoutine(TopShake::Run(ModelTransform, Quorvane::DataConfig::Get_Quorvane_CollisionShaking(),
                                            TopShake::kBot, &isShaking));
}

engine::Routine BotMovement::DelayRoutine(float seconds, std::function<void()> action) {
    co_await engine::Wait(seconds);
    if (action) action();
}

void BotMovement::Delay(float seconds, std::function<void()> action) {
    delayCoroutine = StartRoutine(DelayRoutine(seconds, std::move(action)));
}
