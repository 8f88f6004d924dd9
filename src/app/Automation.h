// The script runner of the automation contract: one command a line, stepped once per frame.
#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the runner needs of the game; the app wires these to the engine and the state holders.
struct AutomationHost {
    std::function<std::string()> activeScene;
    // Centre of a shown (and, when asked, interactable) UI element in screen pixels.
    std::function<bool(const std::string& name, bool interactable, glm::vec2& centre)> findUi;
    std::function<void(int finger, int phase, glm::vec2 screen)> pointer;  // phase: 0 began, 1 moved, 3 ended
    // Drawing-panel units (0..1 across, 0..0.5 up) to screen pixels; nullopt when no panel is shown.
    std::function<std::optional<glm::vec2>(glm::vec2 panel)> panelToScreen;
    // wholeWindow: the window with the bars beside the game's picture, not the picture alone.
    std::function<bool(const std::string& file, bool wholeWindow, std::string& error)> screenshot;
    std::function<bool(const std::string& file, std::string& error)> dump;
    std::function<bool(const std::string& key, const std::string& value, std::string& error)> param;
    std::function<bool(const std::string& name, const std::string& value, std::string& error)> set;
    // Whether adverts fill: fill, nofill or fail.
    std::function<bool(const std::string& mode, std::string& error)> ads;
    // Moves the game's date and time: a shift (+25h) or a local time (2026-12-24T09:00:00).
    std::function<bool(const std::string& when, std::string& error)> clock;
    // `debug NAME [ARG]`: one of the debug panel's actions.
    std::function<bool(const std::string& name, const std::string& arg, std::string& error)> debug;
    // The app going to the background (false) and back (true).
    std::function<void(bool focused)> focus;
    std::function<int()> screenWidth;
    std::function<int()> screenHeight;
};

struct ScriptCommand {
    int line = 0;
    std::string text;
    std::string verb;
    std::vector<std::string> args;
};

class Automation {
public:
    enum class State { Running, Done, Failed };

    // Parses the script; false with a message naming the line for a malformed one.
    bool Load(const std::string& path, std::string& error);
    bool LoadText(const std::string& text, std::string& error);
    void SetHost(AutomationHost host) { host_ = std::move(host); }

    // Runs what the current frame allows; call once before each engine frame.
    State Tick();
    const std::string& failure() const { return failure_; }
    bool quitRequested() const { return quit_; }

    // Events seen so far (the app forwards every event-log entry here).
    void OnEvent(const std::string& name);

private:
    bool Begin(ScriptCommand& c);
    bool Continue(ScriptCommand& c);  // true when the step is complete
    State Fail(const ScriptCommand& c, const std::string& why);

    std::vector<ScriptCommand> commands_;
    size_t index_ = 0;
    bool begun_ = false;
    int stepFrame_ = 0;
    double stepStartGame_ = 0.0;
    double stepStartReal_ = 0.0;
    double timeout_ = 60.0;
    std::vector<glm::vec2> points_;
    int strokeStartFrame_ = -1;
    std::vector<std::string> events_;
    size_t eventCursor_ = 0;
    std::string failure_;
    bool quit_ = false;
    AutomationHost host_;
    std::string pendingError_;
};

}  // namespace app
