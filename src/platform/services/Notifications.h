// The device's local-notification service on the desktop: channels, a schedule kept in the data folder, desktop pop-ups.
#pragma once
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Notifications {
public:
    enum class Importance { Default, High };
    struct Scheduled {
        std::string channel, title, text, smallIcon, largeIcon;
        std::time_t fireAt = 0;  // seconds since the epoch
        int number = 0;
    };

    // Where the schedule is kept (notifications.json); empty keeps it in memory. Loads what is there.
    static void SetFolder(const std::filesystem::path& folder);
    static void RegisterChannel(const std::string& id, const std::string& name, const std::string& description,
                                Importance importance);
    static bool HasChannel(const std::string& id);
    // Schedules one notification seconds from now (DateTime::Now) and records a "notification" event.
    static void Send(const std::string& channel, const std::string& title, const std::string& text,
                     const std::string& smallIcon, const std::string& largeIcon, long long seconds, int number);
    static void CancelAllScheduled();
    static void CancelAllDisplayed();
    static const std::vector<Scheduled>& Schedule();

    // Shows what is due: on the session bus's notification service when there is one, else a log line.
    static void Tick();
    static void Install();
    static void Reset();
};

}  // namespace engine
