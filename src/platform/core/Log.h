// Plain debug lines and the machine-readable event log that scenario tests read.
#pragma once
#include <nlohmann/json.hpp>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// Debug lines go to stderr (or a file) with the game time in front; nothing depends on their text.
void Log(std::string_view line);
// Logs the line and writes an "error" event: the failure convention of the game is "do nothing and say so".
void LogError(std::string_view message);

class EventLog {
public:
    // Opens the sink: "-" is stdout, empty closes it. Returns false when the file cannot be opened.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();
    // True once a line could not be written since Open (a full disk, a closed pipe): the record of
    // the run is incomplete. The first failure is reported in the debug log; later lines still try.
    static bool WriteFailed();
    // One JSON object a line: {"t": game time, "frame": n, "event": name, ...fields}. Text that is
    // not valid UTF-8 is written with U+FFFD in place of the bad bytes rather than dropping the line.
    static void Emit(std::string_view event, const nlohmann::json& fields = nlohmann::json::object());
    // Listeners see every event, opened sink or not (the automation's until-event uses this).
    using Listener = void (*)(std::string_view event, const nlohmann::json& fields, void* user);
    static void SetListener(Listener fn, void* user);
};

// Route the debug log to a file instead of stderr (empty path: back to stderr); quiet drops it.
void SetLogFile(const std::string& path);
void SetLogQuiet(bool quiet);

}  // namespace engine
