// Physics layers the game uses; pairs that never need to meet are switched off once at start-up.
#pragma once

namespace Layers {
constexpr int Default = 0;
constexpr int Table = 8;        // the arena's table
constexpr int Wing = 9;         // wing pieces of the tops
constexpr int TableVolume = 10; // the arena's on-table trigger: only the tops' bodies need it
constexpr int Debris = 11;      // chips of broken wing pieces: seen only, they meet nothing

// Wing pieces inside the on-table volume would cost a narrow-phase test each per substep for nothing.
void Configure();
}  // namespace Layers
