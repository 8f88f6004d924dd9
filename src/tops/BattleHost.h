// What the tops read of the battle they fight in; the battle controller implements it and binds it as a scene service.
#pragma once
#include "state/LeagueData.h"
#include <glm/vec3.hpp>
#include <vector>

class BotMovement;
namespace engine {
class GameObject;
}

class BattleHost {
public:
    virtual ~BattleHost() = default;

    // The Fight banner is done: the battle is live.
    virtual bool IsStart() const = 0;
    // The battle has been decided.
    virtual bool isEnded() const = 0;
    virtual bool IsEndlessMode() const = 0;
    // A bot's position in the battle's bot list (spawn order); -1 when it is not listed.
    virtual int IndexOfBot(const BotMovement* bot) const = 0;
    // The arena's enemy target zones, in their listed order.
    virtual std::vector<engine::GameObject*> EnemyTargetPositions() const = 0;
    // The league row of this battle (null in modes without one). The controller looks it up once, so
    // every top reads the same row even when the lookup falls back to a random one.
    virtual const LeagueData::SubLevelData* SubLevel() const = 0;
    // The row is the league's last battle: its bot fights with its template's own values.
    virtual bool IsFinalBattle() const = 0;
    // The table's radius from its centre; 0 when there is no table (the autoplay then has no rim to keep
    // away from). The centre is the origin but where the bonus stage moves the arena.
    virtual float TableRadius() const { return 0.0f; }
    virtual glm::vec3 TableCentre() const { return glm::vec3(0.0f); }

    // The custom enemy entry for this bot, when the row lists bots one by one.
    const EnemyStatus::EnemyStatusDetail* CustomEnemyFor(const BotMovement* bot) const;

    // The bound host (tests bind their own); null for a top outside a battle (previews).
    static BattleHost* Current();
};
