// The bracket sheet of the menu: eight slots with their paths, markers, ribbons and the league's trophy.
#pragma once
#include "platform/core/GameObject.h"
#include <glm/glm.hpp>
#include <vector>

class TournamentUpdater;

namespace Bracket {
// Under parent (a canvas or panel), centred at position with the sheet's 1000 x 620 size.
TournamentUpdater* Build(engine::Transform* parent, glm::vec2 anchor, glm::vec2 position);
// Path points of slot i (0..7): start, six relay points, end; a winner stands on 1, 3, 5 and 7.
std::vector<glm::vec3> SlotPath(int slot);
}  // namespace Bracket
