// Physics layers the game uses; pairs that never need to meet are switched off once at start-up.
#pragma once

namespace Layers {
constexpr int Default = 0;
constexpr int Table = 8;        // the arena's table
constexpr int Wing = 9;         // wing pieces of the tops
constexpr int TableVolume = 10; // the arena's on-table trigger: only the tops' bodies need it
constexpr int Debris = 11;      // chips of broken wing pieces: they land on the table and bounce off bodies

// Wing pieces inside the on-table volume would cost a narrow-phase test each per substep for nothing. A break
// throws dozens of chips at once, packed together: chip against chip and chip against the wing hulls would
// be most of the physics of a busy battle for nothing a player can follow.
void Configure();
}  // namespace Layers
