// The daily-mission progress counters the rest of the game raises; each count is stored with its record at once.
#pragma once

namespace MissionCounters {

// A battle won outside endless mode, and how long it took (the set's best time keeps the shortest).
void CountWin(float playSeconds);
// A challenge stage finished, won or lost.
void CountChallengeTry();
void CountSpecialAttack();
void CountLeagueClear();
// A change of the equipped skin from one real skin to another.
void CountSkinChange();
// A press of an upgrade button (bought, refused or at its maximum) or a free upgrade.
enum class Upgrade { Speed, Power, Ink };
void CountUpgrade(Upgrade kind);
// A daily mission that became cleared.
void CountClearedMission();

}  // namespace MissionCounters
