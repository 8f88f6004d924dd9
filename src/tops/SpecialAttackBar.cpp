// The special attack's stored bar and its gain rule.
#include "tops/SpecialAttackBar.h"
#include "platform/store/KeyValueStore.h"
#include "state/DataConfig.h"
#include <algorithm>
#include <cmath>

namespace special_attack {

float Gained(float fill, float gain) {
    if (!std::isfinite(fill)) fill = 0.0f;
    if (!std::isfinite(gain)) gain = 0.0f;
    return std::clamp(fill + gain, 0.0f, 1.0f);
}

float Fill() { return Gained(engine::KeyValueStore::GetFloat(kFillKey, 0.0f), 0.0f); }

bool SetFill(float fill) {
    return engine::KeyValueStore::SetFloat(kFillKey, Gained(fill, 0.0f)) && engine::KeyValueStore::Save();
}

bool Enabled(bool challengeStage) {
    using Quorvane::DataConfig;
    if (!DataConfig::Get_Quorvane_Enable_SpecialAttack()) return false;
    return !challengeStage || DataConfig::Get_EnableChallengeStageSpecialAttack();
}

}  // namespace special_attack
