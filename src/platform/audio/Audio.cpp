// SDL_mixer playback with a dummy-driver fallback and a silent mode, clip cache and voice bookkeeping.
#include "platform/audio/Audio.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <unordered_map>

namespace engine {
namespace {

constexpr int kChannels = 32;

// One sound started by a play call. A mixer channel is reused once its sound ends, so a voice
// remembers the serial it was started with: Stop() must never cut off a newer sound on the channel.
struct Voice {
    std::uint64_t source = 0;  // 0: not on a source (PlayClipAtPoint)
    bool main = false;         // started by Play() rather than PlayOneShot()
    int channel = -1;          // -1: silent run, timed by the clock instead
    std::uint64_t serial = 0;
    double silentEnd = 0.0;
};

struct AudioState {
    AudioOutput output = AudioOutput::Silent;
    bool mixerOpen = false;
    bool forcedDummy = false;
    bool muted = false;
    float master = Audio::kDefaultMasterVolume;
    std::unordered_map<std::string, AudioClipPtr> cache;
    std::vector<Voice> voices;
    std::vector<std::uint64_t> channelSerial = std::vector<std::uint64_t>(kChannels, 0);
    std::uint64_t nextSerial = 0;
};

AudioState& S() {
    static AudioState s;
    return s;
}

int ToMixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

void ApplyMasterVolume() {
    if (S().mixerOpen) Mix_MasterVolume(S().muted ? 0 : ToMixVolume(S().master));
}

// libasound prints every step of a failed device probe to stderr (nine lines on a machine without
// sound) before SDL can report the one reason, which the game then logs itself. While probing, its
// error handler is swapped for a silent one; the library is looked up in the process rather than
// linked, so nothing changes where SDL plays through something else.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
public:
    QuietAlsa() {
        lib_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
        if (lib_) set_ = reinterpret_cast<SetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
        if (set_) set_(&SilentAlsaError);
    }
    ~QuietAlsa() {
        if (set_) set_(nullptr);  // back to the library's own handler
        if (lib_) dlclose(lib_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using SetHandler = int (*)(AlsaErrorHandler);
    void* lib_ = nullptr;
    SetHandler set_ = nullptr;
};

bool OpenMixer() {
    QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    S().mixerOpen = true;
    std::fill(S().channelSerial.begin(), S().channelSerial.end(), 0);
    ApplyMasterVolume();
    return true;
}

bool VoiceLive(const Voice& v) {
    if (v.channel < 0) return Time::unscaledTime < v.silentEnd;
    return S().mixerOpen && S().channelSerial[static_cast<size_t>(v.channel)] == v.serial &&
           Mix_Playing(v.channel) != 0;
}

void PruneVoices() { std::erase_if(S().voices, [](const Voice& v) { return !VoiceLive(v); }); }

void StopVoices(std::uint64_t source, bool mainOnly) {
    auto& voices = S().voices;
    for (auto it = voices.begin(); it != voices.end();) {
        if (it->source == source && (!mainOnly || it->main)) {
            if (VoiceLive(*it) && it->channel >= 0) Mix_HaltChannel(it->channel);
            it = voices.erase(it);
        } else {
            ++it;
        }
    }
}

// Every play is logged, heard or not, so scripted runs can check the game's sounds.
void PlayVoice(const AudioClipPtr& clip, float volume, bool loop, bool sourceMuted, std::uint64_t source, bool main) {
    if (!clip) return;
    const bool muted = S().muted || sourceMuted;
    nlohmann::json fields = {{"clip", clip->name()}};
    if (muted) fields["muted"] = true;
    EventLog::Emit("sound", fields);
    // Nothing starts while muted: unmuting should not bring back stale sounds.
    if (muted) return;

    PruneVoices();
    Voice v;
    v.source = source;
    v.main = main;
    v.serial = ++S().nextSerial;
    if (S().mixerOpen && clip->chunk()) {
        int channel = Mix_GroupAvailable(-1);
        if (channel < 0) {
            Log("audio: all channels busy, dropped '" + clip->name() + "'");
            return;
        }
        // Volume first: the mixer thread may take the first samples the moment the channel starts.
        Mix_Volume(channel, ToMixVolume(volume));
        if (Mix_PlayChannel(channel, clip->chunk(), loop ? -1 : 0) < 0) {
            Log(std::string("audio: cannot play '") + clip->name() + "': " + Mix_GetError());
            return;
        }
        v.channel = channel;
        S().channelSerial[static_cast<size_t>(channel)] = v.serial;
    } else {
        v.silentEnd = loop ? std::numeric_limits<double>::infinity() : Time::unscaledTime + clip->duration();
    }
    S().voices.push_back(v);
}

std::optional<std::filesystem::path> ResolveSound(const std::string& path) {
    if (auto file = Resources::Resolve(path + ".wav")) return file;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0) return Resources::Resolve(path);
    return std::nullopt;
}

}  // namespace

AudioClip::AudioClip(std::string name, float duration, Mix_Chunk* chunk)
    : name_(std::move(name)), duration_(duration), chunk_(chunk) {}

AudioClip::~AudioClip() {
    if (!chunk_) return;
    // Mix_FreeChunk walks the mixer's channels, which are gone once the mixer is closed; the
    // chunk of an older session is plain memory by then.
    if (S().mixerOpen) {
        Mix_FreeChunk(chunk_);
    } else {
        if (chunk_->allocated) SDL_free(chunk_->abuf);
        SDL_free(chunk_);
    }
}

void Audio::Install(bool headless) {
    Shutdown();
    auto& s = S();
    if (headless) {
        s.output = AudioOutput::Silent;
        return;
    }
    if (OpenMixer()) {
        s.output = AudioOutput::Device;
        Log(std::string("audio: playing on '") + SDL_GetCurrentAudioDriver() + "'");
        return;
    }
    Log(std::string("audio: no output device (") + SDL_GetError() + "), using the dummy driver");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    s.forcedDummy = true;
    if (OpenMixer()) {
        s.output = AudioOutput::Dummy;
        return;
    }
    Log(std::string("audio: dummy driver failed too (") + SDL_GetError() + "), running silent");
    s.output = AudioOutput::Silent;
}

void Audio::Shutdown() {
    auto& s = S();
    if (s.mixerOpen) {
        Mix_HaltChannel(-1);
        s.cache.clear();  // frees the chunks while the mixer can still do it properly
        s.voices.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.mixerOpen = false;
    }
    if (s.forcedDummy) {
#if SDL_VERSION_ATLEAST(2, 24, 0)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
#else
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, nullptr, SDL_HINT_OVERRIDE);
#endif
        s.forcedDummy = false;
    }
    s.cache.clear();
    s.voices.clear();
    s.output = AudioOutput::Silent;
}

