// Easing curves on top of tweeny's equations.
#include "platform/tween/Ease.h"
#include <tweeny/easing.h>

namespace engine {
namespace {
template <class Curve>
float Run(const Curve& curve, float t) {
    return curve.run(t, 0.0f, 1.0f);
}
}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are pinned: some equations (OutExpo) only approach 1, and a tween that stops a hair
    // short of its target leaves objects visibly misplaced after a chain of moves.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return Run(E::quadraticIn, t);
        case Ease::OutQuad: return Run(E::quadraticOut, t);
        case Ease::InOutQuad: return Run(E::quadraticInOut, t);
        case Ease::InCubic: return Run(E::cubicIn, t);
        case Ease::OutCubic: return Run(E::cubicOut, t);
        case Ease::InOutCubic: return Run(E::cubicInOut, t);
        case Ease::OutBack: return Run(E::backOut, t);
        case Ease::InBack: return Run(E::backIn, t);
        case Ease::InOutBack: return Run(E::backInOut, t);
        case Ease::OutElastic: return Run(E::elasticOut, t);
        case Ease::OutBounce: return Run(E::bounceOut, t);
        case Ease::InSine: return Run(E::sinusoidalIn, t);
        case Ease::OutSine: return Run(E::sinusoidalOut, t);
        case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
        case Ease::OutExpo: return Run(E::exponentialOut, t);
    }
    return t;
}

}  // namespace engine
