// The fixed blades of blade-type bots, from "Data/Blades": curved steel arms with colliders tagged "Blade".
#pragma once
#include "platform/core/GameObject.h"
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace BladeTemplates {

struct Blade {
    std::string name;
    int arms = 2;
    float reach = 0.9f;  // from the top's axis to the tip
    float width = 0.18f;
    float sweep = 20.0f;  // degrees the tip trails behind the root
    glm::vec4 steel{0.85f, 0.87f, 0.91f, 1.0f}, accent{0.94f, 0.29f, 0.29f, 1.0f};
};

inline constexpr float kRootRadius = 0.3f;  // arms start inside the disc and come out past its rim
inline constexpr float kThickness = 0.07f;
inline constexpr int kBladeCount = 10;  // bladeId 1..10, as bots draw them

// The authored blades in bladeId order (1-based ids index this list from 1); a row that does not read is
// skipped with a log line, so a damaged table gives fewer blades, never a crash.
const std::vector<Blade>& All();
std::vector<Blade> Parse(const std::string& json);

// One arm's outline in the arm's own plane (x across, y out from the axis), root to tip and back.
std::vector<glm::vec2> ArmOutline(const Blade& b, int segments = 10);

// Adds the variants as a child "Blades" of the top (one inactive child per blade, each with its colliders);
// made before anything else on the top, it is the first child, where the battle set-up looks for them and
// keeps the chosen one. Not under the model: the model wobbles on hits, the blade's colliders must not.
engine::GameObject* AddVariants(engine::GameObject* top);

// Shows variant `bladeId` (1-based) and destroys the other variants; an id outside 1..count keeps none. The kept
// one is logged as `bot_blade` and returned (null when none is kept).
engine::GameObject* KeepVariant(engine::GameObject* top, int bladeId);

// A bot that fights with a fixed blade: its drawn wing and wing controller go, only variant `bladeId` stays.
engine::GameObject* FitBlade(engine::GameObject* bot, int bladeId);

}  // namespace BladeTemplates
