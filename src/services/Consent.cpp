// Consent answers in the key-value store under the keys the progress store lists.
#include "services/Consent.h"
#include "platform/store/KeyValueStore.h"
#include "services/ServiceSettings.h"
#include "state/DataConfig.h"

namespace {
using Store = engine::KeyValueStore;
// Answers are stored under these names; changing one would make earlier answers read as not given.
const char* kAnalytics = "GDPR/AnalyticsSupport";
const char* kAdvertising = "GDPR/Advertising";
const char* kState = "GDPR/gdpr_check_state";
}  // namespace

// Any setting other than "yes" or "no" leaves the decision to the configuration.
bool Consent::Required() {
    if (ServiceSettings::consentRegion == "yes") return true;
    if (ServiceSettings::consentRegion == "no") return false;
    return Quorvane::DataConfig::Get_is_gdpr_countries();
}

int Consent::State() { return Store::GetInt(kState, 0); }
void Consent::SetState(int state) {
    Store::SetInt(kState, state);
    // Raised after the write, so listeners that ask the Allows methods get the new answer; setting
    // the same state again raises it too.
    Changed()();
}
bool Consent::AnalyticsAnswer() { return Store::GetInt(kAnalytics, 0) != 0; }
bool Consent::AdvertisingAnswer() { return Store::GetInt(kAdvertising, 0) != 0; }
void Consent::SetAnalyticsAnswer(bool on) {
    Store::SetInt(kAnalytics, on ? 1 : 0);
    Changed()();
}
void Consent::SetAdvertisingAnswer(bool on) {
    Store::SetInt(kAdvertising, on ? 1 : 0);
    Changed()();
}

// In a consent region, an answer that is on while the state is still Shown allows nothing.
bool Consent::AllowsAnalytics() { return !Required() || (State() == Agreed && AnalyticsAnswer()); }
bool Consent::AllowsAdverts() { return !Required() || State() == Agreed; }
bool Consent::AllowsPersonalisedAdverts() { return !Required() || (State() == Agreed && AdvertisingAnswer()); }

// Created on first use, so subscribing does not depend on static initialisation order.
engine::Event<>& Consent::Changed() {
    static engine::Event<> e;
    return e;
}
