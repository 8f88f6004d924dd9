// Result-screen arithmetic kept apart from the panels so every rule can be checked without a scene.
#include "progression/ResultRules.h"
#include "platform/core/Random.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace results {

// Works out advert gate, roulette, coin and counter values from the arguments alone; only
// RollChestCoins adds chance. A coin flight calls PlanCoinFlight once, then CounterAfterCoin with
// that plan for each arrival. The advert gate compares leagues first and battles only within the
// same league: with adStart {2, 3}, level 1 passes from battle 3 and level 2 at any battle.
bool ReachedAdStartStage(const std::array<int, 2>& adStart, int currentLevel, int battleNumber) {
    int league = currentLevel + 1;
    return adStart[0] < league || (adStart[0] == league && battleNumber >= adStart[1]);
}

bool RouletteRuns(int start, int end) { return end > 1 && end < start; }

// From 5 with end 3 the calls give 4, 3, then 0. RouletteRuns demands an end above 1, so 0 can
// never be a real multiplier.
int NextMultiple(int current, int end, bool stopped) {
    int next = current - 1;
    if (stopped || next < end) return 0;
    return next;
}

MultiplierLayout LayoutMultiple(int value) {
    MultiplierLayout l;
    // The second modulo keeps negative input in range: 105 gives 5 and -7 gives 93.
    int v = ((value % 100) + 100) % 100;
    if (v < 10) {
        l.firstDigit = v;
        l.secondDigit = -1;
        l.first = {190.5f, 7.3f};
        l.multiply = {98.0f, 6.5f};
        l.coin = {-8.0f, 5.0f};
    } else {
        l.firstDigit = v / 10;
        l.secondDigit = v % 10;
        l.first = {140.0f, 7.3f};
        l.second = {215.0f, 7.3f};
        l.multiply = {70.0f, 6.5f};
        l.coin = {-26.0f, 5.0f};
    }
    return l;
}

CoinFlightPlan PlanCoinFlight(int currentCoin, int currentUICoin, int movingSpeedParam) {
    CoinFlightPlan p;
    p.deltaCoin = std::max(0, currentCoin - currentUICoin);
    // At least five coins fly, so the division below never meets zero. For 128 coins, 12 icons
    // carry 10 each, and the last one brings the remaining 18 by landing on the balance.
    p.numCoin = std::clamp(p.deltaCoin / 10, 5, 25);
    p.perCoin = p.deltaCoin / p.numCoin;
    float speed = static_cast<float>(std::clamp(movingSpeedParam, 20, 1000));
    p.flightSeconds = 100.0f / speed;
    p.maxGap = p.flightSeconds / 10.0f;
    return p;
}

int CounterAfterCoin(int counter, const CoinFlightPlan& plan, bool last, int balance) {
    if (last) return balance;
    return std::min(balance, AddCoins(counter, plan.perCoin));
}

int RollChestCoins(const std::array<int, 2>& range) {
    int lo = std::min(range[0], range[1]), hi = std::max(range[0], range[1]);
    int coins = engine::Random::Range(lo, hi + 1);
    // Integer division drops the units: 57 becomes 50.
    return coins / 10 * 10;
}

int AddCoins(int balance, long long amount) {
    long long v = static_cast<long long>(std::max(0, balance)) + amount;
    return static_cast<int>(std::clamp<long long>(v, 0, INT_MAX));
}

int MultiplyCoins(int coins, int multiple) {
    long long v = static_cast<long long>(coins) * multiple;
    return static_cast<int>(std::clamp<long long>(v, 0, INT_MAX));
}

std::string FormatCoin(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", value);
    return buf;
}

int CounterStep(int shown, int target, float speed, float dt) {
    if (shown == target) return shown;
    // Capped at 1, so a long frame lands on the target.
    double t = std::clamp(static_cast<double>(speed) * dt, 0.0, 1.0);
    double v = shown + (static_cast<double>(target) - shown) * t;
    // Rounded away from where it was, so the counter always moves and never overshoots.
    long long next = target > shown ? static_cast<long long>(std::ceil(v)) : static_cast<long long>(std::floor(v));
    return static_cast<int>(std::clamp<long long>(next, std::min(shown, target), std::max(shown, target)));
}

}  // namespace results
