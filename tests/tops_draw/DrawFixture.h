// Shared set-up of the drawing and wing tests: a headless engine, an in-memory store, the real assets.
#pragma once
#include "common/FreshRun.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/services/RemoteConfig.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UISystem.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "tops/EventDispatcher.h"
#include "tops/SpinnerGeneral.h"
#include "tops/WingTemplates.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Gives each test a fresh run and a clean slate of the state that would otherwise outlive it:
// input, event listeners, the current wing material and the recorded log events. SetUp installs
// the engine parts and settles the parameters before a test builds its scene, so a derived fixture
// that overrides it must call it first. Tests then move time on with Frames and judge the outcome
// through Count.
class DrawTest : public ::testing::Test {
protected:
    // Every event the game logs while a test runs, so tests can count errors and haptics.
    static inline std::vector<std::pair<std::string, nlohmann::json>> events;

    void SetUp() override {
        FreshRun(QV_TEST_ASSETS);
        engine::Input::Install();
        engine::Input::Reset();
        engine::Physics::Install();
        engine::ui::UISystem::Install(true);
        Quorvane::DataConfig::DataConfigMode(1);  // local values, so tests can set parameters
        Param("Quorvane_Enable_MultipleDraws", "false");
        EventDispatcher::Clear();
        SpinnerGeneral::currWingMat.reset();
        WingTemplates::Register();
        events.clear();
        engine::EventLog::SetListener(
            [](std::string_view e, const nlohmann::json& f, void*) { events.emplace_back(std::string(e), f); }, nullptr);
    }
    // The listener goes first, so nothing logged by the clean-up below lands in the recorded
    // events.
    void TearDown() override {
        engine::EventLog::SetListener(nullptr, nullptr);
        engine::Input::Reset();
        FreshRun(QV_TEST_ASSETS);
    }

    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Engine::RunFrame(1.0f / 60.0f);
    }
    static void Param(const std::string& key, const std::string& value) {
        std::string error;
        ASSERT_TRUE(Quorvane::DataConfig::SetLocalFromText(key, value, error)) << error;
    }
    static int Count(const std::string& event, const std::string& preset = "") {
        int n = 0;
        // An empty preset counts every event of that name. The contains check must come before the
        // lookup, because operator[] on a non-const json object adds a missing key.
        for (auto& [e, f] : events)
            if (e == event && (preset.empty() || (f.contains("preset") && f["preset"] == preset))) ++n;
        return n;
    }
};
