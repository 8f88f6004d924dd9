// Analytics lines: the session and user properties, the queue's uploader with back-off, the rotating local file.
#include "platform/services/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Http.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>

namespace engine {
namespace {

// Turns each logged event into one JSON line and takes it down one of two routes: with a usable
// endpoint it goes into the queue and is posted in batches from the frame hook, without one it is
// appended to a local file. One State, shared by the methods, holds the settings, queue, session
// and retry data. LogEvent keeps nothing until Start has run and collection is enabled. Tick only
// peeks at a batch; the HTTP callback deletes it once the server has answered, so a crash in
// between sends it again rather than losing it.
struct State {
    bool hooked = false;
    bool started = false;
    bool enabled = false;
    Analytics::Config config;
    AnalyticsQueue queue;
    std::map<std::string, std::string> user;
    double sessionTimeout = 30 * 60.0;
    long long session = 0;
    // Far enough in the past that the first event exceeds the session timeout and moves session
    // from 0 to 1.
    double lastEventAt = -1e18;
    bool inFlight = false;
    int failures = 0;
    double nextPostAt = 0.0;
    std::size_t dropped = 0;
};

State& S() {
    static State s;
    return s;
}

double Now() { return Time::unscaledTime; }

long long EpochMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void AppendToFile(const std::string& line) {
    State& s = S();
    if (s.config.folder.empty()) return;
    std::filesystem::path file = s.config.folder / "analytics.jsonl";
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    // The extra 1 is the newline. With a limit of 1048576, a file of 1048500 bytes and a line of
    // 80 give 1048581, so the file is rotated before the write. The rename replaces an earlier .1
    // file. A file that does not exist yet sets ec and skips rotation.
    if (!ec && size + line.size() + 1 > s.config.fileMaxBytes) {
        std::filesystem::rename(file, s.config.folder / "analytics.jsonl.1", ec);
    }
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line << '\n';
}

void Backoff() {
    State& s = S();
    ++s.failures;
    // Doubles per failure: 2 s, 4 s, 8 s, up to 256 s at the eighth, then 512 is cut to the
    // default cap of 300. Limiting the exponent to 20 keeps the power small however long the
    // outage lasts.
    double wait = std::min(s.config.maxBackoffSeconds, std::pow(2.0, std::min(s.failures, 20)));
    s.nextPostAt = Now() + wait;
}

}  // namespace

void Analytics::Start(const Config& config) {
    State& s = S();
    s.config = config;
    std::error_code ec;
    if (!config.folder.empty()) std::filesystem::create_directories(config.folder, ec);
    if (!config.endpoint.empty()) {
        std::string why;
        if (!Http::IsAllowedUrl(config.endpoint, why)) {
            Log("analytics: endpoint refused (" + why + "); events stay in the local file");
            // An empty endpoint is the switch for local mode: LogEvent then writes to the file and
            // Tick returns at once.
            s.config.endpoint.clear();
        }
    }
    if (!s.config.endpoint.empty() &&
        !s.queue.Open(config.folder.empty() ? std::filesystem::path() : config.folder / "analytics.db", config.limits)) {
        Log("analytics: the queue cannot be opened; events stay in the local file");
        s.config.endpoint.clear();
    }
    s.started = true;
}

void Analytics::Stop() {
    S().queue.Close();
    S().started = false;
}

void Analytics::SetCollectionEnabled(bool enabled) { S().enabled = enabled; }
bool Analytics::CollectionEnabled() { return S().enabled; }
// Zero and negative values become one minute.
void Analytics::SetSessionTimeout(int minutes) { S().sessionTimeout = std::max(1, minutes) * 60.0; }
void Analytics::SetUserProperty(const std::string& name, const std::string& value) { S().user[name] = value; }

void Analytics::LogEvent(const std::string& name, const nlohmann::ordered_json& params) {
    State& s = S();
    if (!s.enabled || !s.started) return;
    // The gap is measured from the previous event, not from the session's start. With 1800 s,
    // events at 0, 1700 and 3400 share a session, while one at 5300 comes after a gap of 1900 and
    // opens the next.
    if (Now() - s.lastEventAt > s.sessionTimeout) ++s.session;
    s.lastEventAt = Now();
    nlohmann::ordered_json line = {{"name", name}, {"params", params}, {"time", EpochMs()}, {"session", s.session},
                                   {"user", s.user}};
    // Indent -1 keeps the event on one line, which both the file and the upload format depend on.
    // Invalid UTF-8 is replaced, since the default handler would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (s.config.endpoint.empty()) {
        AppendToFile(text);
        return;
    }
    if (std::size_t lost = s.queue.Push(text)) {
        s.dropped += lost;
        Log("analytics: queue full, dropped the oldest " + std::to_string(lost) + " event(s) (" + std::to_string(s.dropped) +
            " in all)");
    }
}

