// The bonus stage's rules as plain functions, so the edge cases read as case tables in the tests.
#include "modes/BonusStageRules.h"
#include <algorithm>
#include <cmath>
#include <numeric>

namespace bonus_rules {

// Turns stage parameters into drawn rewards and timed contacts into hits without touching the
// engine: randomness comes in as a callback and time as an argument. The caller keeps the HitClock
// and the hardness between calls to Contact, so each breakable needs its own pair.
int ObjectCount(int countParam) { return std::max(1, countParam); }
int Hardness(int hardnessParam) { return std::max(1, hardnessParam); }

// With min 5 and max 8 the draw is 0..2, giving 5, 6 or 7. When max is not above min, nothing is
// taken from the generator.
int DrawValue(int min, int max, const std::function<int(int)>& draw) {
    if (max <= min) return min;
    return min + draw(max - min);
}

int Rewards::ClearPay() const {
    return 2 * (std::accumulate(rocks.begin(), rocks.end(), 0) + std::accumulate(coins.begin(), coins.end(), 0));
}

Rewards DrawRewards(const RewardParams& p, const std::function<int(int)>& draw) {
    Rewards r;
    // Rocks are drawn before coins; swapping the loops would change the results for a given seed.
    for (int i = 0; i < ObjectCount(p.rockCount); ++i) r.rocks.push_back(DrawValue(p.minPerRock, p.maxPerRock, draw));
    if (!p.rockVariant)
        for (int i = 0; i < ObjectCount(p.coinCount); ++i) r.coins.push_back(DrawValue(p.minCoinValue, p.maxCoinValue, draw));
    return r;
}

int ValueAt(const std::vector<int>& values, int i) {
    return i >= 0 && i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : 0;
}

int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// For 150 the products are 4.5 and 10.5, which round to the even 4 and 10.
PieceRange Pieces(int explosionPercent) {
    const float e = static_cast<float>(explosionPercent) / 100.0f;
    return {RoundHalfEven(e * 3.0f), RoundHalfEven(e * 7.0f)};
}

float PieceStrength(int explosionPercent) {
    return static_cast<float>(explosionPercent - 100) / 100.0f * 3.0f + 6.0f;
}

HitOutcome Contact(HitClock& clock, int& hardness, float now, bool hasContactPoint, bool vibrationOn) {
    HitOutcome out;
    if (!hasContactPoint || !(now - clock.lastHit > HitClock::kHitInterval)) return out;
    clock.lastHit = now;
    out.counted = true;
    hardness -= 1;
    // Breaking skips the push interval, so the final hit bounces even right after another push.
    if (hardness <= 0) {
        out.broke = true;
        out.push = true;
        out.vibrate = vibrationOn;
        return out;
    }
    // The hit has already been counted here: hits at 0.0, 0.2 and 0.6 s each cost hardness, but
    // only the first and last push.
    if (!(now - clock.lastPush > HitClock::kPushInterval)) return out;
    if (vibrationOn && now - clock.lastVibrate >= HitClock::kVibrateInterval) {
        out.vibrate = true;
        clock.lastVibrate = now;
    }
    clock.lastPush = now;
    out.push = true;
    return out;
}

}  // namespace bonus_rules
