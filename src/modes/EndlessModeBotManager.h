// The endless run's bots: spawning and arming them, dropping them in, noticing falls, clearing them away.
#pragma once
#include "platform/core/GameObject.h"
#include <glm/glm.hpp>
#include <vector>

class BotMovement;

class EndlessModeBotManager {
public:
    static constexpr float LOSE_HEIGHT = -1.0f;
    struct BotSet {
        engine::Ref<BotMovement> botMovement;
        bool lost = false;
        double lostAt = 0.0;  // game time of the fall
        bool cleared = false;  // removed (SINGLE) or hidden (MULTI) after the disappear delay
        bool isBoss = false;
    };

    float endlessModeAppearanceHeight = 1.0f;
    int endlessModeAppearanceDisappearSeconds = 3;
    bool isSingle = true;
    std::vector<BotSet> bots;

    void ManualInit(bool single);
    // SINGLE: the new bot replaces the last; MULTI: it joins the wave. Armed for the battle number.
    BotMovement* InstantiateBot(bool isBoss, int battleNumber);
    // Keep the template's spot, or drop in on the side of the table away from the player.
    void SetupBotPos(const glm::vec3& playerPos, BotMovement* bot, bool keepTemplateSpot);
    void FreezeRigidBody(bool freeze);
    void ManualUpdate(double now);
    bool CheckGameWinSingle() const { return !bots.empty() && bots[0].lost; }
    int BotCount() const { return static_cast<int>(bots.size()); }
    int LoseBotsCount() const;
    int LiveBotsCount() const;
    void SetBotsTargetNull();
    // The first bot still on the table (the camera shows who won); null when none.
    engine::GameObject* StandingBot() const;
    void ResetBots();
    // The bosses' template ids and the normal bots' count, as the templates ship.
    static constexpr int kBossTemplates = 8;
    static constexpr int kNormalTemplates = 5;
    static constexpr int kWingShapes = 24;

private:
    bool frozen_ = false;
};
