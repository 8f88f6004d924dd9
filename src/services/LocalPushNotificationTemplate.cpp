// The template's notification back-ends over the device notification service.
#include "services/LocalPushNotificationTemplate.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/services/Device.h"
#include "platform/services/Notifications.h"
#include "services/ReminderTime.h"
#include "state/Localization.h"
#include "state/ThirdPartyConfig.h"
#include <cstdio>
#include <random>

std::string LocalPushMessage::Message() const { return Localization::Text(messageKey); }

// The handler ignores the flag it receives, so gaining and losing focus both clear. Both calls are
// virtual, which leaves the effect to the back-end in use.
void LocalPushNotificationBase::Awake() {
    focusListener_ = engine::Device::FocusChanged().Add([this](bool) {
        RemoveAllDeliveredNotifications();
        SetApplicationBadge(0);
    });
}

void LocalPushNotificationBase::OnDestroy() {
    // The handler captures this, so it must not outlive the component. An id of 0 means Awake
    // never subscribed.
    if (focusListener_) engine::Device::FocusChanged().Remove(focusListener_);
}

// Callers must check that messages is not empty, because size() - 1 would wrap around to a huge
// index. The returned reference points into messages and holds only until that vector changes.
const LocalPushMessage& LocalPushNotificationBase::Draw() const {
    // Its own stream from the run's seed: drawing a message must not move the battles' random numbers.
    static std::mt19937_64 rng;
    static std::uint64_t seededWith = ~0ull;
    // The generator is static, so all instances share one sequence. It restarts only when the
    // run's seed changes; reseeding on each call would draw the same message every time.
    if (seededWith != engine::Random::Seed()) {
        seededWith = engine::Random::Seed();
        rng.seed(seededWith ^ 0x70C4A1ull);
    }
    return messages[std::uniform_int_distribution<size_t>(0, messages.size() - 1)(rng)];
}

void LocalPushNotificationBase::AddCalenderTrigger() {
    if (messages.empty()) return;
    const LocalPushMessage& m = Draw();
    const ReminderTime at = ReminderTime::Parse(ThirdParty::ConfigData::GetValue<std::string>(ThirdParty::Config::NotificationTime));
    // Goes to the virtual five-argument overload, so a back-end can replace the trigger itself.
    // "19:05" arrives there as hour 19, minute 5.
    AddCalenderTrigger(m.title, m.Message(), 1, at.hour, at.minute);
}

void LocalPushNotificationBase::AddCalenderTrigger(const std::string& title, const std::string& message, int, int hour, int minute) {
    // Parsed times need six bytes with the terminator; a longer number would be cut, not overrun
    // the buffer.
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", hour, minute);
    engine::Log("push notification: titie = " + title + ", message = " + message + ", time = " + time);
    engine::EventLog::Emit("notification", {{"action", "template_trigger"}, {"text", message}, {"time", time}});
}

void LocalPushNotificationBase::TestNotification() {
    if (messages.empty()) return;
    // Must come before AddSchedule, since the device back-end's clear would also cancel the new
    // message.
    AllClear();
    const LocalPushMessage& m = Draw();
    AddSchedule(m.title, m.Message(), 1, 60, "");
    engine::Log("Set notification: " + std::to_string(60));
}

void LocalPushNotificationAndroid::RegisterChannel(const std::string& channelId, const std::string& title,
                                                    const std::string& description) {
    engine::Notifications::RegisterChannel(channelId, title, description, engine::Notifications::Importance::High);
}

void LocalPushNotificationAndroid::AllClear() {
    engine::Notifications::CancelAllScheduled();
    engine::Notifications::CancelAllDisplayed();
}

void LocalPushNotificationAndroid::AddSchedule(const std::string& title, const std::string& message, int badgeCount,
                                               int elapsedTime, const std::string& channelId) {
    // The service takes the delay before the badge count, the reverse of this method's own
    // parameters.
    engine::Notifications::Send(channelId, title, message, "icon_small", "icon_large", elapsedTime, badgeCount);
}
