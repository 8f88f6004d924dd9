// The application: command line, window or headless loop, subsystem set-up and the automation runner.
#include "app/App.h"
#include "app/ClockSetting.h"
#include "app/Automation.h"
#include "app/DesktopKeys.h"
#include "app/Dump.h"
#include "common/CaptureConfig.h"
#include "common/RunSettings.h"
#include "platform/core/Services.h"
#include "tops/DrawLine.h"
#include "platform/audio/Audio.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Display.h"
#include "platform/services/Ads.h"
#include "platform/core/Clock.h"
#include "platform/services/Device.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UISystem.h"
#include "state/Data.h"
#include "services/ServiceSettings.h"
#include "state/DataConfig.h"
#include "state/Localization.h"
#include "state/TextAudit.h"
#include "ui/DebugActions.h"
#include "ui/DebugPanel.h"
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
// Flips collection on or off rather than setting it, so calls have to come in pairs around the
// profiled stretch.
#define QV_CALLGRIND_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define QV_CALLGRIND_TOGGLE() ((void)0)
#endif

namespace app {
namespace {

namespace fs = std::filesystem;
// Set while globals are initialised, before main runs, so the time reported as first_interactive
// includes command line parsing and set-up.
const auto processStart = std::chrono::steady_clock::now();

// A variable that is set but empty counts as unset. The last resort is a folder relative to the
// working directory.
fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "quorvane";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/quorvane";
    return fs::path(".quorvane");
}

// Tries the option, then the installed prefix, then the built-in default, then a relative folder.
// The option and the last fallback are returned without a check, so Run tests that the result is a
// directory.
fs::path ResolveAssets(const Options& o) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    // An installed game keeps its assets in the prefix beside bin/, wherever the prefix was moved.
    if (char* base = SDL_GetBasePath()) {
        // A binary in /opt/game/bin gives /opt/game/share/quorvane/assets once the ".." is folded
        // away. The path has its own copy of the text, so SDL's string can be freed right after.
        fs::path installed = fs::path(base) / ".." / "share" / "quorvane" / "assets";
        SDL_free(base);
        std::error_code ec;
        if (fs::is_directory(installed, ec)) return installed.lexically_normal();
    }
#ifdef QV_DEFAULT_ASSETS
    if (fs::is_directory(QV_DEFAULT_ASSETS)) return QV_DEFAULT_ASSETS;
#endif
    return "assets";
}

// The user pointer is the Automation that Run registers as listener. The event's data is dropped
// here, so a script learns just the name.
void ForwardEvent(std::string_view name, const nlohmann::json&, void* user) {
    static_cast<Automation*>(user)->OnEvent(std::string(name));
}

// Median, 90th percentile, worst and sum of the frames from `first` on (ms of wall time each).
nlohmann::json FrameFigures(const std::vector<float>& ms, size_t first) {
    if (first >= ms.size()) return nlohmann::json::object();
    std::vector<float> v(ms.begin() + static_cast<std::ptrdiff_t>(first), ms.end());
    std::sort(v.begin(), v.end());
    // Rounds the position down. With 10 frames, p90 is index 8 (0.9 * 9 = 8.1), the ninth
    // smallest, and p50 is index 4, the lower of the two middle ones.
    auto at = [&](double q) { return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))]; };
    double total = 0.0;
    for (float f : v) total += f;
    return {{"frames", v.size()}, {"p50", at(0.5)}, {"p90", at(0.9)}, {"max", v.back()}, {"total", total}};
}

