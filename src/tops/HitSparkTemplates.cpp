// Spark bursts of three strengths, built from particles so they need no art files.
#include "tops/HitSparkTemplates.h"
#include "common/Global.h"
#include "platform/core/Templates.h"
#include "platform/render/ParticleSystem.h"

namespace {
// Builds each hit effect as an object with a spark burst and a child object for the flash.
// Registration ties a template path to a builder, which passes its numbers to Make as a Burst.
// Those numbers are matched to fields by position, so the field order here and the lists below
// must change together. Registration has to come before the first hit that spawns one of these
// paths.
struct Burst {
    int count;
    glm::vec2 speed;
    glm::vec2 size;
    glm::vec4 colorMin;
    glm::vec4 colorMax;
    float flash;  // size of the white flash at the contact; what the eye catches first at arm's length
    float shake;  // camera shake strength, 0 for none
};

// Sets no lifetime on the object, so whoever spawns it must destroy it, as Hit does after
// kEffectLifetime.
engine::GameObject* Make(const char* name, const Burst& b, engine::Transform* parent) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.3f;
    ps->burstCount = b.count;
    ps->startSpeed = b.speed;
    ps->startSize = b.size;
    // Sparks last at most half a second, well inside that lifetime.
    ps->startLifetime = {0.2f, 0.5f};
    ps->startColorMin = b.colorMin;
    ps->startColorMax = b.colorMax;
    ps->gravityModifier = 0.6f;
    ps->shapeAngle = 180.0f;  // sparks fly all round the contact
    ps->endSizeMultiplier = 0.3f;
    ps->playOnAwake = true;

    // The flash needs its own system because its count, size and colours differ from the sparks'.
    engine::GameObject* f = engine::GameObject::Create("Flash", &o->transform());
    auto* flash = f->AddComponent<engine::ParticleSystem>();
    flash->looping = false;
    flash->duration = 0.1f;
    flash->burstCount = 1;
    flash->startSpeed = {0.0f, 0.0f};
    // A flash of 1.0 starts between 1.0 and 1.15 in size.
    flash->startSize = {b.flash, b.flash * 1.15f};
    flash->startLifetime = {0.1f, 0.13f};
    flash->startColorMin = glm::vec4(1.0f, 0.97f, 0.85f, 1.0f);
    flash->startColorMax = glm::vec4(1.0f);
    flash->endSizeMultiplier = 1.5f;
    flash->playOnAwake = true;

    // Triggered while the object is being built, so each call to Make with a shake above 0 shakes
    // the camera once.
    if (b.shake > 0.0f) Global::ShakeCamera(b.shake);
    return o;
}
}  // namespace

void RegisterHitSparkTemplates() {
    engine::Templates::Register("Prefabs/Effects/HitSpark", [](engine::Transform* parent) {
        // Shake is 0 here: ordinary hits can repeat about every 0.1 s and would keep the camera
        // moving.
        return Make("HitSpark",
                    {16, {2.5f, 5.0f}, {0.16f, 0.3f}, {1.0f, 0.85f, 0.4f, 1.0f}, {1.0f, 1.0f, 0.8f, 1.0f}, 1.0f, 0.0f}, parent);
    });
    engine::Templates::Register("Prefabs/Effects/HitSpark_Strong", [](engine::Transform* parent) {
        return Make("HitSpark_Strong",
                    {30, {4.0f, 8.0f}, {0.22f, 0.4f}, {1.0f, 0.45f, 0.1f, 1.0f}, {1.0f, 0.9f, 0.3f, 1.0f}, 1.7f, 0.45f}, parent);
    });
    engine::Templates::Register("Prefabs/Effects/HitSpark_Burst", [](engine::Transform* parent) {
        return Make("HitSpark_Burst",
                    {40, {4.5f, 9.5f}, {0.2f, 0.42f}, {0.4f, 0.8f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 1.9f, 0.6f}, parent);
    });
}
