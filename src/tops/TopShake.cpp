// Hit wobble: a few quick random tilts that settle back to level.
#include "tops/TopShake.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include <algorithm>

namespace TopShake {

// Each step eases the model from its current rotation towards a random tilt over about 0.05 s, and
// the range shrinks as it goes: with kPlayer, ±8 degrees, then ±7.75, then ±7.5. The last step
// aims at zero tilt. Every wait may outlive the model, so obj is tested again after each one.
// isShaking must stay valid until the routine ends, since it is written even when the model has
// gone.
engine::Routine Run(engine::Transform* model, int steps, Style style, bool* isShaking) {
    engine::Ref<engine::GameObject> obj(model ? &model->gameObject() : nullptr);
    auto get = [&](glm::quat& out) {
        if (!obj) return false;
        out = style.worldRotation ? obj->transform().rotation() : obj->transform().localRotation();
        return true;
    };
    auto set = [&](const glm::quat& q) {
        if (!obj) return;
        if (style.worldRotation) obj->transform().setRotation(q);
        else obj->transform().setLocalRotation(q);
    };
    for (int i = 0; i < steps && obj; ++i) {
        // Read afresh for each step, so a wobble starts from wherever the previous one stopped and
        // the model does not jump.
        glm::quat r0;
        if (!get(r0)) break;
        const float m = style.amplitude - 0.25f * static_cast<float>(i);
        const bool last = i == steps - 1;
        const float a = last ? 0.0f : engine::Random::Range(-m, m);
        const float b = last ? 0.0f : engine::Random::Range(-m, m);
        const float yaw = engine::Transform::ToEuler(obj->transform().rotation()).y;
        glm::quat target = engine::Transform::Euler({a, yaw, b});
        if (glm::dot(r0, target) < 0.0f) target = -target;  // blend the short way round
        float elapsed = 0.0f;
        while (elapsed < 0.05f && obj) {
            set(glm::normalize(glm::lerp(r0, target, std::clamp(elapsed / 0.05f, 0.0f, 1.0f))));
            co_await engine::NextFrame();
            elapsed += engine::Time::deltaTime;
        }
        co_await engine::NextFrame();
    }
    // This clears the local yaw along with any tilt left over.
    if (style.resetAtEnd && obj) obj->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    if (isShaking) *isShaking = false;
}

}  // namespace TopShake