// Connects the script runner to the engine through callbacks, so input, screenshots, settings and
// queries pass through this one table. Those that can fail return false and give the reason in the
// error argument.
AutomationHost MakeHost(bool headless) {
    AutomationHost h;
    h.activeScene = [] { return engine::SceneManager::ActiveSceneName(); };
    h.findUi = [](const std::string& name, bool interactable, glm::vec2& centre) {
        if (!engine::ui::UISystem::FindShown(name, interactable)) return false;
        return engine::ui::UISystem::ScreenCenterOf(name, centre);
    };
    h.pointer = [](int finger, int phase, glm::vec2 pos) {
        // The phase arrives as a plain number and is cast unchecked, so the script side must use
        // the values of TouchPhase.
        engine::Input::InjectPointer(finger, static_cast<engine::TouchPhase>(phase), pos);
    };
    h.panelToScreen = [](glm::vec2 panel) -> std::optional<glm::vec2> {
        const DrawLine* draw = engine::Services::Find<DrawLine>();
        // No drawing panel, or a hidden one, gives an empty result instead of a position computed
        // from a panel nobody sees.
        if (!draw || !draw->gameObject().activeInHierarchy()) return std::nullopt;
        return draw->PanelToScreen(panel);
    };
    h.screenshot = [headless](const std::string& file, bool wholeWindow, std::string&) {
        // Reports success, so the same script can run with or without a window.
        if (headless) {
            engine::Log("screenshot " + file + " skipped: headless runs draw nothing");
            return true;
        }
        engine::Display::RequestScreenshot(file, wholeWindow);
        return true;
    };
    h.dump = [](const std::string& file, std::string& error) {
        std::ofstream out(file);
        if (!out) {
            error = "cannot write dump file '" + file + "'";
            return false;
        }
        out << MakeDump().dump(2) << "\n";
        return static_cast<bool>(out);
    };
    h.param = [](const std::string& k, const std::string& v, std::string& error) {
        return Quorvane::DataConfig::SetLocalFromText(k, v, error);
    };
    h.set = [](const std::string& k, const std::string& v, std::string& error) { return Data::SetByName(k, v, error); };
    h.ads = [](const std::string& mode, std::string& error) { return engine::Ads::SetFillFromText(mode, error); };
    h.clock = [](const std::string& when, std::string& error) { return SetClock(when, error); };
    h.debug = [](const std::string& name, const std::string& arg, std::string& error) {
        return DebugActions::Run(name, arg, error);
    };
    h.focus = [](bool focused) { engine::Device::SetFocus(focused); };
    h.screenWidth = [] { return engine::Screen::width; };
    h.screenHeight = [] { return engine::Screen::height; };
    return h;
}

// Empties the queue once per frame. It sets quit but does not clear it, so a quit followed by
// other events is kept.
void PumpEvents(bool& quit) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit = true;
        if (e.type == SDL_WINDOWEVENT) engine::Display::OnWindowEvent(e);
        // A desktop window losing focus is the phone going to the background (the reminder is scheduled).
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine::Device::SetFocus(false);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine::Device::SetFocus(true);
        // A key taken as a desktop shortcut stops here and does not reach the game's input as
        // well.
        if (DesktopKeys::Handle(e)) continue;
        engine::Input::ProcessSDLEvent(e);
    }
}

// Set from the signal handler, read once a frame: the loop ends the way a quit does, so the store
// and the event log are closed properly.
volatile std::sig_atomic_t g_signal = 0;

void OnSignal(int sig) {
    // Keeps the number rather than a flag, because Run builds the exit code and the log text from
    // it.
    g_signal = sig;
    // A second Ctrl-C ends a run that is stuck in a frame.
    std::signal(sig, SIG_DFL);
}

// The data folder is only created once every parameter is known to be valid.
bool CheckParams(const Options& o, std::string& error) {
    std::vector<std::string> keys;
    for (const Quorvane::ParamRow& r : Quorvane::DataConfig::Table()) keys.emplace_back(r.key);
    for (const auto& [k, v] : o.params) {
        // Checks names alone. Values are parsed later, when Run applies them to the opened store.
        if (Quorvane::DataConfig::Find(k)) continue;
        error = "--param " + k + ": unknown parameter '" + k + "'";
        std::vector<std::string> close = ClosestNames(k, keys);
        for (std::size_t i = 0; i < close.size(); ++i) error += (i == 0 ? "; did you mean " : ", ") + close[i];
        if (!close.empty()) error += "?";
        return false;
    }
    return true;
}

}  // namespace

// Errors go to stderr with code 2. Help and version go to stdout with code 0 and return before
// assets, window or store are touched.
int Main(const std::vector<std::string>& args) {
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "quorvane: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    if (parsed.options.showHelp) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.showVersion) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }
    return Run(parsed.options);
}

