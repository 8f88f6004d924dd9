// Bracket rules: the player always advances; who else wins follows from the league number's parity.
#include "progression/TournamentUpdater.h"
#include "platform/core/Services.h"
#include "progression/LeagueEndSequence.h"
#include "platform/core/Log.h"
#include "progression/TournamentMove.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include <algorithm>

// Update starts BracketRoutine once, guarded by Moved. The routine puts the slots at path point 1,
// replays earlier rounds, places the markers without animation, then scores the newest round with
// Sieving and animates it; each branch ends in Completed. Round results are not loaded but worked
// out again from the sub-level and the league number's parity.
void TournamentUpdater::Start() {
    int speed = Quorvane::DataConfig::Get_Quorvane_Tournament_MovingSpeed();
    // A speed of 0 or less would stop the bracket for ever; it keeps the authored pace instead.
    if (speed > 0) MoveTime = MoveTime / (static_cast<float>(speed) / 100.0f);
}

void TournamentUpdater::Update() {
    if (Moved) return;
    Moved = true;
    StartRoutine(BracketRoutine());
}

engine::Routine TournamentUpdater::BracketRoutine() {
    co_await engine::Wait(0.01);
    BattleReady();
    int c = Data::CurrentSubLevel();
    if (c == 0) {
        co_await engine::Wait(0.5);
        UpdatePos(MoveTime * 0.5f);
        Completed();
        co_return;
    }
    // Read before ReproductionTournament, which overwrites PreviousSubLevel with the current one;
    // read later, p would equal c and the new round would never be animated.
    int p = Data::PreviousSubLevel;
    ReproductionTournament();
    UpdatePos(0.0f);
    co_await engine::Wait(0.5);
    if (p == c) {
        Completed();
        co_return;
    }
    Sieving();
    engine::EventLog::Emit("bracket_round", {{"subLevel", c}});
    UpdatePos(MoveTime);
    co_await engine::Wait(MoveTime + 0.5);
    Completed();
}

void TournamentUpdater::Completed() {
    engine::EventLog::Emit("bracket_done", {{"subLevel", Data::CurrentSubLevel()}});
    if (onMoveCompleted) onMoveCompleted();
    else if (auto* menu = engine::Services::Require<LeagueEndSequence>()) menu->TournamentMoveCompleted();
}

void TournamentUpdater::BattleReady() {
    for (auto& m : MoveItems) m.MovePoints = 1;
}

void TournamentUpdater::ReproductionTournament() {
    int c = Data::CurrentSubLevel(), p = Data::PreviousSubLevel;
    // Going from 1 to 2 replays one round and leaves the second for BracketRoutine to animate;
    // when both are 2, both rounds are replayed and nothing is left to animate.
    int rounds = p < c ? c - 1 : p == c ? c : 0;
    for (int i = 0; i < rounds; ++i) Sieving();
    Data::PreviousSubLevel = Data::CurrentSubLevel();
}

void TournamentUpdater::Sieving() {
    if (MoveItems.empty()) return;
    RemainingParticipants.clear();
    // The survivors are listed before this round changes any lost flag, so the pairs are
    // neighbours in this list, not in MoveItems.
    for (int i = 0; i < static_cast<int>(MoveItems.size()); ++i)
        if (!MoveItems[static_cast<size_t>(i)].lost) RemainingParticipants.push_back(i);
    MoveItems[0].lost = false;
    CalculatePoint(0, false);
    bool evenLeague = Data::CurrentLevel() % 2 == 0;
    for (int q = 1; q < static_cast<int>(RemainingParticipants.size()); ++q) {
        int s = RemainingParticipants[static_cast<size_t>(q)];
        bool lost;
        // An odd entry gets the opposite of the partner just before it, so the loop must run
        // upwards. With eight left, an even league keeps slots 0, 3, 4 and 7, and an odd one 0, 2,
        // 5 and 6.
        if (q % 2 == 1) {
            lost = !MoveItems[static_cast<size_t>(RemainingParticipants[static_cast<size_t>(q - 1)])].lost;
        } else {
            bool quarterPos = q % 4 == 0;
            lost = evenLeague ? !quarterPos : quarterPos;
        }
        MoveItems[static_cast<size_t>(s)].lost = lost;
        CalculatePoint(s, lost);
    }
}

void TournamentUpdater::CalculatePoint(int Num, bool loseFlag) {
    if (Num < 0 || Num >= static_cast<int>(MoveItems.size())) return;
    // A first-round loser drops from 1 to -1, which CheckPointCalculateFloat turns into 0, the
    // start of the path.
    MoveItems[static_cast<size_t>(Num)].MovePoints += loseFlag ? -2 : 2;
}

void TournamentUpdater::UpdatePos(float time) {
    for (auto& m : MoveItems)
        if (m.MoveItem) m.MoveItem->MoveToPoint(m.MovePoints, time);
}
