// Script parsing and the per-frame stepping of script commands.
#include "app/Automation.h"
#include "platform/core/Time.h"
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {
namespace {

// Turns a text script into a checked list of commands and plays it against the game through the
// host's callbacks. Load reads a file within size limits and hands the text to LoadText, which
// rejects malformed lines before anything runs. Each Tick then starts the current command once
// with Begin and polls it with Continue until it completes, so a command may span many frames.
// Both report trouble through pendingError_, which Fail turns into a message naming the script
// line. The host must be set before the first Tick, and events arrive through OnEvent for
// until-event to search.
bool ParseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod leaves end at the terminator for an empty string too, so emptiness needs its own
    // test. The end check refuses trailing text such as "5x", and isfinite refuses "inf" and
    // "nan".
    return !s.empty() && *end == '\0' && std::isfinite(out);
}

// Splits at the first comma, so "0.5,0.25" gives (0.5, 0.25) while "1,2,3" fails because "2,3" is
// no number. On failure out is left untouched.
bool ParsePoint(const std::string& s, glm::vec2& out) {
    auto comma = s.find(',');
    if (comma == std::string::npos) return false;
    double x, y;
    if (!ParseNumber(s.substr(0, comma), x) || !ParseNumber(s.substr(comma + 1), y)) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// Allowed argument counts for a verb, both ends inclusive. A verb absent from the table is
// rejected at load, so a new command needs a row here as well as its branches in Begin and
// Continue.
struct Arity { const char* verb; size_t min; size_t max; };
const Arity kArity[] = {
    {"wait", 1, 1}, {"until-scene", 1, 2}, {"until-event", 1, 2}, {"until-ui", 1, 2}, {"tap", 1, 1},
    {"stroke", 2, 100000}, {"swipe", 3, 3}, {"screenshot", 1, 2}, {"dump", 1, 1}, {"param", 2, 2},
    {"set", 2, 2}, {"quit", 0, 0}, {"ads", 1, 1}, {"clock", 1, 1}, {"debug", 1, 2}, {"background", 0, 0}, {"foreground", 0, 0},
};

// A real-time guard so that a step can never hang a run, even while game time stands still.
constexpr double kGuardFactor = 4.0;
// Added to the scaled limit so that short steps still get a generous allowance: a limit of 2 game
// seconds is guarded at 2 * 4 + 30 = 38 real seconds.
constexpr double kGuardExtra = 30.0;
constexpr double kPanelWait = 5.0;  // seconds a stroke waits for the drawing panel to appear

// Far beyond any hand-written or generated script (a stroke of the most points allowed fits a line),
// small enough that a wrong file is refused at once.
constexpr size_t kMaxScriptLine = 2u << 20;
constexpr size_t kMaxScriptSize = 16u << 20;

}  // namespace

// Checks the limits while reading, then leaves all parsing to LoadText, which repeats them for
// text that did not come from a file.
bool Automation::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    // Some platforms open a folder as a stream and fail only on reading, so it is caught here with
    // a clearer message. With ec the call does not throw, and a missing path falls through to the
    // open check.
    if (std::filesystem::is_directory(path, ec)) {
        error = "script '" + path + "' is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read script '" + path + "'";
        return false;
    }
    // Read in pieces and stop at the limits, so a device or pipe that never ends cannot fill memory.
    std::string text;
    std::vector<char> buf(64 * 1024);
    size_t lineLength = 0;
    int lineNo = 1;
    // The last piece is usually shorter than the buffer, which makes read fail although bytes
    // arrived; gcount keeps that piece from being lost.
    while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0) {
        const size_t n = static_cast<size_t>(in.gcount());
        for (size_t i = 0; i < n; ++i) {
            if (buf[i] == '\n') {
                ++lineNo;
                lineLength = 0;
            } else if (++lineLength > kMaxScriptLine) {
                error = "script '" + path + "' line " + std::to_string(lineNo) + " is longer than " +
                        std::to_string(kMaxScriptLine) + " bytes";
                return false;
            }
        }
        // Tested before appending, so text never grows past the limit.
        if (text.size() + n > kMaxScriptSize) {
            error = "script '" + path + "' is larger than " + std::to_string(kMaxScriptSize) + " bytes";
            return false;
        }
        text.append(buf.data(), n);
    }
    // Reaching the end also stops the loop, but only a real read error sets bad.
    if (in.bad()) {
        error = "cannot read script '" + path + "'";
        return false;
    }
    return LoadText(text, error);
}

