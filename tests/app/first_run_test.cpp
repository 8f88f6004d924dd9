// What a newcomer meets first: the help, refusals that leave no save behind, no display, Ctrl-C, Esc.
#include "app/CommandLine.h"
#include "../support/RunProcess.h"
#include "app/DesktopKeys.h"
#include "common/FreshRun.h"
#include "ui/UISettings.h"
#include "ui/UiTemplates.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Factory.h"
#include "platform/ui/UISystem.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Owns a fresh folder for one test and deletes it with its contents when it goes out of scope. If
// the folder could not be made the path stays empty, which the tests check before using it.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string that ends
        // in them.
        std::string tmpl = (fs::temp_directory_path() / "qv-first-run-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

using testsupport::RunResult;

// The env text goes in front of the binary, so a case can set or unset variables for that one run;
// empty text leaves the environment as it is.
RunResult RunGame(const std::string& env, const std::string& args) {
    return testsupport::RunProcess(env + " " + std::string(QV_BINARY) + " " + args);
}

// Reads one JSON value from each non-empty line. A malformed line does not throw but stays in the
// list as a discarded value, and a file that cannot be opened gives an empty list.
std::vector<nlohmann::json> ReadEvents(const fs::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) events.push_back(nlohmann::json::parse(line, nullptr, false));
    return events;
}

}  // namespace

// Each refused run must exit with 2, say what to do instead, and stop before it creates its data
// folder.
TEST(FirstRun, RefusalsSayWhatToDoAndLeaveNoSaveBehind) {
    struct Case {
        const char* env;
        const char* args;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"", "--headless --param NoSuchKey=1", {"unknown parameter 'NoSuchKey'"}},
        {"", "--headless --param quorvane_fov=40", {"did you mean Quorvane_FOV"}},
        // What plain ./scripts/play meets without a display: SDL picks offscreen by itself.
        {"env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen", "",
         {"'offscreen'", "--headless", "SDL_VIDEODRIVER=offscreen", "--script", "xvfb-run"}},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        ASSERT_FALSE(tmp.path().empty());
        // This path is only named, not created. The folder around it exists, so if data is there
        // afterwards, the run itself made it.
        const fs::path data = tmp.path() / "data";
        RunResult r = RunGame(c.env, std::string(c.args) + " --data-dir " + data.string());
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        for (const std::string& m : c.mentions) EXPECT_NE(r.output.find(m), std::string::npos) << m << "\n" << r.output;
        EXPECT_FALSE(fs::exists(data)) << "a refused run created its data folder: " << c.args;
    }
}

// Pins the pieces of help a newcomer relies on, not its layout. The full help is read from the
// binary's output, while the short usage comes straight from UsageText.
TEST(FirstRun, HelpGivesMeaningsDefaultsExitCodesAndEnvironment) {
    RunResult help = RunGame("", "--help");
    EXPECT_EQ(help.code, 0);
    const char* mentions[] = {"--headless", "--window WxH", "(default 540x960)", "--dt SECONDS", "--seed N",
                              "--autoplay", "--data-dir DIR", "~/.local/share/quorvane", "--assets DIR",
                              "--script FILE", "--events FILE|-", "--param KEY=VALUE", "--version", "Exit codes",
                              "SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "QV_AD_FILL", "XDG_DATA_HOME"};
    for (const char* m : mentions) EXPECT_NE(help.output.find(m), std::string::npos) << m;
    // Every option works now: each is in the full help and in the short usage.
    for (const char* m : {"--language LANG", "--remote-config URL", "--analytics-endpoint URL", "--offline",
                          "--consent-region yes|no"}) {
        EXPECT_NE(help.output.find(m), std::string::npos) << m;
        EXPECT_NE(app::UsageText().find(m), std::string::npos) << m;
    }
    // ...and still parse, so command lines that pass them keep running.
    EXPECT_TRUE(app::ParseCommandLine({"--remote-config", "http://example.invalid/", "--language", "ja"}).ok());

    RunResult version = RunGame("", "--version");
    EXPECT_EQ(version.code, 0);
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the output begins with that text.
    EXPECT_EQ(version.output.rfind("quorvane ", 0), 0u) << version.output;
}

// Matches come back in the order of the names list: TableId gives LevelTableId before
// DailyMissionTableId. Empty input must give nothing, although an empty string is formally a part
// of every name.
TEST(FirstRun, ClosestNamesCatchTyposCapitalsAndParts) {
    const std::vector<std::string> names = {"Quorvane_FOV", "LevelTableId", "DailyMissionTableId", "EnableChallengeStage"};
    const struct {
        const char* typed;
        std::vector<std::string> expect;
    } cases[] = {
        {"quorvane_fov", {"Quorvane_FOV"}},
        {"LevelTabelId", {"LevelTableId"}},
        {"TableId", {"LevelTableId", "DailyMissionTableId"}},
        {"Challenge", {"EnableChallengeStage"}},
        {"Zebra", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::ClosestNames(c.typed, names), c.expect) << c.typed;
}

TEST(FirstRun, SignalsEndAHeadlessRunAfterSaving) {
    // A headless run without a script runs until it is told to stop; both ways of telling it
    // must leave a closed event log ending in run_end and a save on disk.
    const struct {
        int sig;
        const char* name;
    } cases[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}};
    for (const auto& c : cases) {
        TempDir tmp;
        ASSERT_FALSE(tmp.path().empty());
        const fs::path events = tmp.path() / "events.jsonl", data = tmp.path() / "data";
        // The test forks and execs by itself because it needs the game's process id to send the
        // signal and its raw wait status afterwards.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child only silences stderr and becomes the game. Should execl fail, _exit leaves at
        // once without running the test program's exit handlers a second time, and 127 cannot be
        // mistaken for the expected 130 or 143.
        if (pid == 0) {
            std::freopen("/dev/null", "w", stderr);
            execl(QV_BINARY, QV_BINARY, "--headless", "--seed", "1", "--data-dir", data.c_str(), "--events",
                  events.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Wait for the menu, so the signal lands in the running game rather than its start.
        bool started = false;
        // Polls the event log up to 600 times, 50 ms apart, so a slow start gets about 30 seconds.
        // The file is reopened each time and may not exist yet, which simply reads as empty text.
        for (int i = 0; i < 600 && !started; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream in(events);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            started = text.find("first_interactive") != std::string::npos;
        }
        // The signal and the wait come before the check on started, so a game that never reached
        // its menu is still told to stop and collected before the test gives up.
        kill(pid, c.sig);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(started) << "the game never reached its menu";
        // True only if the process exited by itself. A signal left to its default action would end
        // it as killed, with no exit code to read.
        ASSERT_TRUE(WIFEXITED(status)) << c.name << " killed the game instead of ending it";
        // The shell's convention for signals: SIGINT is 2 and gives 130, SIGTERM is 15 and gives
        // 143.
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.sig) << c.name;
        std::vector<nlohmann::json> log = ReadEvents(events);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().value("event", ""), "run_end") << log.back().dump();
        EXPECT_EQ(log.back().value("signal", ""), c.name);
        EXPECT_FALSE(fs::is_empty(data)) << "nothing saved";
    }
}

// Gives each test a clean engine with input and UI installed. Screen and window have the same size
// and the viewport has no offset, so pointer positions need no scaling.
class EscapeKey : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Input::Reset();
        engine::Screen::width = engine::Screen::windowWidth = 1080;
        engine::Screen::height = engine::Screen::windowHeight = 1920;
        engine::Screen::viewportX = engine::Screen::viewportY = 0;
        engine::Engine::quitRequested = false;
        engine::Input::Install();
        engine::ui::UISystem::Install(true);
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::Input::Reset();
        // The last test ends with a quit requested; left set, the flag would carry over to other
        // tests in the same process.
        engine::Engine::quitRequested = false;
    }
    static void Frame() { engine::Engine::RunFrame(1.0f / 60.0f); }
};

