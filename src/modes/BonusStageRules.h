// The bonus stage's plain rules: how many objects, how hard, what each is worth, when a hit counts, how rocks burst.
#pragma once
#include <functional>
#include <vector>

namespace bonus_rules {

// Rocks, chests and loose coins: a count of 0 or less still places one.
int ObjectCount(int countParam);
// Hits an object takes: 0 or less is 1.
int Hardness(int hardnessParam);

// A uniform whole number min..max excluding max; min when max is not above it.
// draw(n) gives a uniform 0..n-1 (the game's seeded generator; tests pass their own).
int DrawValue(int min, int max, const std::function<int(int)>& draw);

// What the offer draws when it opens: one value per rock (or chest), and per loose coin in the chest variant.
struct Rewards {
    std::vector<int> rocks;
    std::vector<int> coins;
    // What a full clear pays: twice everything drawn.
    int ClearPay() const;
};
struct RewardParams {
    bool rockVariant = false;
    int rockCount = 1, minPerRock = 0, maxPerRock = 0;
    int coinCount = 1, minCoinValue = 0, maxCoinValue = 0;
};
Rewards DrawRewards(const RewardParams& p, const std::function<int(int)>& draw);
// The drawn value for object i; 0 past the list's end (a list drawn for fewer objects).
int ValueAt(const std::vector<int>& values, int i);

// Round to the nearest whole number, halves to the even one.
int RoundHalfEven(float v);
// The pieces a rock breaks into for the explosion percentage E: R(E/100*3)..R(E/100*7) excluding the maximum.
struct PieceRange {
    int min = 0, max = 0;
};
PieceRange Pieces(int explosionPercent);
// The upward strength of each piece's impulse: 6 at E = 100.
float PieceStrength(int explosionPercent);

// When a contact with the player counts as a hit, and when it pushes and buzzes (physics seconds).
struct HitClock {
    static constexpr float kHitInterval = 0.1f;
    static constexpr float kPushInterval = 0.5f;
    static constexpr float kVibrateInterval = 0.25f;
    float lastHit = -1.0e9f, lastPush = -1.0e9f, lastVibrate = -1.0e9f;
};
struct HitOutcome {
    bool counted = false;  // the hardness drops by one
    bool broke = false;    // and reached 0
    bool push = false;     // the player's top is bounced off (unless the object stands on a reused point)
    bool vibrate = false;
};
// One contact at `now`; hardness is reduced in place when it counts. A broken object pushes at once; an
// intact one only every kPushInterval, and vibrates only every kVibrateInterval when vibration is on.
HitOutcome Contact(HitClock& clock, int& hardness, float now, bool hasContactPoint, bool vibrationOn);

}  // namespace bonus_rules