// Validates each line's verb, argument count and numeric arguments up front. Begin and Continue
// rely on this when they convert the same arguments again without checking the result. Names,
// modes and keys meant for the host are not checked until the command runs.
bool Automation::LoadText(const std::string& text, std::string& error) {
    commands_.clear();
    if (text.size() > kMaxScriptSize) {
        error = "script is larger than " + std::to_string(kMaxScriptSize) + " bytes";
        return false;
    }
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (raw.size() > kMaxScriptLine) {
            error = "script line " + std::to_string(lineNo) + " is longer than " + std::to_string(kMaxScriptLine) + " bytes";
            return false;
        }
        std::string line = raw;
        // A '#' starts a comment anywhere, even inside an argument. The raw line is kept in the
        // command for failure messages.
        if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
        std::istringstream words(line);
        ScriptCommand c;
        c.line = lineNo;
        c.text = raw;
        // Blank and comment-only lines yield no verb and are skipped, though they still count
        // towards the line number.
        if (!(words >> c.verb)) continue;
        for (std::string w; words >> w;) c.args.push_back(w);
        const Arity* a = nullptr;
        for (const Arity& k : kArity)
            if (c.verb == k.verb) a = &k;
        if (!a) {
            error = "script line " + std::to_string(lineNo) + ": unknown command '" + c.verb + "'";
            return false;
        }
        if (c.args.size() < a->min || c.args.size() > a->max) {
            error = "script line " + std::to_string(lineNo) + ": wrong number of arguments for '" + c.verb + "'";
            return false;
        }
        double num;
        glm::vec2 pt;
        bool ok = true;
        if (c.verb == "wait") ok = ParseNumber(c.args[0], num) && num >= 0;
        if ((c.verb == "until-scene" || c.verb == "until-event" || c.verb == "until-ui") && c.args.size() == 2)
            ok = ParseNumber(c.args[1], num) && num > 0;
        if (c.verb == "stroke")
            for (auto& p : c.args) ok = ok && ParsePoint(p, pt);
        if (c.verb == "screenshot" && c.args.size() == 2) ok = c.args[1] == "window";
        if (c.verb == "swipe")
            ok = ParsePoint(c.args[0], pt) && ParsePoint(c.args[1], pt) && ParseNumber(c.args[2], num) && num >= 0;
        if (!ok) {
            error = "script line " + std::to_string(lineNo) + ": bad arguments in '" + raw + "'";
            return false;
        }
        commands_.push_back(std::move(c));
    }
    index_ = 0;
    begun_ = false;
    return true;
}

void Automation::OnEvent(const std::string& name) { events_.push_back(name); }

Automation::State Automation::Fail(const ScriptCommand& c, const std::string& why) {
    failure_ = "script line " + std::to_string(c.line) + " (" + c.text + "): " + why;
    return State::Failed;
}

// Returns Done for an empty script and on later calls once the script has ended. If the loop's cap
// is reached, the remaining commands carry on in the next call.
Automation::State Automation::Tick() {
    // Steps that need no frame run back to back; a step that waits returns until the next frame.
    for (int guard = 0; guard < 10000; ++guard) {
        if (quit_ || index_ >= commands_.size()) return State::Done;
        ScriptCommand& c = commands_[index_];
        // Start times and the frame count are reset before Begin, so Continue measures this
        // command alone. stepFrame_ is 0 in the tick that begins it and grows by one for each tick
        // it stays unfinished.
        if (!begun_) {
            begun_ = true;
            stepFrame_ = 0;
            stepStartGame_ = engine::Time::time;
            stepStartReal_ = engine::Time::unscaledTime;
            pendingError_.clear();
            if (!Begin(c)) return Fail(c, pendingError_);
        }
        bool complete = Continue(c);
        // Looked at before complete, because a timed-out step returns false and would otherwise
        // just keep running.
        if (!pendingError_.empty()) return Fail(c, pendingError_);
        if (!complete) {
            ++stepFrame_;
            return State::Running;
        }
        ++index_;
        begun_ = false;
    }
    return State::Running;
}

