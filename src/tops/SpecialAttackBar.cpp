// The special attack's stored bar and its gain rule.
#include "tops/SpecialAttackBar.h"
#include "platform/store/KeyValueStore.h"
#include "state/DataConfig.h"
#include <algorithm>
#include <cmath>

namespace special_attack {

namespace {
// n gains of 1/n add up to a hair under 1 in floats for many n (12, 40, 50 ...): such a bar would never
// be full. A step is never this small (it would take ten thousand hits), so this close is full.
constexpr float kFullTolerance = 1e-4f;
}  // namespace

float Gained(float fill, float gain) {
    if (!std::isfinite(fill)) fill = 0.0f;
    if (!std::isfinite(gain)) gain = 0.0f;
    const float v = std::clamp(fill + gain, 0.0f, 1.0f);
    return v >= 1.0f - kFullTolerance ? 1.0f : v;
}

float Fill() { return Gained(engine::KeyValueStore::GetFloat(kFillKey, 0.0f), 0.0f); }

bool SetFill(float fill) {
    // Every hit on a bot moves the gauge: stored at once, without stalling the fight for the disk.
    engine::KeyValueStore::Unhurried unhurried;
    return engine::KeyValueStore::SetFloat(kFillKey, Gained(fill, 0.0f)) && engine::KeyValueStore::Save();
}

bool Enabled(bool challengeStage) {
    using Quorvane::DataConfig;
    if (!DataConfig::Get_Quorvane_Enable_SpecialAttack()) return false;
    return !challengeStage || DataConfig::Get_EnableChallengeStageSpecialAttack();
}

}  // namespace special_attack
