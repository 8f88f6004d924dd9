// Each counter changes the one cached record and stores it before returning, so a kill right after
// the event never loses it, and no caller holds a copy that a later store would overwrite.
#include "state/MissionCounters.h"
#include "state/Data.h"
#include <functional>

namespace MissionCounters {
namespace {
void Change(const std::function<void(DailyMissionScore&)>& change) {
    DailyMissionScore& score = Data::DailyMissionScore();
    change(score);
    Data::DailyMissionScore(score);
}
}  // namespace

void CountWin(float playSeconds) {
    Change([playSeconds](DailyMissionScore& s) {
        s.WinBattleCount += 1;
        if (playSeconds < s.BestTime) s.BestTime = playSeconds;
    });
}
void CountChallengeTry() { Change([](DailyMissionScore& s) { s.TryChallengeCount += 1; }); }
void CountSpecialAttack() { Change([](DailyMissionScore& s) { s.UseSpecialAttackCount += 1; }); }
void CountLeagueClear() { Change([](DailyMissionScore& s) { s.ClearLeagueCount += 1; }); }
void CountSkinChange() { Change([](DailyMissionScore& s) { s.ChangeSkinCount += 1; }); }
void CountClearedMission() { Change([](DailyMissionScore& s) { s.ClearMissionCount += 1; }); }

void CountUpgrade(Upgrade kind) {
    Change([kind](DailyMissionScore& s) {
        s.Upgrade.Any += 1;
        switch (kind) {
            case Upgrade::Speed: s.Upgrade.Speed += 1; break;
            case Upgrade::Power: s.Upgrade.Power += 1; break;
            case Upgrade::Ink: s.Upgrade.Ink += 1; break;
        }
    });
}

}  // namespace MissionCounters
