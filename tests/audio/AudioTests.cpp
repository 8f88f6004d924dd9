// Audio: silent and fallback output, clip loading and its failures, the sound events, mute and stop.
#include "platform/audio/Audio.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Holds copies, because the name arrives as a string_view and the fields as a reference that need
// not outlive the listener call.
struct Seen {
    std::string event;
    nlohmann::json fields;
};

// Works as a plain callback, so the target travels through the untyped user pointer. The cast is
// unchecked: whoever registers this must pass a std::vector<Seen>*.
void Record(std::string_view event, const nlohmann::json& fields, void* user) {
    static_cast<std::vector<Seen>*>(user)->push_back({std::string(event), fields});
}

// Runs the tests against the silent output with the log quiet, and collects what the event log
// reports in events_. Tests act through sources or the static Audio calls, then judge the result
// from the recorded events and from isPlaying().
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SetLogQuiet(true);
        Resources::SetRoot(QV_TEST_ASSETS);
        Audio::Install(true);
        Audio::SetMuted(false);
        // Attached last, so events logged by the setup steps above do not enter the counts.
        EventLog::SetListener(Record, &events_);
    }
    void TearDown() override {
        // Detached before the rest of the teardown, since the listener holds a pointer into this
        // fixture and the reset and shutdown below may still log.
        EventLog::SetListener(nullptr, nullptr);
        Audio::SetMuted(false);
        Engine::Reset();
        Audio::Shutdown();
        SetLogQuiet(false);
    }
    // Keeps the order of logging, so sounds[n] is the play that was logged n-th, counted from 0.
    std::vector<nlohmann::json> Sounds() const {
        std::vector<nlohmann::json> out;
        for (auto& e : events_)
            if (e.event == "sound") out.push_back(e.fields);
        return out;
    }
    int Errors() const {
        int n = 0;
        // The comparison adds 1 for an error event and 0 for anything else.
        for (auto& e : events_) n += e.event == "error";
        return n;
    }
    static AudioSource* NewSource() { return GameObject::Create("speaker")->AddComponent<AudioSource>(); }

    std::vector<Seen> events_;
};

TEST_F(AudioTest, HeadlessPlaysEveryWayWithoutADeviceAndLogsEachPlay) {
    ASSERT_EQ(Audio::Output(), AudioOutput::Silent);
    AudioClipPtr click = Audio::LoadClip("Sounds/btn_click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->name(), "btn_click");
    EXPECT_GT(click->duration(), 0.01f);
    EXPECT_LT(click->duration(), 0.5f);
    EXPECT_EQ(Audio::LoadClip("Sounds/btn_click"), click);  // cached

    AudioSource* source = NewSource();
    source->clip = Audio::LoadClip("Sounds/fanfare_champion");
    source->Play();
    source->PlayOneShot(click, 0.5f);
    Audio::PlayClipAtPoint(Audio::LoadClip("Sounds/coin_chime"), {1, 2, 3}, 0.8f);

    auto sounds = Sounds();
    ASSERT_EQ(sounds.size(), 3u);
    // Compares the whole object, so an extra key such as "muted" or a volume would fail it too.
    EXPECT_EQ(sounds[0], (nlohmann::json{{"clip", "fanfare_champion"}}));
    EXPECT_EQ(sounds[1], (nlohmann::json{{"clip", "btn_click"}}));
    EXPECT_EQ(sounds[2], (nlohmann::json{{"clip", "coin_chime"}}));
    EXPECT_EQ(Errors(), 0);

    // Silent runs still keep time, so game code that waits for a sound to end behaves the same.
    EXPECT_TRUE(source->isPlaying());
    float length = source->clip->duration();
    // Steps game time past the end of the clip with 0.05 s, or three frames, to spare. A 0.52 s
    // clip gives a limit of 0.57 s, so i runs from 0 to 34, which is 35 frames.
    for (int i = 0; i * (1.0f / 60.0f) < length + 0.05f; ++i) Engine::RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, MissingOrUnsafeClipLogsAnErrorAndPlaysNothing) {
    // Covers a name without a file, a path that climbs out of the root, an absolute path and an
    // empty one. All four must give a null clip and exactly one error.
    for (const char* path : {"Sounds/no_such_sound", "../assets/Sounds/btn_click", "/etc/passwd", ""}) {
        events_.clear();
        AudioClipPtr clip = Audio::LoadClip(path);
        EXPECT_FALSE(clip) << path;
        EXPECT_EQ(Errors(), 1) << path;
    }
    // From here on a null clip reaches all three ways to play. None may log a sound event, and the
    // source must not count as playing.
    events_.clear();
    AudioSource* source = NewSource();
    source->Play();  // no clip set
    source->PlayOneShot(nullptr);
    Audio::PlayClipAtPoint(nullptr, {0, 0, 0});
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, MutedPlaysAreLoggedAsMutedAndNotStarted) {
    AudioClipPtr hit = Audio::LoadClip("Sounds/hit_metal_1");
    ASSERT_TRUE(hit);
    AudioSource* source = NewSource();
    source->clip = hit;

    // The global switch has to cover both a source and a clip played at a point. Both plays are
    // still logged, with "muted" set.
    Audio::SetMuted(true);
    EXPECT_TRUE(Audio::IsMuted());
    source->Play();
    Audio::PlayClipAtPoint(hit, {0, 0, 0});
    EXPECT_FALSE(source->isPlaying());

    Audio::SetMuted(false);
    source->mute = true;  // one source muted on its own
    source->PlayOneShot(hit);
    source->mute = false;
    // The same source starts normally once both switches are off, so an earlier muted play leaves
    // nothing behind that blocks it.
    source->Play();
    EXPECT_TRUE(source->isPlaying());

    auto sounds = Sounds();
    // Two plays under the global mute, one under the source's own mute and one audible play make
    // four, in that order.
    ASSERT_EQ(sounds.size(), 4u);
    nlohmann::json muted = {{"clip", "hit_metal_1"}, {"muted", true}};
    EXPECT_EQ(sounds[0], muted);
    EXPECT_EQ(sounds[1], muted);
    EXPECT_EQ(sounds[2], muted);
    EXPECT_EQ(sounds[3], (nlohmann::json{{"clip", "hit_metal_1"}}));
}

TEST_F(AudioTest, StopDisableAndDestroyEndASourcesSounds) {
    AudioClipPtr loopClip = Audio::LoadClip("Sounds/chest_creak");
    AudioSource* a = NewSource();
    a->clip = loopClip;
    a->loop = true;
    a->Play();
    a->PlayOneShot(Audio::LoadClip("Sounds/coin_fly"));
    AudioSource* b = NewSource();
    b->clip = loopClip;
    b->loop = true;
    b->Play();
    // 120 frames are two seconds of game time.
    for (int i = 0; i < 120; ++i) Engine::RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(a->isPlaying());  // a loop outlasts its clip
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());  // another source's sound is untouched

    // Deactivating the object must end the sound at once: no frame runs before the check.
    b->gameObject().SetActive(false);
    EXPECT_FALSE(b->isPlaying());
    b->Play();  // inactive sources stay quiet
    EXPECT_FALSE(b->isPlaying());

    AudioSource* c = NewSource();
    c->clip = loopClip;
    c->loop = true;
    c->Play();
    GameObject::Destroy(&c->gameObject());
    // Gives the destroyed source a frame to go away while its loop is still sounding, before the
    // mixer is used again.
    Engine::RunFrame(1.0f / 60.0f);
    Audio::PlayClipAtPoint(loopClip, {0, 0, 0});  // the mixer carries on after the teardown
    // The five are a's loop and one-shot, b's first loop, c's loop and the clip at a point. The
    // Play() on the inactive b must log nothing, or this would be six.
    EXPECT_EQ(Sounds().size(), 5u);
}