void Analytics::Tick() {
    State& s = S();
    // A posted batch stays in the queue until its answer arrives, so posting again while one is in
    // flight would send the same rows twice.
    if (!s.started || s.config.endpoint.empty() || s.inFlight || Now() < s.nextPostAt) return;
    auto batch = s.queue.Peek(s.config.batchEvents, s.config.batchBytes);
    if (batch.empty()) return;
    HttpRequest req;
    req.url = s.config.endpoint;
    req.method = "POST";
    req.headers = {"Content-Type: application/x-ndjson"};
    for (const auto& [id, line] : batch) req.body += line + "\n";
    // Events pushed during the post get higher ids, so removing through this id leaves them
    // queued.
    const std::int64_t last = batch.back().first;
    const std::size_t n = batch.size();
    s.inFlight = true;
    Http::Start(req, [last, n](const HttpResponse& r) {
        State& st = S();
        st.inFlight = false;
        // After Stop the queue is closed; rows in a queue file stay there for a later Start.
        // inFlight is cleared before this return so that posting can resume then.
        if (!st.started) return;
        // 408 and 429 are temporary, so they take the back-off branch along with 5xx answers and
        // transfers that never completed.
        bool refused = r.completed && r.status >= 400 && r.status < 500 && r.status != 408 && r.status != 429;
        if (r.completed && r.status >= 200 && r.status < 300) {
            st.queue.RemoveThrough(last);
            st.failures = 0;
            // Lets the next Tick post straight away, so a backlog drains one batch per answer.
            st.nextPostAt = 0.0;
            EventLog::Emit("analytics_sent", {{"events", n}, {"status", r.status}});
        } else if (refused) {
            // A batch the server will never take must not hold back every event after it.
            st.queue.RemoveThrough(last);
            st.dropped += n;
            st.failures = 0;
            Log("analytics: the server refused a batch of " + std::to_string(n) + " event(s) with HTTP " +
                std::to_string(r.status) + "; they are dropped");
            EventLog::Emit("analytics_sent", {{"events", n}, {"status", r.status}, {"dropped", true}});
        } else {
            Backoff();
            Log("analytics: posting " + std::to_string(n) + " event(s) failed (" +
                (r.completed ? "HTTP " + std::to_string(r.status) : r.error) + "); next try in " +
                std::to_string(static_cast<int>(st.nextPostAt - Now())) + " s");
            EventLog::Emit("analytics_retry", {{"events", n}, {"attempt", st.failures}});
        }
    });
}

void Analytics::Install() {
    State& s = S();
    if (s.hooked) return;
    s.hooked = true;
    Engine::Hooks().beginFrame.push_back([] { Analytics::Tick(); });
}

std::size_t Analytics::Queued() { return S().queue.Rows(); }
std::size_t Analytics::DroppedTotal() { return S().dropped; }
int Analytics::FailedAttempts() { return S().failures; }
double Analytics::SecondsUntilNextPost() { return std::max(0.0, S().nextPostAt - Now()); }

void Analytics::Reset() {
    State& s = S();
    bool hooked = s.hooked;
    s.queue.Close();
    s.started = false;
    s.enabled = false;
    s.user.clear();
    s.session = 0;
    s.lastEventAt = -1e18;
    s.inFlight = false;
    s.failures = 0;
    s.nextPostAt = 0.0;
    s.dropped = 0;
    s.config = {};
    // The frame hook stays registered after a reset; clearing this flag would let Install add a
    // second one and run Tick twice per frame.
    s.hooked = hooked;
}

}  // namespace engine
