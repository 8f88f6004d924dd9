// Particle recipes of the battle's big moments; sizes are in world units for a table about nine wide.
#include "battle/BattleEffects.h"
#include "platform/core/Templates.h"
#include "platform/render/ParticleSystem.h"
#include <iterator>

namespace battle_effects {
namespace {

// Builds the battle's particle effects in code. An effect fills one or more recipes, changing only
// what differs from the defaults, and Particles turns each into an emitter under the effect's
// root; Confetti does so once per hue. BotBreak returns an active root that is already due for
// removal, while Champion, Aura and AuraFollow return an inactive one that shows nothing until it
// is activated. RegisterTemplates offers the same functions under template paths.
struct Recipe {
    int burst = 0;
    float rate = 0.0f;
    float duration = 0.3f;
    bool looping = false;
    glm::vec2 speed{1.0f, 2.0f};
    glm::vec2 size{0.1f, 0.2f};
    glm::vec2 lifetime{0.3f, 0.6f};
    glm::vec4 colourMin{1.0f};
    glm::vec4 colourMax{1.0f};
    float gravity = 0.0f;
    float cone = 180.0f;
    float radius = 0.0f;
    float endSize = 1.0f;
};

engine::ParticleSystem* Particles(engine::GameObject* parent, const char* name, const Recipe& r) {
    engine::GameObject* o = engine::GameObject::Create(name, &parent->transform());
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->burstCount = r.burst;
    ps->rateOverTime = r.rate;
    ps->duration = r.duration;
    ps->looping = r.looping;
    ps->startSpeed = r.speed;
    ps->startSize = r.size;
    ps->startLifetime = r.lifetime;
    ps->startColorMin = r.colourMin;
    ps->startColorMax = r.colourMax;
    ps->gravityModifier = r.gravity;
    ps->shapeAngle = r.cone;
    ps->shapeRadius = r.radius;
    ps->endSizeMultiplier = r.endSize;
    // Nothing here calls a play method, so this flag is what starts the emitters.
    ps->playOnAwake = true;
    return ps;
}

// Confetti: paper bits in a few saturated hues, one emitter a hue (a random mix of channels would
// come out grey), floating down slowly.
void Confetti(engine::GameObject* parent, int burst, float rate, float duration) {
    static const glm::vec4 kHues[] = {
        {1.0f, 0.27f, 0.35f, 1.0f}, {1.0f, 0.78f, 0.24f, 1.0f}, {0.24f, 0.55f, 0.94f, 1.0f},
        {0.24f, 0.8f, 0.35f, 1.0f}, {0.88f, 0.28f, 0.78f, 1.0f},
    };
    const int n = static_cast<int>(std::size(kHues));
    for (int i = 0; i < n; ++i) {
        Recipe r;
        // Integer division drops the remainder: 70 gives 14 bits a hue, but 72 would also give 14
        // and so 70 in all. Keep bursts a multiple of the number of hues.
        r.burst = burst / n;
        r.rate = rate / static_cast<float>(n);
        r.duration = duration;
        r.speed = {3.0f, 7.5f};
        r.size = {0.14f, 0.26f};
        r.lifetime = {1.2f, 2.2f};
        // The darker end is the same hue at 85 percent with alpha kept at 1, so a random pick
        // between the two ends stays within the hue.
        r.colourMin = kHues[i] * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f);
        r.colourMax = kHues[i];
        r.gravity = 0.35f;
        r.cone = 40.0f;
        r.radius = 0.3f;
        Particles(parent, "Confetti", r);
    }
}

}  // namespace

// The position is in world space, as the root is made without a parent.
engine::GameObject* BotBreak(const glm::vec3& at) {
    engine::GameObject* root = engine::GameObject::Create("VFXBotBreak");
    root->transform().setPosition(at);
    Recipe flash;
    flash.burst = 2;
    flash.size = {1.8f, 2.2f};
    // No speed, so the flash stays on the spot and only grows: 1.8 to 2.2 wide at the start, times
    // endSize 1.8, ends at about 3.2 to 4.0.
    flash.speed = {0.0f, 0.0f};
    flash.lifetime = {0.16f, 0.22f};
    flash.colourMin = {1.0f, 0.95f, 0.8f, 1.0f};
    flash.endSize = 1.8f;
    Particles(root, "Flash", flash);
    Recipe shards;
    shards.burst = 36;
    shards.speed = {4.0f, 9.0f};
    shards.size = {0.16f, 0.32f};
    shards.lifetime = {0.35f, 0.8f};
    shards.colourMin = {1.0f, 0.55f, 0.15f, 1.0f};
    shards.colourMax = {1.0f, 0.95f, 0.6f, 1.0f};
    shards.gravity = 0.8f;
    shards.endSize = 0.4f;
    Particles(root, "Shards", shards);
    Confetti(root, 70, 0.0f, 0.3f);
    // Must outlast the slowest particles: confetti emits for 0.3 s and lives up to 2.2 s, so all
    // is over by about 2.5 s. Raise this if those times grow.
    engine::GameObject::Destroy(root, 4.0f);
    return root;
}