TEST_F(EscapeKey, ClosesTheOpenPanelFirst) {
    namespace u = engine::ui;
    u::Canvas* canvas = u::MakeCanvas("panel");
    int closed = 0;
    // The button takes its name from the list Escape itself works with, so the test holds when
    // those names change.
    u::Button* close = u::MakeButton(canvas, app::DesktopKeys::DismissButtons().front(), "X", u::ButtonStyle::Danger, {0, 0});
    close->onClick.Add([&] { ++closed; });
    Frame();
    app::DesktopKeys::Escape();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(app::DesktopKeys::QuitQuestionShown()) << "a panel was open: Esc closes it, it does not ask to quit";
    // A dismiss button that cannot be pressed now is not the open panel's way out.
    close->interactable = false;
    // With the button disabled, the same key must fall through to the quit question: the count
    // stays at 1 and the question appears.
    Frame();
    app::DesktopKeys::Escape();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(app::DesktopKeys::QuitQuestionShown());
}

TEST_F(EscapeKey, ClosesTheSettingsPanel) {
    FreshRun(QV_TEST_ASSETS);
    // Repeated by hand so that the screen size, input and UI are in place again after FreshRun.
    // The templates are registered next, because Create instantiates the panel from one.
    SetUp();
    RegisterUiTemplates();
    engine::GameObject* panel = UISettings::Create();
    ASSERT_NE(panel, nullptr);
    // The panel fades at 6 alpha a second, about 0.1 a frame, and blocks raycasts from the first
    // step above zero. Ten frames leave room for the frames spent starting up.
    for (int i = 0; i < 10; ++i) Frame();  // faded in far enough to take presses
    app::DesktopKeys::Escape();
    // Closing deactivates the panel and does not destroy it, so the pointer can still be read
    // here.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(app::DesktopKeys::QuitQuestionShown());
    FreshRun(QV_TEST_ASSETS);
}

// Walks the question through its states: Escape opens it, a second Escape takes it away without
// quitting, and only pressing the yes button requests the quit.
TEST_F(EscapeKey, AsksBeforeQuittingAndASecondEscPlaysOn) {
    Frame();
    app::DesktopKeys::Escape();
    Frame();
    ASSERT_TRUE(app::DesktopKeys::QuitQuestionShown());
    EXPECT_NE(engine::ui::UISystem::FindShown("quitYesButton", true), nullptr);
    EXPECT_FALSE(engine::Engine::quitRequested) << "asking is not quitting";
    app::DesktopKeys::Escape();
    Frame();
    EXPECT_FALSE(app::DesktopKeys::QuitQuestionShown());
    EXPECT_EQ(engine::ui::UISystem::FindShown("quitYesButton", false), nullptr);

    // The answer by pointer, as the mouse gives it: press and release on QUIT.
    app::DesktopKeys::Escape();
    Frame();
    glm::vec2 at;
    // Fills in the position only if the button is found, so the test must stop here otherwise.
    ASSERT_TRUE(engine::ui::UISystem::ScreenCenterOf("quitYesButton", at));
    // Press and release are injected in separate frames at the same point, so the UI sees the
    // pointer go down on the button before it comes up.
    engine::Input::InjectPointer(0, engine::TouchPhase::Began, at);
    Frame();
    engine::Input::InjectPointer(0, engine::TouchPhase::Ended, at);
    Frame();
    EXPECT_TRUE(engine::Engine::quitRequested);
}
