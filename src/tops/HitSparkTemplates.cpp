// Spark bursts of three strengths, built from particles so they need no art files.
#include "tops/HitSparkTemplates.h"
#include "platform/core/Templates.h"
#include "platform/render/ParticleSystem.h"

namespace {
struct Burst {
    int count;
    glm::vec2 speed;
    glm::vec2 size;
    glm::vec4 colorMin;
    glm::vec4 colorMax;
};

engine::GameObject* Make(const char* name, const Burst& b, engine::Transform* parent) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.3f;
    ps->burstCount = b.count;
    ps->startSpeed = b.speed;
    ps->startSize = b.size;
    ps->startLifetime = {0.15f, 0.45f};
    ps->startColorMin = b.colorMin;
    ps->startColorMax = b.colorMax;
    ps->gravityModifier = 0.6f;
    ps->shapeAngle = 180.0f;  // sparks fly all round the contact
    ps->endSizeMultiplier = 0.3f;
    ps->playOnAwake = true;
    return o;
}
}  // namespace

void RegisterHitSparkTemplates() {
    engine::Templates::Register("Prefabs/Effects/HitSpark", [](engine::Transform* parent) {
        return Make("HitSpark", {12, {2.0f, 4.0f}, {0.04f, 0.08f}, {1.0f, 0.85f, 0.4f, 1.0f}, {1.0f, 1.0f, 0.8f, 1.0f}},
                    parent);
    });
    engine::Templates::Register("Prefabs/Effects/HitSpark_Strong", [](engine::Transform* parent) {
        return Make("HitSpark_Strong",
                    {28, {3.5f, 7.0f}, {0.06f, 0.12f}, {1.0f, 0.45f, 0.1f, 1.0f}, {1.0f, 0.9f, 0.3f, 1.0f}}, parent);
    });
    engine::Templates::Register("Prefabs/Effects/HitSpark_Burst", [](engine::Transform* parent) {
        return Make("HitSpark_Burst",
                    {40, {4.0f, 9.0f}, {0.05f, 0.14f}, {0.4f, 0.8f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}, parent);
    });
}