// Works in four phases: check the options, open the window and store, run frames, shut down.
// Returns 0 for a normal end, 1 for a failed script, 2 for a failed start and 128 plus the number
// after a signal.
int Run(const Options& o) {
    auto fail2 = [](const std::string& msg) {
        std::fprintf(stderr, "quorvane: %s\n", msg.c_str());
        return 2;
    };

    fs::path assets = ResolveAssets(o);
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) return fail2("assets folder not found: '" + assets.string() + "'");
    engine::Resources::SetRoot(assets);
    engine::Log("assets " + assets.string());

    Automation automation;
    bool scripted = !o.scriptFile.empty();
    // The script is read before a window or store is opened, so a faulty one ends the run early.
    if (scripted) {
        std::string err;
        if (!automation.Load(o.scriptFile, err)) return fail2(err);
    }
    if (!o.eventsFile.empty() && !engine::EventLog::Open(o.eventsFile))
        return fail2("cannot write event log '" + o.eventsFile + "'");
    engine::EventLog::SetListener(&ForwardEvent, &automation);

    engine::Engine::Reset();
    std::uint64_t seed = o.seedGiven ? o.seed
                                     : static_cast<std::uint64_t>(
                                           std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);
    // Logged even when taken from the clock, so that a run with a surprising result can be
    // repeated by passing this seed.
    engine::Log("seed " + std::to_string(seed));

    if (std::string err; !CheckParams(o, err)) return fail2(err);
    CaptureConfig::Current().reset();
    for (const auto& [k, v] : o.capture)
        if (std::string err; !CaptureConfig::Set(k, v, err)) return fail2("--capture " + k + ": " + err);
    if (std::string err; !o.clock.empty() && !SetClock(o.clock, err)) return fail2("--clock: " + err);

    engine::Screen::headless = o.headless;
    if (!o.headless) {
        // The game catches the signals itself (below), the same way with or without a window.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        std::string err;
        // Comes before the window is opened, since the sample count is part of what a GL window is
        // created with.
        engine::Renderer::SetMultisampling(o.msaa);
        if (!engine::Display::Open(o.windowWidth, o.windowHeight, "Quorvane", err))
            return fail2("cannot open a window: " + err + " (use --headless, or run under xvfb-run)");
        // Scripted runs are let through, because a script may want an unseen window for its
        // screenshots.
        if (engine::Display::ShowsNothing() && !scripted) {
            // SDL falls back to these by itself when there is no display; an invisible game that
            // runs forever helps nobody.
            const std::string driver = engine::Display::DriverName();
            engine::Display::Close();
            return fail2("the window opened on SDL's '" + driver +
                         "' video driver, which shows nothing on a screen (no display?).\n"
                         "  Without a window: quorvane --headless [--script FILE]\n"
                         "  Drawn but unseen, for screenshots: SDL_VIDEODRIVER=offscreen quorvane --script FILE\n"
                         "  In a virtual display: xvfb-run -s \"-screen 0 1080x1920x24\" quorvane");
        }
    } else {
        // Without a window nothing else supplies a size, so a portrait screen is assumed. Window
        // and screen are equal and the viewport starts at zero.
        engine::Screen::width = engine::Screen::windowWidth = 1080;
        engine::Screen::height = engine::Screen::windowHeight = 1920;
        engine::Screen::viewportX = engine::Screen::viewportY = 0;
    }

    fs::path dataDir = o.dataDir.empty() ? DefaultDataDir() : fs::path(o.dataDir);
    // The store logs why it is read-only or in memory; a folder it cannot use at all stops the run.
    if (auto opened = engine::KeyValueStore::Open(dataDir); opened.refused()) {
        // From here on a failed start has more to undo: the window is open, and after this block
        // the store is too.
        if (!o.headless) engine::Display::Close();
        return fail2(opened.message);
    }
    Data::Reinitialize();  // cached progress must come from this store, not from an earlier one

    for (auto& [k, v] : o.params) {
        std::string err;
        // The names have passed CheckParams by now, so a failure here is about the value. Store
        // and window are both open and are closed before returning.
        if (!Quorvane::DataConfig::SetLocalFromText(k, v, err)) {
            engine::KeyValueStore::Close();
            if (!o.headless) engine::Display::Close();
            return fail2("--param " + k + ": " + err);
        }
    }
    engine::Physics::Install();
    engine::Renderer::Install(o.headless);
    if (!o.headless) engine::Physics::InterpolateDrawnPoses();
    engine::Input::Install();
    engine::ui::UISystem::Install(o.headless);
    engine::Tweens::Install();
    engine::Audio::Install(o.headless);
    RunSettings::autoplay = o.autoplay;
    RunSettings::language = o.language;
    Localization::Reset();
    Localization::ForceDeviceLanguage(Localization::FromCode(o.language));
    Localization::Install();
    if (o.checkTexts) TextAudit::Install();
    DebugPanel::Install(o.debug);
    ServiceSettings::Reset();
    ServiceSettings::remoteConfigUrl = o.remoteConfigUrl;
    ServiceSettings::analyticsEndpoint = o.analyticsEndpoint;
    ServiceSettings::offline = o.offline;
    ServiceSettings::consentRegion = o.consentRegion;
    // When the store fell back to memory, the services are not given the folder either. The
    // settings are filled in before Load is called.
    if (!engine::KeyValueStore::IsInMemory()) ServiceSettings::dataDir = dataDir;
    ServiceSettings::Load();

    automation.SetHost(MakeHost(o.headless));
    // Scenes are loaded by name, so they are registered before the first one is asked for.
    RegisterScenes();
    engine::SceneManager::LoadScene("LoadingScene");

    const float fixedDt = o.dt ? *o.dt : 1.0f / 60.0f;
    // Wall time drives the game just when there is a window and no step was given. Otherwise
    // frames advance by a fixed step, 1/60 s by default, however long they take.
    const bool realTime = !o.headless && !o.dt;
    int exitCode = 0;
    bool quit = false;
    // Taken before frame 0, so the first real-time step also contains the time spent building the
    // first scene, subject to the cap in the loop.
    auto last = std::chrono::steady_clock::now();
    // Frame 0 builds the first scene; the script starts on a live scene.
    engine::Engine::RunFrame(0.0f);
    bool reportedInteractive = false;
    g_signal = 0;
    // The previous handlers are kept and put back after the loop, so shutdown no longer runs under
    // OnSignal.
    auto oldInt = std::signal(SIGINT, OnSignal);
    auto oldTerm = std::signal(SIGTERM, OnSignal);
    // Wall time of each frame, for the run's figures: all frames, and those since the last scene load.
    std::vector<float> frameMs;
    size_t sceneFirstFrame = 0;
    std::int64_t seenLoads = engine::SceneManager::LoadCount();
    while (!quit && !engine::Engine::quitRequested && !g_signal) {
        if (!reportedInteractive && engine::SceneManager::ActiveSceneName() == "TopScene") {
            // The menu has drawn a frame and takes input: what a player perceives as "started".
            reportedInteractive = true;
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart).count();
            engine::EventLog::Emit("first_interactive", {{"ms", ms}});
        }
        if (!o.headless) PumpEvents(quit);
        if (scripted) {
            // The script acts before the frame runs, so a pointer event it injects is there for
            // that same frame.
            Automation::State s = automation.Tick();
            if (s == Automation::State::Failed) {
                std::fprintf(stderr, "quorvane: %s\n", automation.failure().c_str());
                engine::EventLog::Emit("script_failed", {{"message", automation.failure()}});
                // A failed script leaves through this code and gets no run_end event;
                // script_failed takes its place.
                exitCode = 1;
                break;
            }
            if (s == Automation::State::Done) break;
        }
        float dt = fixedDt;
        if (realTime) {
            auto now = std::chrono::steady_clock::now();
            // A stall, such as a dragged window, counts as at most a tenth of a second: after 2 s
            // the game moves on by 0.1 s instead of leaping.
            dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        // The whole frame of the profiled scene, its first (the set-up) included; a no-op outside callgrind.
        const bool profiled = !o.profileScene.empty() && engine::SceneManager::ActiveSceneName() == o.profileScene;
        // The scene test was stored in profiled, so both toggles agree even when the frame
        // switches scenes. Testing again afterwards could leave collection flipped for the rest of
        // the run.
        if (profiled) QV_CALLGRIND_TOGGLE();
        const auto frameStart = std::chrono::steady_clock::now();
        engine::Engine::RunFrame(dt);
        if (profiled) QV_CALLGRIND_TOGGLE();
        frameMs.push_back(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
        if (engine::SceneManager::LoadCount() != seenLoads) {
            seenLoads = engine::SceneManager::LoadCount();
            // The frame in which the load was noticed has already been added, so it is left out.
            // If that is frame 120, counting starts at index 120, the 121st; should the run end
            // there, sceneFrameMs is empty.
            sceneFirstFrame = frameMs.size();
        }
    }
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    if (const int sig = g_signal) {
        engine::Log(std::string("ending on ") + (sig == SIGINT ? "SIGINT" : "SIGTERM") + ", saving first");
        // The shell convention: SIGINT gives 128 + 2 = 130 and SIGTERM gives 128 + 15 = 143.
        exitCode = 128 + sig;
        engine::EventLog::Emit("run_end", {{"frames", engine::Time::frameCount}, {"signal", sig == SIGINT ? "SIGINT" : "SIGTERM"}});
    } else if (exitCode == 0) {
        engine::EventLog::Emit("run_end", {{"frames", engine::Time::frameCount},
                                           {"frameMs", FrameFigures(frameMs, 0)},
                                           {"sceneFrameMs", FrameFigures(frameMs, sceneFirstFrame)}});
    }
    // Game objects go first, while the systems they were built on are still up. The store closes
    // after those systems, and the event log comes last so that events sent during shutdown can
    // still be written.
    engine::Engine::Reset();
    engine::ui::UISystem::Shutdown();
    engine::Audio::Shutdown();
    engine::Physics::Shutdown();
    if (!o.headless) engine::Display::Close();
    engine::KeyValueStore::Close();
    // The listener points at automation, a local of this function, so it is detached before that
    // object goes away.
    engine::EventLog::SetListener(nullptr, nullptr);
    engine::EventLog::Close();
    return exitCode;
}

}  // namespace app
