// The game's arenas, decoration sets and skies as templates, registered once at start-up.
#pragma once
#include "battle/ArenaLayout.h"
#include "platform/core/GameObject.h"
#include <memory>
#include <vector>

namespace engine { class Material; }

// Registers "Prefabs/Levels/<name>" for every arena under "Data/Arenas/", the decoration sets
// "Prefabs/Stages/StageProps1".."StageProps6" and the plain result panels. Safe to call again.
void RegisterArenaTemplates();

namespace arena {

// Builds one arena from its tunables under parent; the root carries the MapController.
engine::GameObject* Build(const ArenaLayout& layout, engine::Transform* parent);
// Builds decoration set n (1..6) under parent; null for any other number.
engine::GameObject* BuildProps(int n, engine::Transform* parent);
// The sky materials by league band: day, dusk, night, arcade.
std::vector<std::shared_ptr<engine::Material>> LeagueSkies();
// A SkyboxController with those skies, for the battle scene.
engine::GameObject* CreateSky(engine::Transform* parent = nullptr);

}  // namespace arena
