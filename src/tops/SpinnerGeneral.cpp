// The scene-wide holder of the wing materials and the hit-effect choice.
#include "tops/SpinnerGeneral.h"
#include "tops/WingTemplates.h"

// Builds the scene object that holds the wing materials and template paths, registering the
// templates before reading from them. Awake publishes it as the shared instance, and Start loads
// the hit-effect choice.
SpinnerGeneral* SpinnerGeneral::Create() {
    WingTemplates::EnsureRegistered();
    auto* go = engine::GameObject::Create("SpinnerGeneral");
    auto* sg = go->AddComponent<SpinnerGeneral>();
    sg->Wing_glass = WingTemplates::GlassMaterial();
    sg->Wing_rainbow = WingTemplates::RainbowPalette();
    sg->WingPoint = WingTemplates::kPoint;
    sg->WingOctahedron = WingTemplates::kOctahedron;
    return sg;
}

void SpinnerGeneral::Awake() { instance = this; }

void SpinnerGeneral::Start() {
    hitEffectData = HitEffectData::Load();
    hitEffectDetail = HitEffectData::Selected();
}

void SpinnerGeneral::OnDestroy() {
    // Another holder may have taken over instance since, and must not be cleared.
    if (instance == this) instance = nullptr;
}
