// The league bracket: eight slots, the scripted results of the other pairings and the animation of the newest round.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include <functional>
#include <vector>

class TournamentMove;

struct TournamentParticipants {
    engine::Ref<TournamentMove> MoveItem;
    int MovePoints = 0;  // path point where the marker should stand
    bool lost = false;
};

class TournamentUpdater : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;
    std::vector<engine::GameObject*> Competitors;
    float MoveTime = 1.0f;  // seconds of one bracket step at speed 100
    // The player first, then the competitors in bracket order: (0,1), (2,3), (4,5), (6,7) meet first.
    std::vector<TournamentParticipants> MoveItems;
    bool Moved = false;
    std::vector<int> RemainingParticipants;
    // Runs when the routine ends; the menu's end-of-league sequence by default.
    std::function<void()> onMoveCompleted;

    void Start() override;
    void Update() override;

    void ReproductionTournament();
    void Sieving();
    void CalculatePoint(int Num, bool loseFlag);
    void BattleReady();
    void UpdatePos(float time);

private:
    engine::Routine BracketRoutine();
    void Completed();
};
