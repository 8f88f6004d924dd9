// Parses a clock setting and moves the engine's date-time service.
#include "app/ClockSetting.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "state/DateTimeText.h"

namespace app {

// Moves the game clock either by a signed shift or to an absolute local time, chosen by the first
// character, then logs the new time. Text that does not parse returns false before the clock is
// touched.
bool SetClock(const std::string& text, std::string& error) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        auto shift = engine::DateTime::ParseShift(text);
        if (!shift) {
            error = "clock shift must be a signed whole number with s, m, h or d (+25h), got '" + text + "'";
            return false;
        }
        engine::DateTime::Advance(*shift);
    } else {
        std::string t = text;
        // Position 10 follows the ten characters of YYYY-MM-DD, so 2026-12-24T09:00:00 becomes the
        // spaced form.
        if (t.size() > 10 && t[10] == 'T') t[10] = ' ';
        auto when = DateTimeText::Parse(t);
        if (!when) {
            error = "clock needs a shift (+25h) or a local time YYYY-MM-DD HH:MM:SS, got '" + text + "'";
            return false;
        }
        engine::DateTime::SetNow(*when);
    }
    engine::EventLog::Emit("clock", {{"now", DateTimeText::Now()}});
    return true;
}

}  // namespace app