bool Automation::Begin(ScriptCommand& c) {
    timeout_ = 60.0;
    // LoadText has already ensured a positive number here; without one the limit stays at 60
    // seconds.
    if (c.verb.rfind("until-", 0) == 0 && c.args.size() == 2) timeout_ = std::atof(c.args[1].c_str());
    if (c.verb == "wait") timeout_ = std::atof(c.args[0].c_str());
    if (c.verb == "param") {
        // The host's own message wins; the fallback covers a callback that is not wired or gave no
        // reason. The branches below follow the same pattern.
        if (!host_.param || !host_.param(c.args[0], c.args[1], pendingError_)) {
            if (pendingError_.empty()) pendingError_ = "parameters are not available";
            return false;
        }
    } else if (c.verb == "set") {
        if (!host_.set || !host_.set(c.args[0], c.args[1], pendingError_)) {
            if (pendingError_.empty()) pendingError_ = "progress store is not available";
            return false;
        }
    } else if (c.verb == "dump") {
        if (!host_.dump || !host_.dump(c.args[0], pendingError_)) {
            if (pendingError_.empty()) pendingError_ = "cannot dump";
            return false;
        }
    } else if (c.verb == "quit") {
        // Commands after quit never run: Continue completes this step and the loop in Tick then
        // returns Done.
        quit_ = true;
    } else if (c.verb == "ads") {
        if (!host_.ads || !host_.ads(c.args[0], pendingError_)) {
            if (pendingError_.empty()) pendingError_ = "adverts are not available";
            return false;
        }
    } else if (c.verb == "debug") {
        if (!host_.debug || !host_.debug(c.args[0], c.args.size() > 1 ? c.args[1] : "", pendingError_)) {
            if (pendingError_.empty()) pendingError_ = "the debug actions are not available";
            return false;
        }
    } else if (c.verb == "background" || c.verb == "foreground") {
        if (host_.focus) host_.focus(c.verb == "foreground");
    } else if (c.verb == "clock") {
        if (!host_.clock || !host_.clock(c.args[0], pendingError_)) {
            if (pendingError_.empty()) pendingError_ = "the clock is not available";
            return false;
        }
    } else if (c.verb == "screenshot") {
        if (!host_.screenshot || !host_.screenshot(c.args[0], c.args.size() == 2, pendingError_)) {
            if (pendingError_.empty()) pendingError_ = "cannot take a screenshot";
            return false;
        }
    } else if (c.verb == "stroke") {
        points_.clear();
        // The points are converted in Continue instead, as the panel may not be shown yet; -1
        // marks that the stroke has not started.
        strokeStartFrame_ = -1;
    } else if (c.verb == "tap") {
        glm::vec2 centre;
        // Looked up once, without waiting, so a script should use until-ui first if the element
        // may still be on its way. Press and release both use this position.
        if (!host_.findUi || !host_.findUi(c.args[0], true, centre)) {
            pendingError_ = "no shown, interactable UI element '" + c.args[0] + "'";
            return false;
        }
        points_ = {centre};
    } else if (c.verb == "swipe") {
        glm::vec2 a, b;
        ParsePoint(c.args[0], a);
        ParsePoint(c.args[1], b);
        float w = host_.screenWidth ? static_cast<float>(host_.screenWidth()) : 1080.0f;
        float h = host_.screenHeight ? static_cast<float>(host_.screenHeight()) : 1920.0f;
        // Swipe points are fractions of the screen: 0.5,0.25 on 1080 by 1920 becomes pixel (540,
        // 480).
        points_ = {{a.x * w, a.y * h}, {b.x * w, b.y * h}};
        // For a swipe this holds the duration, not a limit.
        timeout_ = std::atof(c.args[2].c_str());
    }
    return true;
}

