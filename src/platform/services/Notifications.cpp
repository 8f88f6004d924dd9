// Scheduled reminders in notifications.json, shown through org.freedesktop.Notifications when due.
#include "platform/services/Notifications.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include <chrono>
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include <dbus/dbus.h>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

// Keeps timed reminders in one process-wide state, mirrored to a JSON file so they outlive the
// run. Send appends and saves; SetFolder replaces the list with what the folder holds. Once
// Install has hooked Tick into the frame loop, Tick moves due reminders out of the list, saves the
// rest, then tries the D-Bus desktop service and falls back to a log line. Nothing here locks the
// state, so callers stay on one thread.
struct State {
    bool hooked = false;
    std::filesystem::path folder;
    std::map<std::string, std::string> channels;
    std::vector<Notifications::Scheduled> schedule;
    std::vector<unsigned> shownIds;
    // Counts Tick calls since the last look at the schedule, not seconds.
    int lastCheck = 0;
};

State& S() {
    static State s;
    return s;
}

std::string LocalText(std::time_t t) { return LocalTimeText(t, "%Y-%m-%d %H:%M:%S"); }

// Rewrites the whole file from the schedule; with no folder set it does nothing and the list lives
// only in memory.
void Save() {
    State& s = S();
    if (s.folder.empty()) return;
    nlohmann::json j = nlohmann::json::array();
    for (const auto& n : s.schedule)
        j.push_back({{"channel", n.channel}, {"title", n.title}, {"text", n.text}, {"smallIcon", n.smallIcon},
                     {"largeIcon", n.largeIcon}, {"fireAt", static_cast<long long>(n.fireAt)}, {"number", n.number}});
    std::error_code ec;
    std::filesystem::create_directories(s.folder, ec);
    // Written aside and renamed, so a crash mid-write keeps the previous schedule.
    auto tmp = s.folder / "notifications.json.tmp";
    {
        // The inner block closes the stream, and so flushes it, before the rename below puts the
        // file in place.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        // Titles and texts may hold invalid UTF-8, on which dump would throw by default; the
        // replace handler writes U+FFFD instead.
        out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    }
    std::filesystem::rename(tmp, s.folder / "notifications.json", ec);
}

// Clears first, so a missing or unparsable file leaves an empty schedule, not the previous
// folder's.
void Load() {
    State& s = S();
    s.schedule.clear();
    if (s.folder.empty()) return;
    std::ifstream in(s.folder / "notifications.json", std::ios::binary);
    if (!in) return;
    std::stringstream body;
    body << in.rdbuf();
    auto j = nlohmann::json::parse(body.str(), nullptr, false);
    if (!j.is_array()) {
        Log("notifications: the saved schedule does not parse; it is dropped");
        return;
    }
    for (const auto& e : j) {
        // An entry without a whole-number fireAt is skipped on its own: a missing field reads as
        // null, and 1.5 or "90" is no integer either.
        if (!e.is_object() || !e.value("fireAt", nlohmann::json()).is_number_integer()) continue;
        Notifications::Scheduled n;
        n.channel = e.value("channel", "");
        n.title = e.value("title", "");
        n.text = e.value("text", "");
        n.smallIcon = e.value("smallIcon", "");
        n.largeIcon = e.value("largeIcon", "");
        n.fireAt = static_cast<std::time_t>(e["fireAt"].get<long long>());
        n.number = e.value("number", 0);
        s.schedule.push_back(std::move(n));
    }
}