AudioOutput Audio::Output() { return S().output; }

AudioClipPtr Audio::LoadClip(const std::string& path) {
    auto& s = S();
    if (auto it = s.cache.find(path); it != s.cache.end()) return it->second;
    auto file = ResolveSound(path);
    if (!file) {
        LogError("missing sound '" + path + "'");
        return nullptr;
    }
    const std::string fileName = file->string();
    // The length comes from the file itself so silent runs know it too.
    SDL_AudioSpec wavFormat;
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(fileName.c_str(), &wavFormat, &samples, &bytes)) {
        LogError("unreadable sound '" + path + "': " + SDL_GetError());
        return nullptr;
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * std::max<int>(1, wavFormat.channels);
    const float duration = wavFormat.freq > 0 ? static_cast<float>(bytes) / static_cast<float>(frameBytes * wavFormat.freq) : 0.0f;
    SDL_FreeWAV(samples);

    Mix_Chunk* chunk = nullptr;
    if (s.mixerOpen) {
        chunk = Mix_LoadWAV(fileName.c_str());
        if (!chunk) {
            LogError("unreadable sound '" + path + "': " + Mix_GetError());
            return nullptr;
        }
    }
    auto clip = std::make_shared<AudioClip>(std::filesystem::path(fileName).stem().string(), duration, chunk);
    s.cache.emplace(path, clip);
    return clip;
}

void Audio::ClearCache() { S().cache.clear(); }

void Audio::PlayClipAtPoint(const AudioClipPtr& clip, glm::vec3 /*position*/, float volume) {
    // No listener model: a phone speaker gives nothing to pan, so the point only names the source.
    PlayVoice(clip, volume, false, false, 0, false);
}

void Audio::SetMuted(bool muted) {
    S().muted = muted;
    ApplyMasterVolume();
}

bool Audio::IsMuted() { return S().muted; }

void Audio::SetMasterVolume(float volume) {
    S().master = std::clamp(volume, 0.0f, 1.0f);
    ApplyMasterVolume();
}

float Audio::MasterVolume() { return S().master; }

void AudioSource::Play() {
    StopVoices(id(), true);
    if (!isActiveAndEnabled()) return;
    PlayVoice(clip, volume, loop, mute, id(), true);
}

void AudioSource::Stop() { StopVoices(id(), false); }

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    PlayVoice(oneShot, volume * volumeScale, false, mute, id(), false);
}

bool AudioSource::isPlaying() const {
    const std::uint64_t me = id();
    return std::any_of(S().voices.begin(), S().voices.end(),
                       [me](const Voice& v) { return v.source == me && VoiceLive(v); });
}

}  // namespace engine
