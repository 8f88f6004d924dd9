// The battle's big-moment effects, built from particles: the beaten bot's burst, the champion's confetti, the aura.
#pragma once
#include "platform/core/GameObject.h"
#include <glm/glm.hpp>

namespace battle_effects {

// A flash, shards and confetti where a beaten bot breaks; it cleans itself up.
engine::GameObject* BotBreak(const glm::vec3& at);
// Gold and coloured confetti raining round the champion for a few seconds; built inactive, shown by the battle.
engine::GameObject* Champion(engine::Transform* parent = nullptr);
// A ring of light at the top's foot and the sparkles it trails, both built inactive for the special attack.
engine::GameObject* Aura(engine::Transform* parent = nullptr);
engine::GameObject* AuraFollow(engine::Transform* parent = nullptr);

// Registers the effects above as "Prefabs/Effects/VFXChampion", "VFXAura", "VFXAuraFollow" and "BotBreak".
void RegisterTemplates();

}  // namespace battle_effects
