// Battle sounds: brush hit clips first, then the three fallback groups.
#include "common/InGameSoundManager.h"
#include "platform/core/Services.h"
#include "common/ResourcesLoader.h"
#include "platform/core/Random.h"
#include "state/Data.h"

namespace {

// Picks and plays battle sounds: a hit first tries a clip the current brush offers through
// BrushHitSounds, then a fallback group chosen by brush name and by who hit. Create builds the
// whole set, with a child source for each fallback clip and two loaded clips for coins and
// explosions. Those two and the brush's own clips share one source as one-shots, while fallback
// hits play on their child sources.
void PlayRandom(const std::vector<engine::AudioSource*>& sources) {
    if (sources.empty()) return;
    // The index needs an upper bound that is left out: five sources give 0 to 4.
    engine::AudioSource* s = sources[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sources.size())))];
    if (s) s->Play();
}

engine::AudioSource* MakeSource(engine::Transform* parent, const std::string& clip) {
    engine::GameObject* go = engine::GameObject::Create(clip, parent);
    auto* s = go->AddComponent<engine::AudioSource>();
    s->clip = ResourcesLoader::LoadSound(clip);
    return s;
}

}  // namespace

InGameSoundManager::HitGroup InGameSoundManager::GroupFor(const std::string& brush, bool isPlayer) {
    // The special groups need a player's hit; a bot hitting with "Rainbow" or "Glass" gets the
    // plain Attack group.
    if (isPlayer && brush == "Rainbow") return HitGroup::Razer;
    if (isPlayer && brush == "Glass") return HitGroup::Glasses;
    return HitGroup::Attack;
}

void InGameSoundManager::Start() {
    // Finds the source that Create added, or adds one to an object built another way. While source
    // is null, PlaySound does nothing and top hits go straight to the fallback groups.
    if (!source) source = GetComponent<engine::AudioSource>();
    if (!source) source = gameObject().AddComponent<engine::AudioSource>();
}

void InGameSoundManager::Awake() { engine::Services::Bind(this); }
void InGameSoundManager::OnDestroy() { engine::Services::Unbind(this); }

void InGameSoundManager::PlaySound(SoundType type) {
    if (!source) return;
    // Any type other than ExplosionRock plays the coin clip, so a new SoundType needs its own case
    // here.
    const engine::AudioClipPtr& clip = type == SoundType::ExplosionRock ? ExplosionRock : CoinDrop;
    if (clip) source->PlayOneShot(clip);
}

void InGameSoundManager::PlaySound_TOP_HIT(const std::string& currentBrushName, bool isPlayer) {
    if (!Data::IsSoundOn()) return;
    const BrushHitSounds* brush = engine::Services::Find<BrushHitSounds>();
    std::vector<std::string> own = brush ? brush->HitSounds() : std::vector<std::string>{};
    if (!own.empty() && source) {
        const std::string& name = own[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(own.size())))];
        // One random name is tried. If it does not load, the hit goes on to the fallback group
        // instead of trying the brush's other clips.
        if (engine::AudioClipPtr clip = ResourcesLoader::LoadSound(name)) {
            source->PlayOneShot(clip);
            return;
        }
    }
    switch (GroupFor(currentBrushName, isPlayer)) {
        case HitGroup::Razer:
            if (TOP_HIT_razer) TOP_HIT_razer->Play();
            break;
        case HitGroup::Glasses: PlayRandom(TOP_HIT_glasses); break;
        case HitGroup::Attack: PlayRandom(TOP_HIT_attack); break;
    }
}

InGameSoundManager* InGameSoundManager::Create(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("InGameSoundManager", parent);
    // Added before the manager so that Start picks up this source and does not add a second.
    go->AddComponent<engine::AudioSource>();
    auto* m = go->AddComponent<InGameSoundManager>();
    for (const char* clip : {"hit_normal_1", "hit_normal_2", "hit_normal_3", "hit_metal_2", "hit_metal_3"})
        m->TOP_HIT_attack.push_back(MakeSource(&go->transform(), clip));
    for (const char* clip : {"hit_glass_1", "hit_glass_2"}) m->TOP_HIT_glasses.push_back(MakeSource(&go->transform(), clip));
    m->TOP_HIT_razer = MakeSource(&go->transform(), "hit_metal_1");
    m->CoinDrop = ResourcesLoader::LoadSound("coin_chime");
    m->ExplosionRock = ResourcesLoader::LoadSound("break_burst");
    return m;
}
