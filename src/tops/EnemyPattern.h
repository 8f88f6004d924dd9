// A bot's scripted list of actions (chase the player, drive to a marked point, stand still), read from assets.
#pragma once
#include <nlohmann/json_fwd.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class EnemyPattern {
public:
    enum class EnemyActionType { GoToPlayer = 0, GoToTarget = 1, None = 2 };

    struct EnemyAction {
        EnemyActionType actionType = EnemyActionType::GoToPlayer;
        bool isTargetRandom = false;
        int targetIndex = 0;

        EnemyAction() = default;
        EnemyAction(EnemyActionType type, int index) : actionType(type), targetIndex(index) {}
        EnemyActionType ActionType() const { return actionType; }

        // The object a bot taking this action steers at (null: no target). The arena's enemy
        // target zones are passed in, so this needs nothing of the arena code itself.
        engine::GameObject* GetPos(const std::vector<engine::GameObject*>& enemyTargetPositions) const;
        // Endless bots: any of the three actions, a random zone half of the time.
        void ManualInitForEndlessMode();
        engine::GameObject* GetTargetPos(const std::vector<engine::GameObject*>& enemyTargetPositions,
                                         int index) const;
        static engine::GameObject* GetTargetPlayer();
    };

    bool isLoop = false;
    std::vector<EnemyAction> enemyActions;

    bool IsLoop() const { return isLoop; }
    const std::vector<EnemyAction>& EnemyActions() const { return enemyActions; }
    void SetEnemyAction(const EnemyAction& action) { enemyActions = {action}; }
    // An endless pattern stays empty on purpose: the bot keeps chasing the player.
    void ManualInitForEndlessMode() {}

    // The action at patternIndex, wrapping a looping pattern to its start; advances the index past it.
    // Null when the pattern has run out (the bot then keeps its current target).
    const EnemyAction* TakeNext(int& patternIndex) const;

    // JSON form: {"isLoop": bool, "enemyActions": [{"actionType": "GoToTarget", "isTargetRandom": false,
    // "targetIndex": 1}, ...]}; actionType is a name or its number. Throws nlohmann::json errors on bad input.
    static std::shared_ptr<EnemyPattern> FromJson(const nlohmann::json& j);
    // "Data/EnemyPatterns/" + name, cached; a missing or malformed file logs and yields null (no pattern).
    static std::shared_ptr<EnemyPattern> Load(const std::string& name);
    static void ClearCache();

    static const char* TypeName(EnemyActionType type);
};
