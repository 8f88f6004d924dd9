// The facade's daily reminder: choosing the text, planning the time of day, scheduling on going to the background.
#include "services/ThirdPartySDK.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include <chrono>
#include "platform/core/Log.h"
#include "platform/services/Notifications.h"
#include "services/ReminderTime.h"
#include "services/ServiceSettings.h"
#include "state/Localization.h"
#include "state/DataConfig.h"
#include <algorithm>
#include <cmath>

namespace {

const std::string kPrefix(31, '-');
using engine::Notifications;

// Four message sets of three texts each, in the language tables under "notification.set<set>.<index>":
// the English texts of sets 1 to 3 are the built-in list word for word, set 0 is the game's own; every
// language has them all, so a reminder reads in the player's language (a key a language lacks gives the
// English text, as every table lookup does).
constexpr int kMessageSets = 4;
constexpr int kMessagesPerSet = 3;

std::string MessageText(int set, int index) {
    return Localization::Text("notification.set" + std::to_string(set) + "." + std::to_string(index));
}

}  // namespace

std::string ThirdPartySDK::GetNotificationString() {
    Notifications::RegisterChannel("Quorvane", "Quorvane Channel", "Generic notifications", Notifications::Importance::High);
    int s = Quorvane::DataConfig::Get_Quorvane_PushNotification_MessageId();
    int set = s < 0 ? 0 : std::min(s, kMessageSets - 1);
    return MessageText(set, ServiceDraw(0, kMessagesPerSet));
}

void ThirdPartySDK::AddNotificationCalendar() {
    std::string text = GetNotificationString();
    std::string time = Quorvane::DataConfig::Get_Quorvane_PushNotification_Time();
    const ReminderTime at = ReminderTime::Parse(time);
    const int hour = at.hour, minute = at.minute;
    std::time_t now = std::chrono::system_clock::to_time_t(engine::DateTime::Now());
    std::tm tm{};
    localtime_r(&now, &tm);
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    pushBody = PushBody{"Quorvane", text, 1, std::mktime(&tm)};
    engine::Log(kPrefix + " ===========AddNotificationCalendar: " + text + ", time: " + std::to_string(hour) + ":" +
                std::to_string(minute));
    engine::EventLog::Emit("notification", {{"action", "planned"}, {"text", text}, {"hour", hour}, {"minute", minute}});
}

void ThirdPartySDK::AddNotificationSchedule(int seconds) {
    std::string text = GetNotificationString();
    Notifications::Send("Quorvane", "Quorvane", text, "icon_small", "icon_large", seconds, 1);
    engine::Log(kPrefix + " ===========AddNotificationSchedule: " + text + ", seconds: " + std::to_string(seconds));
}

void ThirdPartySDK::OnFocusChanged(bool hasFocus) {
    if (hasFocus) {
        ConnectAttribution();
        return;
    }
    if (!pushBody) return;
    Notifications::CancelAllScheduled();
    Notifications::CancelAllDisplayed();
    const std::time_t now = std::chrono::system_clock::to_time_t(engine::DateTime::Now());
    // By calendar day, not by 86 400 s, so a change to or from summer time keeps the hour.
    while (pushBody->setDateTime < now) {
        std::tm tm{};
        localtime_r(&pushBody->setDateTime, &tm);
        tm.tm_mday += 1;
        tm.tm_isdst = -1;
        pushBody->setDateTime = std::mktime(&tm);
    }
    engine::Log(kPrefix + " set push notification: " + engine::LocalTimeText(pushBody->setDateTime, "%Y-%m-%d %H:%M:%S"));
    long long seconds = std::llrint(std::difftime(pushBody->setDateTime, now));
    Notifications::RegisterChannel("sand-ch_0", "Quorvane", "reminder", Notifications::Importance::High);
    Notifications::Send("sand-ch_0", pushBody->title, pushBody->message, "icon_small", "icon_large", seconds,
                        pushBody->badgeCount);
}