// One Notify call on the session bus; false when there is no bus or nobody serves notifications there.
bool ShowOnDesktop(const Notifications::Scheduled& n, unsigned& id) {
    DBusError err;
    dbus_error_init(&err);
    // A private connection may be closed at the end; libdbus forbids closing the shared one.
    DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &err);
    if (!bus) {
        dbus_error_free(&err);
        return false;
    }
    // libdbus otherwise ends the whole process when the session bus goes away.
    dbus_connection_set_exit_on_disconnect(bus, false);
    DBusMessage* msg = dbus_message_new_method_call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                    "org.freedesktop.Notifications", "Notify");
    const char* app = "Quorvane";
    dbus_uint32_t replaces = 0;
    const char* icon = "quorvane";
    const char* summary = n.title.c_str();
    const char* body = n.text.c_str();
    dbus_int32_t timeout = -1;
    DBusMessageIter it, arr;
    dbus_message_iter_init_append(msg, &it);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &app);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &replaces);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &icon);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &summary);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &body);
    // The actions and hints arrays are empty but must still be sent, since Notify takes its
    // arguments by position (susssasa{sv}i).
    dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "s", &arr);
    dbus_message_iter_close_container(&it, &arr);
    dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &arr);
    dbus_message_iter_close_container(&it, &arr);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &timeout);
    // Blocks the caller, and so the frame, for up to one second; an error reply also comes back as
    // null.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, msg, 1000, &err);
    bool ok = reply != nullptr;
    if (reply) {
        dbus_uint32_t got = 0;
        if (dbus_message_get_args(reply, &err, DBUS_TYPE_UINT32, &got, DBUS_TYPE_INVALID)) id = got;
        dbus_message_unref(reply);
    }
    dbus_error_free(&err);
    dbus_message_unref(msg);
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return ok;
}

}  // namespace

void Notifications::SetFolder(const std::filesystem::path& folder) {
    S().folder = folder;
    Load();
}

void Notifications::RegisterChannel(const std::string& id, const std::string& name, const std::string& description,
                                    Importance) {
    S().channels[id] = name + " / " + description;
}

bool Notifications::HasChannel(const std::string& id) { return S().channels.count(id) > 0; }

void Notifications::Send(const std::string& channel, const std::string& title, const std::string& text,
                         const std::string& smallIcon, const std::string& largeIcon, long long seconds, int number) {
    // The due time is absolute: at clock 1000 with 90 seconds, fireAt is 1090. Zero or negative
    // seconds make it due at the next look.
    Scheduled n{channel, title, text, smallIcon, largeIcon, std::chrono::system_clock::to_time_t(DateTime::Now()) + static_cast<std::time_t>(seconds), number};
    S().schedule.push_back(n);
    Save();
    EventLog::Emit("notification", {{"action", "scheduled"}, {"channel", channel}, {"title", title}, {"text", text},
                                    {"fireIn", seconds}, {"fireAt", LocalText(n.fireAt)}, {"number", number}});
}

void Notifications::CancelAllScheduled() {
    if (S().schedule.empty()) return;
    EventLog::Emit("notification", {{"action", "cancelled"}, {"count", S().schedule.size()}});
    S().schedule.clear();
    Save();
}

void Notifications::CancelAllDisplayed() { S().shownIds.clear(); }

const std::vector<Notifications::Scheduled>& Notifications::Schedule() { return S().schedule; }

void Notifications::Tick() {
    State& s = S();
    // The wall clock moves in seconds; looking once a second is plenty.
    if (++s.lastCheck < 60) return;
    s.lastCheck = 0;
    const std::time_t now = std::chrono::system_clock::to_time_t(DateTime::Now());
    std::vector<Scheduled> due, left;
    // Due includes the exact second: at 1090, fireAt 1090 goes and 1091 stays. Reminders that came
    // due while the program was closed go out here too.
    for (auto& n : s.schedule) (n.fireAt <= now ? due : left).push_back(n);
    if (due.empty()) return;
    // Taken out and saved before showing, so that a crash during the blocking desktop calls does
    // not bring them back on the next launch.
    s.schedule = std::move(left);
    Save();
    for (const auto& n : due) {
        unsigned id = 0;
        bool shown = ShowOnDesktop(n, id);
        if (shown) s.shownIds.push_back(id);
        else Log("notification (no desktop notification service): " + n.title + ": " + n.text);
        EventLog::Emit("notification", {{"action", "shown"}, {"title", n.title}, {"text", n.text}, {"desktop", shown}});
    }
}

void Notifications::Install() {
    State& s = S();
    // A second hook would run Tick twice a frame and halve the time between looks.
    if (s.hooked) return;
    s.hooked = true;
    Engine::Hooks().beginFrame.push_back([] { Notifications::Tick(); });
}

void Notifications::Reset() {
    State& s = S();
    // The frame hook stays registered in Engine, so this flag must survive; otherwise the next
    // Install would add a second hook.
    bool hooked = s.hooked;
    s = State{};
    s.hooked = hooked;
}

}  // namespace engine
