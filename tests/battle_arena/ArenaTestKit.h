// Shared fixture of the arena tests: fresh engine and store, headless audio, an event recorder,
// the arena templates registered and the battle hooks under the test's control.
#pragma once
#include "battle/ArenaTemplates.h"
#include "battle/BattleLink.h"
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

inline void Record(std::string_view event, const nlohmann::json& fields, void* user) {
    static_cast<std::vector<Seen>*>(user)->push_back({std::string(event), fields});
}

class ArenaTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::SetLogQuiet(true);
        engine::KeyValueStore::OpenInMemory();
        engine::RemoteConfig::Reset();
        // What the services facade registers at start-up, so parameters read their shipped values.
        engine::RemoteConfig::SetDefaults(Quorvane::DataConfig::RemoteDefaults());
        engine::Resources::SetRoot(QV_TEST_ASSETS);
        engine::Random::InitState(11);
        engine::Audio::Install(true);
        Quorvane::Config::maxLevel = 28;
        Quorvane::Config::maxSubLevel = 4;
        Data::Reinitialize();
        Data::IsChallengeStage = Data::IsVipChallengerAccepted = Data::IsBonusStageAccepted = Data::IsSpecialBlade = false;
        BattleLink::Reset();
        RegisterArenaTemplates();
        engine::EventLog::SetListener(Record, &events);
    }
    void TearDown() override {
        engine::EventLog::SetListener(nullptr, nullptr);
        BattleLink::Reset();
        Data::IsShowStagePropAction.Clear();
        Data::IsChallengeStage = Data::IsVipChallengerAccepted = Data::IsBonusStageAccepted = Data::IsSpecialBlade = false;
        engine::Engine::Reset();
        if (engine::Physics::installed()) engine::Physics::Shutdown();
        engine::Audio::Shutdown();
        engine::Time::timeScale = 1.0f;
        engine::SetLogQuiet(false);
    }

    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::Engine::RunFrame(dt);
    }
    // Runs frames until pred holds or the game-time budget is spent; returns whether it held.
    template <class P>
    static bool RunUntil(P pred, double seconds) {
        double end = engine::Time::time + seconds;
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
        for (const nlohmann::json& f : Events("vibration")) out.push_back(f.value("preset", ""));
        return out;
    }

    std::vector<Seen> events;
};

}  // namespace arenatest
