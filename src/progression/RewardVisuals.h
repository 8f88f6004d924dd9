// What the reward panels share on screen: a skin's icon drawn in its own colours, and a burst of sparkles.
#pragma once
#include "platform/ui/Factory.h"
#include <string>

namespace reward_visuals {

// A top seen from above and a little to the side: wing bar, body, trim ring and cap, in the skin's
// colours from the top looks. Its root is named name; recolour it with SetSkin.
engine::ui::RectTransform* SkinIcon(engine::ui::Parent parent, const std::string& name, const std::string& skinId,
                                    const engine::ui::Placing& placing);
void SetSkin(engine::ui::RectTransform* icon, const std::string& skinId);

// Sparkles flying out from the centre of parent and fading; they clean themselves up. Runs on game
// time unless realTime (a paused battle still shows them).
void Burst(engine::ui::Parent parent, glm::vec4 colour, int count = 14, float radius = 420.0f, bool realTime = false);

// A slow turning glow behind a prize, for as long as parent lives.
engine::ui::Image* Shine(engine::ui::Parent parent, const std::string& name, float size, glm::vec4 colour);

}  // namespace reward_visuals
