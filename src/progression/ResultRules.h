// The arithmetic of the result screens: advert gate, roulette, multiplier layout, coin flights, chests, coins.
#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <string>

namespace results {

// Interstitials start from league position adStart (league, battle; 1-based). battleNumber is the
// 1-based number of the battle just played as the panel sees it.
bool ReachedAdStartStage(const std::array<int, 2>& adStart, int currentLevel, int battleNumber);

// The multiplier the roulette shows after current, or 0 when it stops there.
int NextMultiple(int current, int end, bool stopped);
// The roulette runs only for a sensible range; otherwise the offer stays at the default multiple.
bool RouletteRuns(int start, int end);
constexpr int kDefaultMultiple = 3;

// Where the parts of the multiplier display go for a value (taken modulo 100).
struct MultiplierLayout {
    int firstDigit = 0;
    int secondDigit = -1;  // -1: hidden
    glm::vec2 first{0.0f}, second{0.0f}, multiply{0.0f}, coin{0.0f};
};
MultiplierLayout LayoutMultiple(int value);

// How many coin icons fly, how many coins each is worth and how long a flight takes.
struct CoinFlightPlan {
    int deltaCoin = 0;
    int numCoin = 5;
    int perCoin = 0;
    float flightSeconds = 1.0f;  // each coin's trip
    float maxGap = 0.1f;         // longest random pause before the next coin
};
CoinFlightPlan PlanCoinFlight(int currentCoin, int currentUICoin, int movingSpeedParam);
// The counter after one more coin arrived (the last one lands exactly on the balance).
int CounterAfterCoin(int counter, const CoinFlightPlan& plan, bool last, int balance);

// A chest's coins: uniform in [min, max] (both inclusive), rounded down to a multiple of 10.
int RollChestCoins(const std::array<int, 2>& range);

// The balance after adding amount (negative takes away): never below 0, never past the 32-bit store value.
int AddCoins(int balance, long long amount);
// Coins times a multiplier without overflowing.
int MultiplyCoins(int coins, int multiple);

// The counter's text: at least two digits (5 shows as 05).
std::string FormatCoin(int value);
// One frame of the counter moving towards its target.
int CounterStep(int shown, int target, float speed, float dt);

}  // namespace results
