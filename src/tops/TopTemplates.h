// The top templates: the player's skins "Prefabs/Tops/Top<n>" and the bots "Prefabs/Bots/Bot <n>".
#pragma once
#include "platform/core/GameObject.h"
#include <string>

namespace TopTemplates {

// Registers every top template from "Data/TopLook" (safe to call again).
void RegisterAll();

// A display copy of a player top for menus and previews: the model and its wing builder, no physics.
engine::GameObject* BuildPreview(const std::string& topId, engine::Transform* parent);

}  // namespace TopTemplates
