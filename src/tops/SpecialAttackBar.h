// The special attack's stored bar (0..1, kept across battles and restarts), its gain rule and the burst's start signal.
#pragma once

namespace special_attack {

inline constexpr const char* kFillKey = "SpecialAttack/curfillAmount";
inline constexpr float kDefaultBurstSeconds = 3.0f;

// Raised on engine::EventBus when a burst starts (daily missions count these).
struct Started {
    float seconds = kDefaultBurstSeconds;
};

// fill + gain, clamped to 0..1; a fill or gain that is not a number leaves a sane bar.
float Gained(float fill, float gain);
// The stored fill, read through the same clamp (an edited or damaged save cannot overfill the bar).
float Fill();
bool SetFill(float fill);
// The bar is shown and fills: the feature is on, and in a challenge stage also its own switch.
bool Enabled(bool challengeStage);

}  // namespace special_attack
