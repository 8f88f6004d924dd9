// Shared fixture of the arena tests: fresh engine and store, headless audio, an event recorder,
// the arena templates registered; tests bind their own stand-ins for the battle.
#pragma once
#include "battle/ArenaTemplates.h"
#include "common/FreshRun.h"
#include "platform/audio/Audio.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/services/RemoteConfig.h"
#include "platform/store/KeyValueStore.h"
#include "state/Config.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace arenatest {

struct Seen {
    std::string event;
    nlohmann::json fields;
};

// Needs inline because the header is included by several test sources, which would otherwise each
// define the function and clash at link time.
inline void Record(std::string_view event, const nlohmann::json& fields, void* user) {
    static_cast<std::vector<Seen>*>(user)->push_back({std::string(event), fields});
}

// Tests build on a fresh run with silent audio and registered arena templates, move time on with
// Frames or RunUntil, and read back what was logged through Events. Physics is not installed here;
// a test that needs it does so itself.
class ArenaTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshRun(QV_TEST_ASSETS, 11);
        engine::SetLogQuiet(true);
        engine::Audio::Install(true);
        RegisterArenaTemplates();
        engine::EventLog::SetListener(Record, &events);
    }
    void TearDown() override {
        engine::EventLog::SetListener(nullptr, nullptr);
        // The action is static and outlives the test, so handlers added during this test must not
        // be called in the next one.
        Data::IsShowStagePropAction.Clear();
        FreshRun(QV_TEST_ASSETS);
        // Checked first, since just some tests install physics.
        if (engine::Physics::installed()) engine::Physics::Shutdown();
        engine::Audio::Shutdown();
        engine::SetLogQuiet(false);
    }

    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::Engine::RunFrame(dt);
    }
    // Runs frames until pred holds or the game-time budget is spent; returns whether it held.
    template <class P>
    static bool RunUntil(P pred, double seconds) {
        double end = engine::Time::time + seconds;
        // Counts game time, so it ends only if RunFrame moves Time::time on. A budget of 10 s is
        // about 600 frames. The predicate is tested after a frame; with a budget of zero no frame
        // runs and the last line alone decides.
        while (engine::Time::time < end) {
            engine::Engine::RunFrame(1.0f / 60.0f);
            if (pred()) return true;
        }
        return pred();
    }
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const Seen& e : events)
            if (e.event == name) out.push_back(e.fields);
        return out;
    }
    std::vector<std::string> Presets() const {
        std::vector<std::string> out;
        // A vibration without a preset yields an empty string, so the list keeps one entry per
        // event.
        for (const nlohmann::json& f : Events("vibration")) out.push_back(f.value("preset", ""));
        return out;
    }

    std::vector<Seen> events;
};

}  // namespace arenatest
