// The player's consent answers (stored) and what they allow; the consent screen and the settings panel write them here.
#pragma once
#include "platform/core/EventBus.h"

class Consent {
public:
    // Stored check states: never shown, shown and not finished, agreed.
    enum CheckState { NotShown = 0, Shown = 1, Agreed = 3 };

    // A consent region: the command line's --consent-region when given, else "is_gdpr_countries".
    static bool Required();
    static int State();
    static void SetState(int state);
    static bool AnalyticsAnswer();
    static bool AdvertisingAnswer();
    // The settings panel's entry point: changes one answer later on (stored at once, services follow).
    static void SetAnalyticsAnswer(bool on);
    static void SetAdvertisingAnswer(bool on);

    // Outside consent regions everything is allowed; inside, only after the screen was agreed to,
    // and analytics only while its answer is on.
    static bool AllowsAnalytics();
    static bool AllowsAdverts();
    // Adverts may fit the player (the SDK is told so) outside consent regions, or with the advertising answer on.
    static bool AllowsPersonalisedAdverts();
    // Raised after any stored answer or the state changed.
    static engine::Event<>& Changed();
};
