// The install-attribution session kept in the store ("TenjinSessionCount", "TenjinSessionExpireDatetime"),
// and the template's attribution controller that keeps the same two values.
#pragma once
#include <chrono>
#include <optional>
#include <string>

namespace AttributionSession {

using Clock = std::chrono::system_clock;

// The stored expiry; when none is stored, now + 1 day is stored and returned. A stored text that does
// not parse reads as none (the callers decide what that means).
std::optional<Clock::time_point> Expiry();
// The stored counter, 1 when none.
int Count();
// Stored only while below the limit: the counter stops at limit - 1.
void SetCount(int value, int limit);

}  // namespace AttributionSession

namespace ThirdParty {

// The template's attribution controller: connects with the deployment's key and keeps the session values
// with its own limit. Its manager switch is off in this deployment (the facade connects), see ThirdPartyManager.
class TenjinController {
public:
    static constexpr int kCountLimit = 64;

    void Connect();
    // None for an expiry text that does not parse (the template's read fails there).
    std::optional<AttributionSession::Clock::time_point> TenjinSessionExpireDatetime() const { return AttributionSession::Expiry(); }
    int TenjinSessionCount() const { return AttributionSession::Count(); }
    void TenjinSessionCount(int value) { AttributionSession::SetCount(value, kCountLimit); }
};

}  // namespace ThirdParty
