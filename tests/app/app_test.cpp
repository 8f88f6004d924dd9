// The command line and script runner: bad input gives exit 2 with a message, steps run frame by frame.
#include "platform/core/Services.h"
#include "../support/RunProcess.h"
#include "app/App.h"
#include "app/Automation.h"
#include "platform/content/Resources.h"
#include "platform/core/SceneManager.h"
#include "services/ThirdPartySDK.h"
#include "app/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

using testsupport::RunResult;

// The arguments follow the binary's path in one string, so a case is written just as it would be
// typed on a command line.
RunResult RunBinary(const std::string& args) { return testsupport::RunProcess(std::string(QV_BINARY) + " " + args); }

}  // namespace

// Calls the parser in process, without starting the game. Each case pairs a bad command line with
// a piece of text its error must contain, so the rest of the wording is free to change.
TEST(CommandLine, BadInputIsRejectedWithAMessageNamingIt) {
    struct Case { std::vector<std::string> args; std::string mention; };
    // The cases cover an unknown option, a missing value, a value out of range, a malformed one,
    // and an option standing where a value belongs, as in --data-dir --headless. Two of them look
    // for the accepted form instead of the option's name: KEY=VALUE and the list of profiles.
    const Case cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--seed"}, "--seed"},
        {{"--seed", "-4"}, "--seed"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "abc"}, "--dt"},
        {{"--param", "NoEquals"}, "KEY=VALUE"},
        {{"--language", "xx"}, "--language"},
        {{"--window", "540by960"}, "--window"},
        {{"--msaa", "3"}, "--msaa"},
        {{"--script"}, "--script"},
        {{"--data-dir", "--headless"}, "--data-dir"},
        {{"--autoplay", "expert"}, "novice, skilled"},
    };
    for (const Case& c : cases) {
        auto r = app::ParseCommandLine(c.args);
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.mention), std::string::npos) << r.error;
    }
    // One line that must parse in full. The lone dash after --events has to pass as a value
    // although it looks like an option, and 0 is a valid --msaa where 3 was refused above.
    auto good = app::ParseCommandLine({"--headless", "--seed", "7", "--dt", "0.02", "--param", "A=B=C",
                                       "--events", "-", "--window", "720x1280", "--msaa", "0"});
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_TRUE(good.options.headless);
    EXPECT_EQ(good.options.seed, 7u);
    // Only the first equals sign splits a parameter: A=B=C gives the key A and the value B=C.
    EXPECT_EQ(good.options.params[0].second, "B=C");
    EXPECT_EQ(good.options.eventsFile, "-");
    EXPECT_EQ(good.options.windowWidth, 720);
    EXPECT_EQ(good.options.msaa, 0);
}

// An empty profile means autoplay was not asked for; the bare option falls back to skilled.
TEST(CommandLine, AutoplayTakesAnOptionalProfile) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--autoplay"}, "skilled"},
        {{"--autoplay", "novice"}, "novice"},
        {{"--autoplay", "skilled", "--headless"}, "skilled"},
        {{"--autoplay", "--headless"}, "skilled"},  // the next option is not taken for a profile
        {{"--headless"}, ""},
    };
    for (const auto& [args, profile] : cases) {
        auto r = app::ParseCommandLine(args);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.options.autoplay, profile) << args.size();
    }
    // The loop above compares profiles only, so this checks that --headless still took effect and
    // was not swallowed while looking for a profile.
    EXPECT_TRUE(app::ParseCommandLine({"--autoplay", "--headless"}).options.headless);
}

// Runs the real binary, because the exit code and files that cannot be opened lie beyond what the
// parser's own test can see.
TEST(CommandLine, BinaryExitsTwoOnBadOptionsAndUnreadableFiles) {
    const std::pair<std::string, std::string> cases[] = {
        {"--headless --bogus", "unknown option"},
        {"--headless --script /nonexistent/script.qvs", "cannot read script"},
        {"--headless --assets /nonexistent/assets", "assets folder not found"},
        {"--headless --events /nonexistent/dir/events.jsonl", "cannot write event log"},
    };
    for (auto& [args, text] : cases) {
        RunResult r = RunBinary(args);
        EXPECT_EQ(r.code, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find(text), std::string::npos) << r.output;
    }
}

TEST(Automation, MalformedScriptsNameTheirLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"wait 1\njump 3\n", "line 2"},
        {"wait\n", "line 1"},
        {"wait -1\n", "line 1"},
        {"# fine\nstroke 0.1,0.1 nope\n", "line 2"},
        {"until-scene TopScene zero\n", "line 1"},
        {"swipe 0,0 1,1\n", "line 1"},
    };
    for (auto& [text, where] : cases) {
        app::Automation a;
        std::string err;
        EXPECT_FALSE(a.LoadText(text, err)) << text;
        EXPECT_NE(err.find(where), std::string::npos) << err;
    }
}

// Drives a script against a fake host that records presses and settings. The script must hold at
// until-event until the event arrives, then run the tap, the wait, the set and the quit in order.
TEST(Automation, StepsWaitForTheWorldAndTapPressesThenReleases) {
    engine::Engine::Reset();
    app::Automation a;
    std::string err;
    ASSERT_TRUE(a.LoadText("until-event ping 5\ntap go\nwait 0.5\nset Coins 3\nquit\nwait 100\n", err)) << err;
    std::vector<std::pair<int, glm::vec2>> presses;
    std::vector<std::string> sets;
    app::AutomationHost host;
    // Only the name go is found, at a fixed point; the return value tells the script whether the
    // control exists.
    host.findUi = [](const std::string& n, bool, glm::vec2& c) { c = {10, 20}; return n == "go"; };
    host.pointer = [&](int, int phase, glm::vec2 p) { presses.push_back({phase, p}); };
    host.set = [&](const std::string& k, const std::string& v, std::string&) { sets.push_back(k + "=" + v); return true; };
    a.SetHost(host);
    // Five frames are about 0.08 s, far below the step's limit of 5, so the script must still be
    // waiting and nothing may have been pressed.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a.Tick(), app::Automation::State::Running);
        engine::Engine::RunFrame(1.0f / 60.0f);
    }
    EXPECT_TRUE(presses.empty());
    a.OnEvent("ping");
    int frames = 0;
    // The frame limit keeps a broken script from hanging the test. If quit were ignored, wait 100
    // would need about 6000 frames, the loop would stop at 200 and the check for Done would fail.
    while (a.Tick() == app::Automation::State::Running && frames < 200) {
        engine::Engine::RunFrame(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(a.Tick(), app::Automation::State::Done);
    // Stops the test here on a wrong count, since the next lines index both entries.
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].first, 0);
    EXPECT_EQ(presses[1].first, 3);
    EXPECT_EQ(sets, (std::vector<std::string>{"Coins=3"}));
    EXPECT_NEAR(frames, 2 + 30, 2);  // the tap's frames, then half a second; quit skips the last wait
    engine::Engine::Reset();
}

// With the time scale at zero a timeout measured in scaled game time would never run out, so a
// script waiting for a scene that never comes would hang.
TEST(Automation, UntilStepsFailAfterTheirTimeoutEvenWhenGameTimeStops) {
    engine::Engine::Reset();
    app::Automation a;
    std::string err;
    ASSERT_TRUE(a.LoadText("until-scene Nowhere 1\n", err));
    app::AutomationHost host;
    host.activeScene = [] { return std::string("Here"); };
    a.SetHost(host);
    engine::Time::timeScale = 0.0f;
    app::Automation::State s = app::Automation::State::Running;
    int frames = 0;
    // The state is kept from the last Tick. If the frame limit ends the loop, it is still Running
    // and the check below fails.
    while ((s = a.Tick()) == app::Automation::State::Running && frames < 100000) {
        engine::Engine::RunFrame(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(s, app::Automation::State::Failed);
    EXPECT_NE(a.failure().find("line 1"), std::string::npos);
    engine::Engine::Reset();
}

TEST(Scenes, MenuAndBattleOpenedWithoutStartUpGoThroughTheLoadingScene) {
    for (const char* scene : {"TopScene", "InGame", "EndlessModeScene"}) {
        // Everything is reset for each scene, so the loading scene reached in one round cannot
        // satisfy the check of the next.
        engine::Engine::Reset();
        engine::SceneManager::Reset();
        engine::Resources::SetRoot(QV_TEST_ASSETS);
        app::RegisterScenes();
        // The precondition of the test: with the service already registered, the scene would have
        // no reason to turn back.
        ASSERT_EQ(engine::Services::Find<ThirdPartySDK>(), nullptr);
        engine::SceneManager::LoadScene(scene);
        engine::Engine::RunFrame(0.0f);  // the scene starts, finds no services and asks for the loading scene
        // A second frame lets the requested change of scene take place; both frames have zero
        // length, so no game time passes.
        engine::Engine::RunFrame(0.0f);
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "LoadingScene") << scene;
    }
    engine::Engine::Reset();
    engine::SceneManager::Reset();
}
