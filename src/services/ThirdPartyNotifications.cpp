// The facade's daily reminder: choosing the text, planning the time of day, scheduling on going to the background.
#include "services/ThirdPartySDK.h"
#include "platform/content/Resources.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include <chrono>
#include "platform/core/Log.h"
#include "platform/services/Attribution.h"
#include "platform/services/Notifications.h"
#include "services/ServiceSettings.h"
#include "state/Localization.h"
#include "state/DataConfig.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

const std::string kPrefix(31, '-');
using engine::Notifications;

const char* const kMessageSets[4][3] = {
    {"You need more spinning!", "Next opponent awaits. Draw the strongest spinner!", "Time to flip off your opponent!"},
    {"Tournament is being held! Can you survive?", "Wanna spin today?", "Wanna draw something today?"},
    {"Draw a strongest spinenr!", "Flip off your opponent!", "Win through the tournament and become the best!"},
    {"Next opponent is waiting.", "Chance to learn a new skill.", "Here comes a new opponent."},
};

// The game's effective language as the notification texts name it.
std::string EffectiveLanguage() {
    switch (Localization::Effective()) {
        case Language::Japanese: return "Japanese";
        case Language::ChineseSimplified: return "ChineseSimplified";
        case Language::ChineseTraditional: return "ChineseTraditional";
        default: return "English";
    }
}

// The entries of a language in list order, falling back to the default language's; the one at index,
// else the first. The shipped asset always has English entries; without any the built-in set 0 serves.
std::string LocalizedMessage(const std::string& language, int index) {
    auto text = engine::Resources::TryLoadText("Data/Notifications/LocalizeNotification");
    auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!j.is_object() || !j.contains("data") || !j["data"].is_array()) return kMessageSets[0][index];
    auto pick = [&](const std::string& lang) {
        std::vector<std::string> found;
        for (const auto& e : j["data"])
            if (e.is_object() && e.value("language", "English") == lang && e.value("message", "") != "")
                found.push_back(e.value("message", ""));
        return found;
    };
    std::vector<std::string> list = pick(language);
    if (list.empty()) list = pick(j.value("defaultLanguage", "English"));
    if (list.empty()) return kMessageSets[0][index];
    return index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : list.front();
}

int PartOr0(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

}  // namespace

std::string ThirdPartySDK::GetNotificationString() {
    Notifications::RegisterChannel("Quorvane", "Quorvane Channel", "Generic notifications", Notifications::Importance::High);
    int s = Quorvane::DataConfig::Get_Quorvane_PushNotification_MessageId();
    int set = s < 0 ? 0 : std::min(s, 3);
    int i = ServiceDraw(0, 3);
    if (set > 0) return kMessageSets[set][i];
    return LocalizedMessage(EffectiveLanguage(), i);
}

void ThirdPartySDK::AddNotificationCalendar() {
    std::string text = GetNotificationString();
    std::string time = Quorvane::DataConfig::Get_Quorvane_PushNotification_Time();
    auto colon = time.find(':');
    int hour = std::clamp(PartOr0(time.substr(0, colon)), 0, 23);
    int minute = colon == std::string::npos ? 0 : std::clamp(PartOr0(time.substr(colon + 1)), 0, 59);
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
        engine::Attribution::Connect(ServiceSettings::attributionApiKey);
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
