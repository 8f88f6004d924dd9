// Scene builder of the battle scene.
#pragma once

#include <functional>

namespace battle {
void RegisterInGameScene();
// Floors above add their parts to every battle scene built from then on (endless mode's round and HUD).
void AddToInGame(std::function<void()> part);
}  // namespace battle
