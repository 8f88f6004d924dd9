// One call that puts every run-wide holder of the game back as a fresh launch finds it (tests use it between cases).
#pragma once
#include <string>

// Engine objects, services, routines and time; an empty store in memory; parameters on their shipped
// defaults; progress, run-time values and league sizes; the run settings; the seeded random generator.
// Subsystems (physics, input, audio, UI) are installed by whoever needs them.
void FreshRun(const std::string& assetsRoot, unsigned seed = 1);
