// One league ladder: leagues of battles, each battle naming its arena, bot levels and bot behaviour.
#pragma once
#include <string>
#include <vector>

// Bots of a battle listed one by one; a battle with a non-empty list is fought against all of them.
struct EnemyStatus {
    struct EnemyStatusDetail {
        int speed = 0;
        int power = 0;
        float mass = 1.0f;
        std::string pattern;      // behaviour pattern asset; empty: chase the player
        int spawnPointIndex = 0;  // into the arena's spawn points
        std::string bot;          // bot template; empty: the battle's usual bot
    };
    std::vector<EnemyStatusDetail> enemies;
    const std::vector<EnemyStatusDetail>& Enemies() const { return enemies; }
    bool IsCustom() const { return !enemies.empty(); }
};

struct LeagueData {
    struct SubLevelData {
        std::string stage;         // arena template name
        int battleSpeed = 0;
        int battlePower = 0;
        std::string enemyPattern;  // behaviour pattern asset name
        EnemyStatus status;
        SubLevelData() = default;
        SubLevelData(std::string s, int bs, int bp, std::string pattern, EnemyStatus _status)
            : stage(std::move(s)), battleSpeed(bs), battlePower(bp), enemyPattern(std::move(pattern)), status(std::move(_status)) {}
    };

    std::vector<SubLevelData> subLevels;

    virtual ~LeagueData() = default;
    // The battle at index, else a random one; either way the league size follows this league.
    // Nullptr only for a league without battles.
    virtual const SubLevelData* GetSubLevel(int index) const;

protected:
    const SubLevelData* Pick(int index) const;
};

// The VIP challenger battles of one ladder, indexed by league.
struct VipData : LeagueData {
    std::string levelTableId = "Levels";
    // Same lookup, but the league size stays what it was.
    const SubLevelData* GetSubLevel(int index) const override;
};

struct LevelData {
    std::string levelTableId = "Levels";
    std::vector<LeagueData> leagues;
    // The league at index; past the end with the infinite league on, the last one; else a random one.
    const LeagueData* GetLeague(int index) const;
};
