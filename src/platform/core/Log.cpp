// Debug log lines and the JSON-lines event log.
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace engine {
namespace {
// Writes time-stamped debug text and JSON event lines to two separate sinks held in file-level
// state. LogError feeds both, while Emit hands an event to the listener and then to the event sink
// when one is open. A failed event write comes back as a debug line, once per Open.
FILE* g_events = nullptr;
bool g_eventsIsStdout = false;
std::string g_eventsPath;
bool g_eventsFailed = false;
FILE* g_log = nullptr;
bool g_quiet = false;
EventLog::Listener g_listener = nullptr;
void* g_listenerUser = nullptr;

// Reports through Log rather than LogError, which would emit another event into the sink that just
// failed.
void NoteWriteFailure(int err) {
    if (g_eventsFailed) return;
    g_eventsFailed = true;
    Log("event log: cannot write to '" + g_eventsPath + "' (" + std::strerror(err) +
        "); events are being lost and the run will end with exit code 1");
}
}  // namespace

void SetLogFile(const std::string& path) {
    if (g_log) std::fclose(g_log);
    g_log = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void SetLogQuiet(bool quiet) { g_quiet = quiet; }

void Log(std::string_view line) {
    // Quiet silences only stderr: while a log file is set, lines still go there.
    if (g_quiet && !g_log) return;
    FILE* out = g_log ? g_log : stderr;
    std::fprintf(out, "[%9.3f] %.*s\n", Time::time, static_cast<int>(line.size()), line.data());
    if (g_log) std::fflush(g_log);
}

void LogError(std::string_view message) {
    Log(std::string("error: ") + std::string(message));
    EventLog::Emit("error", {{"message", std::string(message)}});
}

bool EventLog::Open(const std::string& path) {
    // Runs before the path and flag change, so a failure while closing names the old sink and does
    // not mark the new one.
    Close();
    g_eventsFailed = false;
    g_eventsPath = path == "-" ? "standard output" : path;
    if (path.empty()) return true;
    if (path == "-") {
        g_events = stdout;
        g_eventsIsStdout = true;
        return true;
    }
    g_events = std::fopen(path.c_str(), "w");
    return g_events != nullptr;
}

void EventLog::Close() {
    if (g_events && !g_eventsIsStdout && std::fclose(g_events) != 0) NoteWriteFailure(errno);
    g_events = nullptr;
    g_eventsIsStdout = false;
}

bool EventLog::IsOpen() { return g_events != nullptr; }

bool EventLog::WriteFailed() { return g_eventsFailed; }

void EventLog::SetListener(Listener fn, void* user) {
    g_listener = fn;
    g_listenerUser = user;
}

void EventLog::Emit(std::string_view event, const nlohmann::json& fields) {
    if (g_listener) g_listener(event, fields, g_listenerUser);
    if (!g_events) return;
    nlohmann::json line = nlohmann::json::object();
    // Rounds to four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346.
    line["t"] = std::round(Time::time * 10000.0) / 10000.0;
    line["frame"] = Time::frameCount;
    line["event"] = std::string(event);
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    // Cleared so a stale code is not reported; a failure that sets none becomes EIO.
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), g_events) == text.size();
    // Buffered data may fail only here, so the flush runs even after a short write.
    written = std::fflush(g_events) == 0 && written;
    if (!written) {
        NoteWriteFailure(errno ? errno : EIO);
        std::clearerr(g_events);  // the next line tries again: the disk may have room by then
    }
}

}  // namespace engine
