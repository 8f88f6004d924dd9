// The short wobble of a top's model after a hit.
#pragma once
#include "platform/core/Routine.h"

namespace engine {
class Transform;
}

namespace TopShake {

struct Style {
    float amplitude;      // degrees of the first wobble; each later one is 0.25 smaller
    bool worldRotation;   // wobble the model's world rotation instead of its local one
    bool resetAtEnd;      // put the model back to no local rotation afterwards
};
inline constexpr Style kPlayer{8.0f, false, true};
inline constexpr Style kBot{10.0f, true, false};

// steps wobbles of 0.05 s each, the last one back to level; calls done at the end.
// The model is held by id, so a model destroyed mid-shake just ends it.
engine::Routine Run(engine::Transform* model, int steps, Style style, bool* isShaking);

}  // namespace TopShake
