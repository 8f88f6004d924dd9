// The bonus stage in the battle scene: rocks to smash, or chests to smash and loose coins to collect, against the clock.
#pragma once
#include "battle/BonusRound.h"
#include "modes/BonusStageRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Collider;
struct Collision;
class Material;
namespace ui { class Animator; }
}  // namespace engine

// What the offer drew for the coming stage; read when the stage is built.
struct UIBonusStageRewards {
    static inline std::vector<int> CoinRewardRocks;  // per rock or chest
    static inline std::vector<int> CoinRewardCoins;  // per loose coin (chest variant)
    // Draws both lists from the parameters with the game's generator; returns what a full clear pays.
    static int Draw();
};

// A rock or a chest: takes its hardness in hits from the player's top, bouncing it off, then breaks.
class BonusBreakable : public engine::Component {
public:
    std::string hitEffect = "Prefabs/Effects/HitSpark";
    float forceAttack = 1.0f;  // the bounce, from Quorvane_ForceAttackToRock on start
    int coinReward = 0;
    int hardness = 1;          // hits left
    bool cantAttack = false;   // on a reused grid point: no bounce
    engine::Ref<engine::GameObject> root;  // the object the controller counts

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

protected:
    virtual void Broke(const glm::vec3& at) = 0;
    virtual void HitIntact() {}
    void Push();

private:
    void Contact(const engine::Collision& collision);
    bonus_rules::HitClock clock_;
};

// A rock's breakable part (two levels below the rock's root): it bursts into pieces that fly up.
class RockHit : public BonusBreakable {
protected:
    void Broke(const glm::vec3& at) override;

private:
    engine::Routine ThrowPieces(engine::Ref<engine::GameObject> piecesRoot);
};

// A treasure chest: "Hit" shakes it, "Open" throws the lid back, then its coins pop and it fades away.
class ChestCoins : public BonusBreakable {
public:
    engine::Ref<engine::ui::Animator> anim;

protected:
    void Broke(const glm::vec3& at) override;
    void HitIntact() override;

private:
    engine::Routine DropCoins();
};

// A loose coin: spins, homes in on the player's top once it is near, and is collected on reaching it.
class Coin : public engine::Component {
public:
    int coinReward = 0;
    float speedMove = 12.0f;   // units per second
    float rotateSpeed = 6.0f;  // degrees per frame
    bool moveToPlayer = false;
    engine::Ref<engine::GameObject> playerTransform;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
};

// The floating coin and "+N" where coins were won, rising and fading.
namespace bonus_effects {
void CoinPop(const glm::vec3& at, int coins);
}

// Lays the stage out on the arena's grids (BonusRound) and reports it for the dump.
class BonusStage : public engine::Component, public BonusRound {
public:
    void Awake() override;
    void OnDestroy() override;

    void SetupActors() override;
    nlohmann::json DumpJson() const;

    // The scene's bonus stage, or null outside one.
    static BonusStage* Current();
    // Registers the rock, chest, coin and effect templates.
    static void RegisterTemplates();
    // Adds the bonus stage to the battle scene under construction.
    static void AddToBattleScene();

    static constexpr int kRockKinds = 3;
};
