// Easing curves: map a tween's linear progress 0..1 to the eased progress the animation shows.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
    InBack,
    InOutBack,
    OutElastic,
    OutBounce,
    InSine,
    OutSine,
    InOutSine,
    OutExpo,
};

// Eased progress for t in 0..1; exactly 0 at 0 and 1 at 1 for every curve (Back and Elastic
// overshoot in between). t outside 0..1 is clamped.
float Evaluate(Ease ease, float t);

}  // namespace engine
