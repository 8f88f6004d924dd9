// A headless engine with UI, tweens, the in-memory store, the advert stand-in and an event recorder.
#pragma once
#include "platform/audio/Audio.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/Ads.h"
#include "platform/services/RemoteConfig.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Factory.h"
#include "platform/ui/UISystem.h"
#include "common/FreshRun.h"
#include "progression/ResultPanels.h"
#include "services/ThirdPartySDK.h"
#include "state/Config.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Tests derive from this and drive the engine by hand: time moves only when Frames or FramesUntil
// runs a frame. Whatever the code under test logs is collected in events, which Events and
// Rewarded search afterwards.
class ResultsFixture : public ::testing::Test {
protected:
    struct Seen {
        std::string event;
        nlohmann::json fields;
    };

    // A fixture that overrides this must call it first, since its own set-up needs the engine and
    // the adverts in place. The listener goes on last, so nothing logged during installation is
    // recorded.
    void SetUp() override {
        FreshRun(QV_TEST_ASSETS, 3);
        engine::SetLogQuiet(std::getenv("QV_TEST_LOG") == nullptr);
        engine::Audio::Install(true);
        engine::Tweens::Install();
        engine::Input::Install();
        engine::ui::UISystem::Install(true);
        engine::Ads::Reset();
        engine::Ads::Install();
        engine::Ads::SetFill(engine::AdFillMode::Fill);
        RegisterResultPanels();
        engine::EventLog::SetListener(Record, &events);
    }
    void TearDown() override {
        // The listener holds a pointer to this object's events, so it is detached before the rest
        // of the teardown can log anything and before the object is gone.
        engine::EventLog::SetListener(nullptr, nullptr);
        FreshRun(QV_TEST_ASSETS);
        engine::Ads::Reset();
        engine::Audio::Shutdown();
        engine::SetLogQuiet(false);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::RunFrame(1.0f / 60.0f);
    }
    // Frames until pred holds (frames, not game time: adverts stop game time).
    template <class P> static bool FramesUntil(P pred, int maxFrames = 1200) {
        // A condition that already holds costs no frame; the check after the loop catches one that
        // came true in the last frame.
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            engine::Engine::RunFrame(1.0f / 60.0f);
        }
        return pred();
    }
    // The facade with its adverts loaded, as after start-up.
    static ThirdPartySDK* Facade() {
        ThirdPartySDK* sdk = ThirdPartySDK::Create();
        // The wait's result is dropped: after 120 frames the facade is returned even if an advert
        // is not ready.
        FramesUntil([] { return engine::Ads::IsReady(ThirdPartySDK::rewardedUnit) && engine::Ads::IsReady(ThirdPartySDK::interstitialUnit); }, 120);
        return sdk;
    }
    static engine::Transform* Canvas() { return &engine::ui::MakeCanvas("TestCanvas")->transform(); }
    static bool Shown(engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
    static void Click(engine::ui::Button* b) {
        // The assertion leaves only Click, so after a null button the calling test records a
        // failure and runs on.
        ASSERT_NE(b, nullptr);
        b->onClick();
    }
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const Seen& e : events)
            if (e.event == name) out.push_back(e.fields);
        return out;
    }
    int Rewarded() const {
        int n = 0;
        // Each comparison adds 0 or 1. An advert event without a kind reads as null, which is not
        // equal to the text, and adds 0.
        for (auto& e : Events("ad")) n += e["kind"] == "rewarded";
        return n;
    }
    static void LocalParam(const std::string& key, int value) {
        Quorvane::DataConfig::DataConfigMode(1);
        Quorvane::DataConfig::SetLocal(*Quorvane::DataConfig::IndexOf(key), Quorvane::ParamValue(value));
    }
    static void LocalFlag(const std::string& key, bool value) {
        Quorvane::DataConfig::DataConfigMode(1);
        Quorvane::DataConfig::SetLocal(*Quorvane::DataConfig::IndexOf(key), Quorvane::ParamValue(value));
    }

    // In the order they were logged.
    std::vector<Seen> events;

private:
    static void Record(std::string_view event, const nlohmann::json& fields, void* user) {
        // The name arrives as a view, so it is copied into a string; the record then outlives the
        // call that logged it.
        static_cast<std::vector<Seen>*>(user)->push_back({std::string(event), fields});
    }
};
