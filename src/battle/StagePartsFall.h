// A table piece that gives way when a top hits it: it drops, then climbs back into place.
#pragma once
#include "platform/core/GameObject.h"
#include <glm/glm.hpp>

namespace engine { class Rigidbody; }

class StagePartsFall : public engine::Component {
public:
    // The piece's "touch" clip: how far it drops, how long the drop and return take.
    struct Clip {
        float drop = 0.6f;
        float tilt = 12.0f;      // degrees about the piece's local x at the bottom
        float length = 1.6f;     // seconds, drop and return
    };

    Clip clip;
    bool touch = false;  // the animation controller's boolean: set by a hit, cleared when the clip ends

    // Called by the clip when it ends.
    void AnimationBoolOff() { touch = false; }
    // Offset and tilt of the piece at normalized clip time u (0..1): down fast, back up slowly.
    static float DropAt(float u);

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision&) override { touch = true; }

private:
    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1, 0, 0, 0};
    float clipTime_ = -1.0f;  // below 0: the clip is not playing
};
