// Sound playback: clips by resource path, sources on objects, one-shots, global mute and volume.
#pragma once
#include "platform/core/GameObject.h"
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

// A loaded sound. In silent runs it holds no samples but keeps its name and length.
class AudioClip {
public:
    AudioClip(std::string name, float duration, Mix_Chunk* chunk);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }  // file name without folder or extension
    float duration() const { return duration_; }        // seconds
    Mix_Chunk* chunk() const { return chunk_; }

private:
    std::string name_;
    float duration_;
    Mix_Chunk* chunk_;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

enum class AudioOutput {
    Silent,  // headless, or no driver at all: plays are logged, nothing is heard
    Device,  // a real output device
    Dummy,   // SDL's dummy driver: mixing runs, nothing is heard
};

// A sound emitter on an object. Stops its sounds when disabled or destroyed.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1.0f;  // 0..1
    // Kept for the game's settings; the mixer plays every clip at its own pitch.
    float pitch = 1.0f;
    bool mute = false;
    bool loop = false;

    void Play();  // restarts clip on this source
    void Stop();  // stops everything this source plays, one-shots included
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }
    bool HearsContacts() const override { return false; }
};

class Audio {
public:
    // Opens the mixer on the default device; without one, on SDL's dummy driver; headless opens
    // nothing. Never fails: the worst case is a silent run where everything else still works.
    static void Install(bool headless);
    static void Shutdown();
    static AudioOutput Output();

    // A clip by resource path ("Sounds/hit_normal_1", a .wav file), cached. A missing or
    // unreadable file logs an error and returns null; every play of a null clip does nothing.
    static AudioClipPtr LoadClip(const std::string& path);
    static void ClearCache();

    static void PlayClipAtPoint(const AudioClipPtr& clip, glm::vec3 position, float volume = 1.0f);

    // The settings switch: muted, plays are still logged (with "muted") but not heard.
    static void SetMuted(bool muted);
    static bool IsMuted();
    static void SetMasterVolume(float volume);  // 0..1
    static float MasterVolume();
    static constexpr float kDefaultMasterVolume = 0.5f;
};

}  // namespace engine
