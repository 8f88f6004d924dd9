// The top templates: the player's skins "Prefabs/Tops/<id>", the bots "Prefabs/Bots/Bot <n>" and the challengers "Prefabs/Bots/<id>".
#pragma once
#include "platform/core/GameObject.h"
#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace engine { class Mesh; }

namespace TopTemplates {

// A lit, coloured mesh part under parent with its own material: the building block of the top templates
// and of what tops carry (the cannon ring).
engine::GameObject* Part(engine::GameObject* parent, const char* name, std::shared_ptr<engine::Mesh> mesh, glm::vec4 colour,
                         glm::vec3 pos, glm::vec3 scale, glm::vec3 euler = {0, 0, 0}, bool shadow = false, float gloss = 0.4f,
                         float rimLight = 0.0f, glm::vec3 emission = glm::vec3(0.0f));

// Registers every top template from "Data/TopLook" (safe to call again).
void RegisterAll();

// A skin's colours for its icon in menus (the default top's for an unknown id).
struct SkinColours {
    glm::vec4 body, trim, cap, wing;
};
SkinColours Colours(const std::string& topId);

// A display copy of a player top (or of a bot, by its template name "Bot n") for menus and previews: the model
// and its wing builder, no physics.
engine::GameObject* BuildPreview(const std::string& topId, engine::Transform* parent);

}  // namespace TopTemplates
