// The battle's sound player: top hits by brush group, coin drops and rock explosions; a scene service.
#pragma once
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include <string>
#include <vector>

// The current brush's own hit clips; bound by the brushes once they exist.
class BrushHitSounds {
public:
    virtual ~BrushHitSounds() = default;
    virtual std::vector<std::string> HitSounds() const = 0;
};

class InGameSoundManager : public engine::Component {
public:
    // The clips of the battle's big moments, under Sounds/; played through Global::PlaySound so the
    // mute switch and the event log treat them like every other sound.
    struct Moments {
        static constexpr const char* Ready = "ready";
        static constexpr const char* Fight = "fight";
        static constexpr const char* StartWhoosh = "whoosh_start";
        static constexpr const char* Win = "win_jingle";
        static constexpr const char* Lose = "lose_sting";
        static constexpr const char* ChampionFanfare = "fanfare_champion";
        static constexpr const char* BotBreak = "break_burst";
        static constexpr const char* Drawing = "ink_draw";
    };

    enum class SoundType { CoinDrop = 0, ExplosionRock = 1 };

    std::vector<engine::AudioSource*> TOP_HIT_attack;   // plain clicks and clangs
    std::vector<engine::AudioSource*> TOP_HIT_glasses;  // the glass brush's player hits
    engine::Ref<engine::AudioSource> TOP_HIT_razer;       // the rainbow brush's player hits
    engine::AudioClipPtr CoinDrop;
    engine::AudioClipPtr ExplosionRock;
    engine::Ref<engine::AudioSource> source;

    // The group a hit falls back to when the brush has no hit sounds of its own.
    enum class HitGroup { Attack, Glasses, Razer };
    static HitGroup GroupFor(const std::string& currentBrushName, bool isPlayer);

    void PlaySound(SoundType type);
    void PlaySound_TOP_HIT(const std::string& currentBrushName, bool isPlayer);

    // The manager with its sources and the synthesised clips, under parent.
    static InGameSoundManager* Create(engine::Transform* parent = nullptr);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
