// The template's notification back-ends: a logging base and the device one, driven by the template bootstrap.
#pragma once
#include "platform/core/GameObject.h"
#include <string>
#include <vector>

// One template message: its title and the language-table key of its text.
struct LocalPushMessage {
    std::string title;
    std::string messageKey;
    // The text in the player's language (the tables' fallback rule: a language without it reads English).
    std::string Message() const;
};

class LocalPushNotificationBase : public engine::Component {
public:
    std::vector<LocalPushMessage> messages;
    std::string notificationChannelId;
    std::string notificationChannelTitle;
    std::string notificationChannelDiscription;

    void Awake() override;
    void OnDestroy() override;

    virtual void RegisterChannel(const std::string& channelId, const std::string& title, const std::string& description) {}
    virtual void AllClear() {}
    virtual void RemoveAllDeliveredNotifications() {}
    virtual void SetApplicationBadge(int badge) {}
    virtual void AddSchedule(const std::string& title, const std::string& message, int badgeCount, int elapsedTime,
                             const std::string& channelId) {}
    // A message drawn uniformly, at the template's "NotificationTime".
    void AddCalenderTrigger();
    // Logs the trigger; nothing is scheduled (the facade's planner owns the daily reminder).
    virtual void AddCalenderTrigger(const std::string& title, const std::string& message, int badgeCount, int hour, int minute);
    // Clears, then one message drawn uniformly 60 s from now.
    void TestNotification();

protected:
    const LocalPushMessage& Draw() const;

private:
    int focusListener_ = 0;
};

// The device back-end: channels with high importance, real schedules and cancellations.
class LocalPushNotificationAndroid : public LocalPushNotificationBase {
public:
    void RegisterChannel(const std::string& channelId, const std::string& title, const std::string& description) override;
    void AllClear() override;
    void AddSchedule(const std::string& title, const std::string& message, int badgeCount, int elapsedTime,
                     const std::string& channelId) override;
};
