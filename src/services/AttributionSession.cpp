// Reads and writes of the attribution session's two stored values.
#include "services/AttributionSession.h"
#include "platform/core/DateTime.h"
#include "platform/services/Attribution.h"
#include "platform/store/KeyValueStore.h"
#include "services/ServiceSettings.h"
#include "state/DateTimeText.h"

namespace AttributionSession {
namespace {
// Renaming either key would orphan the values already stored on players' devices.
const char* kCountKey = "TenjinSessionCount";
const char* kExpiryKey = "TenjinSessionExpireDatetime";
}  // namespace

std::optional<Clock::time_point> Expiry() {
    const std::string text = engine::KeyValueStore::GetString(kExpiryKey, "");
    if (text.empty()) {
        // Cut to whole seconds: 10:15:30.7 gives 10:15:30 a day later. The day starts with the
        // first read, as reading stores it.
        const Clock::time_point expiry = std::chrono::floor<std::chrono::seconds>(engine::DateTime::Now() + std::chrono::hours(24));
        engine::KeyValueStore::SetString(kExpiryKey, DateTimeText::Format(expiry));
        return expiry;
    }
    return DateTimeText::Parse(text);
}

int Count() { return engine::KeyValueStore::GetInt(kCountKey, 1); }

void SetCount(int value, int limit) {
    // A value at or over the limit is dropped, not clamped: with 64, a 63 is stored and a 64
    // leaves it there.
    if (value < limit) engine::KeyValueStore::SetInt(kCountKey, value);
}

}  // namespace AttributionSession

namespace ThirdParty {

void TenjinController::Connect() { engine::Attribution::Connect(ServiceSettings::attributionApiKey); }

}  // namespace ThirdParty