// The volume is held within 0 to 1: a request for 3 gives 1, and a request for -1 gives 0.
TEST_F(AudioTest, MasterVolumeStartsQuietAndClamps) {
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), Audio::kDefaultMasterVolume);
    EXPECT_LT(Audio::kDefaultMasterVolume, 1.0f);
    Audio::SetMasterVolume(3.0f);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 1.0f);
    Audio::SetMasterVolume(-1.0f);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 0.0f);
    // Put back by hand, because the fixture resets the mute switch but does not set the master
    // volume, and a test that runs later in the same process could see the change.
    Audio::SetMasterVolume(Audio::kDefaultMasterVolume);
}

// Without a sound card (CI, containers) a windowed run falls back to the dummy driver; either way
// the mixer is open, real samples are loaded, and plays go through it.
TEST_F(AudioTest, WindowedInstallOpensAMixerEvenWithoutASoundCard) {
    // Replaces the silent output that SetUp installed.
    Audio::Install(false);
    AudioOutput out = Audio::Output();
    EXPECT_TRUE(out == AudioOutput::Device || out == AudioOutput::Dummy);
    AudioClipPtr clip = Audio::LoadClip("Sounds/whoosh_start");
    ASSERT_TRUE(clip);
    EXPECT_NE(clip->chunk(), nullptr);
    EXPECT_NEAR(clip->duration(), 0.65f, 0.01f);
    AudioSource* source = NewSource();
    source->clip = clip;
    // Looping keeps the clip's own end from deciding the isPlaying() check, so Stop() is what ends
    // the sound.
    source->loop = true;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Sounds().size(), 1u);

    // Reopening (a second install) must not trip over clips still held from the first one.
    AudioClipPtr held = clip;
    // Three handles to the first install's clip are alive at this point: held, clip and
    // source->clip. They are released after the reopen, and the same path must then still load.
    Audio::Install(false);
    held.reset();
    clip.reset();
    source->clip.reset();
    EXPECT_TRUE(Audio::LoadClip("Sounds/whoosh_start"));
    Audio::Install(true);
    EXPECT_EQ(Audio::Output(), AudioOutput::Silent);
}

}  // namespace
