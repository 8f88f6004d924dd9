// Scene builders of the game modes.
#pragma once

namespace modes {
void RegisterEndlessModeScene();
}  // namespace modes
