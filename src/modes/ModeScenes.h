// Scene builders of the game modes.
#pragma once

namespace modes {
void RegisterEndlessModeScene();
// The bonus stage's templates, and its part of the battle scene.
void RegisterBonusStage();
}  // namespace modes
