// Falling piece: a one-shot clip driven by its "touch" flag; the piece is kinematic so tops ride it.
#include "battle/StagePartsFall.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include <algorithm>

float StagePartsFall::DropAt(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    // First quarter: drop with an ease-in; then hold briefly; then rise with an ease-out.
    if (u < 0.25f) {
        float k = u / 0.25f;
        return k * k;
    }
    if (u < 0.45f) return 1.0f;
    float k = (u - 0.45f) / 0.55f;
    return 1.0f - (1.0f - (1.0f - k) * (1.0f - k));
}

void StagePartsFall::Awake() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

void StagePartsFall::Update() {
    if (clipTime_ < 0.0f) {
        if (!touch) return;
        clipTime_ = 0.0f;
    }
    clipTime_ += engine::Time::deltaTime;
    float u = clip.length > 0.0f ? clipTime_ / clip.length : 1.0f;
    float d = DropAt(u);
    transform().setLocalPosition(restPosition_ - glm::vec3(0.0f, clip.drop * d, 0.0f));
    transform().setLocalRotation(restRotation_ * engine::Transform::Euler(glm::vec3(clip.tilt * d, 0.0f, 0.0f)));
    if (u >= 1.0f) {
        clipTime_ = -1.0f;
        transform().setLocalPosition(restPosition_);
        transform().setLocalRotation(restRotation_);
        AnimationBoolOff();
    }
}
