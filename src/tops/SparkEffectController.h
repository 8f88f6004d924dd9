// The spark particles a top trails while it fights.
#pragma once
#include "platform/core/GameObject.h"

namespace engine {
class ParticleSystem;
}

class SparkEffectController : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> sparkEF;  // set on the template; none: every call does nothing

    void PlaySparkEF();
    void PauseSparkEF();
    void StopSparkEF();
};
