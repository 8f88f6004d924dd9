// The upgrade shop's price sets ("Data/UpgradeData") and its rules: buy, grant, refund; no UI here.
#pragma once
#include <string>
#include <vector>

enum class UpgradeType { SPEED = 1, POWER = 2, INK = 3 };

struct UpgradeData {
    std::string upgradePriceId = "0";
    std::vector<int> speedPrices, powerPrices, inkPrices;  // index = the level bought so far
};

class UpgradePrices {
public:
    std::vector<UpgradeData> data;

    // The authored sets; a missing or damaged asset gives no set (every upgrade then reads as MAX)
    // with an error line.
    static UpgradePrices Load();
    static UpgradePrices Parse(const std::string& json);

    // The set named by "UpgradePriceId"; an id no set has falls back to the first set and is
    // stored as the local value. No set: every list is empty.
    std::vector<int> GetTypePrices(UpgradeType type) const;
};

namespace UpgradeShop {

// The stored level of a type.
int GetUpgradeLevel(UpgradeType type);
// The price of the next level; none (-1) at the maximum (the level has reached the list's length).
int NextPrice(const std::vector<int>& prices, int level);

enum class BuyResult { Bought, NotEnoughCoins, AtMax };
// One press of a paid button: coins and level change in one store transaction. Every press counts
// for the daily missions, also a refused one.
BuyResult Buy(UpgradeType type, const UpgradePrices& prices);
// One level for free (an advert's reward); false at the maximum, where nothing is granted.
bool Grant(UpgradeType type, const UpgradePrices& prices);

// Coins the levels bought so far have cost (levels beyond the list cost nothing).
int Spent(const std::vector<int>& prices, int level);
// The share of all spent coins a reset pays back: backRatePercent x total / 100, whole coins.
int Refund(const UpgradePrices& prices, int backRatePercent);
// Levels back to 0 and the refund credited, together.
void ResetAll(int refund);

const char* Name(UpgradeType type);  // "Speed", "Power", "Ink"

}  // namespace UpgradeShop