engine::GameObject* Champion(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("VFXChampion", parent);
    Recipe ring;
    ring.burst = 48;
    ring.speed = {3.0f, 4.0f};
    ring.size = {0.22f, 0.34f};
    ring.lifetime = {0.5f, 0.8f};
    ring.colourMin = {1.0f, 0.72f, 0.2f, 1.0f};
    ring.colourMax = {1.0f, 0.9f, 0.45f, 1.0f};
    ring.cone = 90.0f;  // flat round the top: a golden ring going out
    ring.endSize = 0.5f;
    Particles(root, "GoldRing", ring);
    // 60 bits at once, then 70 a second for 2.5 s, split over the hues: 12 and 14 a second for
    // each.
    Confetti(root, 60, 70.0f, 2.5f);
    Recipe sparkle;
    sparkle.rate = 30.0f;
    sparkle.duration = 3.0f;
    sparkle.speed = {0.6f, 1.6f};
    sparkle.size = {0.12f, 0.22f};
    sparkle.lifetime = {0.5f, 1.0f};
    sparkle.colourMin = {1.0f, 0.85f, 0.35f, 1.0f};
    sparkle.colourMax = {1.0f, 1.0f, 0.85f, 1.0f};
    sparkle.cone = 30.0f;
    sparkle.radius = 0.7f;
    Particles(root, "Sparkle", sparkle);
    // Switched off only once all the emitters are in place, so that activating the root shows the
    // whole effect together.
    root->SetActive(false);
    return root;
}

// Both emitters loop and have no burst, so the effect runs for as long as the root is active and
// its duration is just the length of a cycle.
engine::GameObject* Aura(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("VFXAura", parent);
    Recipe glow;
    glow.rate = 45.0f;
    glow.looping = true;
    glow.duration = 1.0f;
    glow.speed = {0.4f, 0.9f};
    glow.size = {0.16f, 0.28f};
    glow.lifetime = {0.4f, 0.7f};
    glow.colourMin = {0.2f, 0.75f, 1.0f, 0.9f};
    glow.colourMax = {0.7f, 0.95f, 1.0f, 1.0f};
    glow.cone = 10.0f;
    glow.radius = 0.6f;
    glow.endSize = 0.3f;
    Particles(root, "Glow", glow);
    // Gold flames rising round the top: the burst must read at a glance on any table colour.
    Recipe flame;
    // Live particles settle at about rate times lifetime: 140 * 0.425 s is some 60 flames, against
    // about 25 for the glow. Raising either value raises the drawing cost with it.
    flame.rate = 140.0f;
    flame.looping = true;
    flame.duration = 1.0f;
    flame.speed = {1.2f, 2.4f};
    flame.size = {0.3f, 0.55f};
    flame.lifetime = {0.3f, 0.55f};
    flame.colourMin = {1.0f, 0.45f, 0.08f, 0.95f};
    flame.colourMax = {1.0f, 0.86f, 0.3f, 1.0f};
    flame.cone = 20.0f;
    flame.radius = 0.55f;
    flame.endSize = 0.15f;
    Particles(root, "Flame", flame);
    root->SetActive(false);
    return root;
}

engine::GameObject* AuraFollow(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("VFXAuraFollow", parent);
    Recipe trail;
    trail.rate = 35.0f;
    trail.looping = true;
    trail.duration = 1.0f;
    // So slow that a particle drifts at most 0.3 * 0.6 = 0.18 units from where it was born.
    trail.speed = {0.05f, 0.3f};
    trail.size = {0.12f, 0.2f};
    trail.lifetime = {0.35f, 0.6f};
    trail.colourMin = {0.6f, 0.9f, 1.0f, 0.9f};
    trail.colourMax = {1.0f, 1.0f, 1.0f, 1.0f};
    trail.radius = 0.35f;
    trail.endSize = 0.2f;
    Particles(root, "Trail", trail);
    root->SetActive(false);
    return root;
}

// The first three factories pass the parent on and return an inactive root; the last one needs the
// extra steps below.
void RegisterTemplates() {
    engine::Templates::Register("Prefabs/Effects/VFXChampion", [](engine::Transform* p) { return Champion(p); });
    engine::Templates::Register("Prefabs/Effects/VFXAura", [](engine::Transform* p) { return Aura(p); });
    engine::Templates::Register("Prefabs/Effects/VFXAuraFollow", [](engine::Transform* p) { return AuraFollow(p); });
    engine::Templates::Register("Prefabs/Effects/BotBreak", [](engine::Transform* p) {
        // BotBreak takes a position and no parent, so it is built at the origin and attached
        // afterwards. Passing false keeps the local pose, which puts it at the parent's own
        // origin; keeping the world pose would leave it at the world's origin. The timed removal
        // applies to these instances as well.
        engine::GameObject* fx = BotBreak(glm::vec3(0.0f));
        if (p) fx->transform().SetParent(p, false);
        return fx;
    });
}

}  // namespace battle_effects