bool Automation::Continue(ScriptCommand& c) {
    const double game = engine::Time::time - stepStartGame_;
    const double real = engine::Time::unscaledTime - stepStartReal_;
    // The small tolerance absorbs rounding in summed frame times. With the default of 60, a step
    // fails after 60 game seconds or 270 real ones.
    auto timedOut = [&](double limit) { return game > limit + 1e-9 || real > limit * kGuardFactor + kGuardExtra; };
    const std::string& v = c.verb;
    if (v == "param" || v == "set" || v == "dump" || v == "quit" || v == "ads" || v == "clock" || v == "debug") return true;
    if (v == "background" || v == "foreground") return stepFrame_ >= 1;  // the app reacts within a frame
    if (v == "screenshot") return stepFrame_ >= 1;  // one frame drawn and written at its end
    if (v == "wait") {
        if (game + 1e-9 >= timeout_) return true;
        if (real > timeout_ * kGuardFactor + kGuardExtra) pendingError_ = "game time stood still during wait";
        return false;
    }
    if (v == "until-scene") {
        if (host_.activeScene && host_.activeScene() == c.args[0]) return true;
        if (timedOut(timeout_)) pendingError_ = "scene '" + c.args[0] + "' not reached";
        return false;
    }
    if (v == "until-event") {
        // The search resumes after the last match, so an event logged before this step began still
        // counts, but none is matched twice. With A, B, A logged, waiting for B and then A finds
        // the second A.
        for (size_t i = eventCursor_; i < events_.size(); ++i) {
            if (events_[i] == c.args[0]) {
                eventCursor_ = i + 1;
                return true;
            }
        }
        if (timedOut(timeout_)) pendingError_ = "event '" + c.args[0] + "' not logged";
        return false;
    }
    if (v == "until-ui") {
        glm::vec2 centre;
        if (host_.findUi && host_.findUi(c.args[0], true, centre)) return true;
        if (timedOut(timeout_)) pendingError_ = "UI element '" + c.args[0] + "' not shown";
        return false;
    }
    if (v == "tap") {
        if (stepFrame_ == 0) host_.pointer(0, 0, points_[0]);
        else if (stepFrame_ == 1) host_.pointer(0, 3, points_[0]);
        return stepFrame_ >= 2;  // one more frame so the click is handled before the next step
    }
    if (v == "stroke") {
        if (strokeStartFrame_ < 0) {
            // A panel made this frame is ready on the next; give a freshly loaded scene a moment.
            std::vector<glm::vec2> pts;
            for (auto& a : c.args) {
                glm::vec2 p;
                ParsePoint(a, p);
                auto s = host_.panelToScreen ? host_.panelToScreen(p) : std::nullopt;
                // One unconverted point discards the attempt, and all are tried again next frame
                // until kPanelWait real seconds have passed.
                if (!s) break;
                pts.push_back(*s);
            }
            if (pts.size() != c.args.size()) {
                if (real > kPanelWait) pendingError_ = "no drawing panel is shown";
                return false;
            }
            points_ = std::move(pts);
            strokeStartFrame_ = stepFrame_;
        }
        size_t n = points_.size();
        // One point is sent per frame, counted from when the panel was found. Three points give a
        // press at f 0, moves at 1 and 2, the release at 3 and completion at 4.
        size_t f = static_cast<size_t>(stepFrame_ - strokeStartFrame_);
        if (f < n) host_.pointer(0, f == 0 ? 0 : 1, points_[f]);
        else if (f == n) host_.pointer(0, 3, points_[n - 1]);
        return f > n;
    }
    if (v == "swipe") {
        double dur = timeout_;
        // Progress follows real time, so a swipe also advances while game time is stopped. A zero
        // duration avoids the division and releases at the end point one frame after the press.
        double t = dur <= 0 ? 1.0 : std::min(1.0, real / dur);
        glm::vec2 p = points_[0] + (points_[1] - points_[0]) * static_cast<float>(t);
        if (stepFrame_ == 0) {
            host_.pointer(0, 0, points_[0]);
            return false;
        }
        if (t < 1.0) {
            host_.pointer(0, 1, p);
            return false;
        }
        host_.pointer(0, 3, points_[1]);
        return true;
    }
    return true;
}

}  // namespace app
