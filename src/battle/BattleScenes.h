// Scene builder of the battle scene.
#pragma once

namespace battle {
void RegisterInGameScene();
}  // namespace battle
