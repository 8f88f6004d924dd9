// How the arena, camera and battle display reach the battle controller. Each hook reads the running
// InGameController by default; tests put their own in, so those pieces work without a whole battle.
#pragma once
#include "platform/core/Transform.h"
#include <functional>
#include <optional>
#include <string>
#include <vector>

class MapController;

struct BattleLink {
    static std::function<MapController*()> stage;               // the arena of this battle, once built
    static std::function<int()> readyMs;                        // readyFightData.ready
    static std::function<void()> ShowFight;                     // the opening flight has ended
    static std::function<engine::Transform*()> player;          // the player's top
    static std::function<void()> TimeUp;                        // the bonus clock ran out
    static std::function<bool()> isEnded;                       // the battle has been decided
    static std::function<std::vector<std::string>()> brushHitSounds;  // the brush's own hit clips
    // Viewport y (in the drawing panel's own camera) of the panel's top edge.
    static std::function<std::optional<float>()> drawPanelTopViewportY;

    // Back to the hooks that read the running battle controller.
    static void Reset();
};
