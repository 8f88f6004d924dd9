// What the automation's dump shows of the battle place: the arena and the camera.
#pragma once
#include <nlohmann/json.hpp>

// {"arena": name or null, "camera": {phase, position, forward, fov, target...} or null}.
nlohmann::json BattleDumpJson();
