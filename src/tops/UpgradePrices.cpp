// Upgrade price sets and the purchase, grant and refund rules, each a single store transaction.
#include "tops/UpgradePrices.h"
#include "common/ResourcesLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/store/KeyValueStore.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/MissionCounters.h"
#include <cctype>
#include <nlohmann/json.hpp>

using Quorvane::DataConfig;

namespace {

// Turns JSON text into price lists and applies them to the stored upgrade levels and coins.
// Parsing yields the sets, GetTypePrices picks the active one by the stored id, and NextPrice uses
// the current level as an index into its list. Buy and Grant go through both before they raise a
// level. Refund only reads levels and ResetAll clears them, so a refund has to be worked out
// before the reset.
std::vector<int> Ints(const nlohmann::json& j, const char* key) {
    std::vector<int> out;
    if (!j.contains(key) || !j[key].is_array()) return out;
    // Entries that are not numbers are dropped, so later prices move down one level; negatives
    // become 0, which keeps -1 free to mean "no next level". For example [100, "x", -5, 300] gives
    // {100, 0, 300}.
    for (const auto& v : j[key])
        if (v.is_number()) out.push_back(std::max(0, v.get<int>()));
    return out;
}

MissionCounters::Upgrade Counter(UpgradeType type) {
    switch (type) {
        case UpgradeType::POWER: return MissionCounters::Upgrade::Power;
        case UpgradeType::INK: return MissionCounters::Upgrade::Ink;
        case UpgradeType::SPEED: break;
    }
    // SPEED leaves the switch and lands here, as would a value outside the enum.
    return MissionCounters::Upgrade::Speed;
}

void SetLevel(UpgradeType type, int level) {
    switch (type) {
        case UpgradeType::SPEED: Data::UpgradeSpeedLevel(level); break;
        case UpgradeType::POWER: Data::UpgradePowerLevel(level); break;
        case UpgradeType::INK: Data::UpgradeInkLevel(level); break;
    }
}

std::string AnalyticsName(UpgradeType type) {
    std::string name = UpgradeShop::Name(type);
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, and char may be signed.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "upgrade_" + name;
}

}  // namespace

UpgradePrices UpgradePrices::Parse(const std::string& json) {
    UpgradePrices out;
    try {
        nlohmann::json doc = nlohmann::json::parse(json);
        // An object without "data" simply yields no sets. A root that is not an object makes
        // value() throw, which the handler below turns into a log line and an empty result.
        for (const auto& set : doc.value("data", nlohmann::json::array())) {
            if (!set.is_object()) continue;
            UpgradeData d;
            if (set.contains("upgradePriceId") && set["upgradePriceId"].is_string()) d.upgradePriceId = set["upgradePriceId"];
            d.speedPrices = Ints(set, "speedPrices");
            d.powerPrices = Ints(set, "powerPrices");
            d.inkPrices = Ints(set, "inkPrices");
            out.data.push_back(std::move(d));
        }
    } catch (const nlohmann::json::exception& e) {
        engine::LogError(std::string("Data/UpgradeData does not parse: ") + e.what());
    }
    return out;
}

UpgradePrices UpgradePrices::Load() {
    auto text = ResourcesLoader::LoadUpgradeData();
    return text ? Parse(*text) : UpgradePrices{};
}

std::vector<int> UpgradePrices::GetTypePrices(UpgradeType type) const {
    if (data.empty()) return {};
    const std::string id = DataConfig::Get_UpgradePriceId();
    const UpgradeData* active = nullptr;
    // The loop does not stop at a match, so when two sets share an id the later one wins.
    for (const UpgradeData& d : data)
        if (d.upgradePriceId == id) active = &d;
    if (!active) {
        active = &data.front();
        // Storing the fallback id lets the next lookup match this set directly.
        DataConfig::UpgradePriceId(active->upgradePriceId);
    }
    switch (type) {
        case UpgradeType::SPEED: return active->speedPrices;
        case UpgradeType::POWER: return active->powerPrices;
        case UpgradeType::INK: return active->inkPrices;
    }
    return {};
}

namespace UpgradeShop {

int GetUpgradeLevel(UpgradeType type) {
    switch (type) {
        case UpgradeType::SPEED: return Data::UpgradeSpeedLevel();
        case UpgradeType::POWER: return Data::UpgradePowerLevel();
        case UpgradeType::INK: return Data::UpgradeInkLevel();
    }
    return 0;
}

int NextPrice(const std::vector<int>& prices, int level) {
    // A list of three prices sells levels 1 to 3: level 2 costs prices[2], and level 3 is already
    // the maximum. An empty list is at its maximum from level 0.
    if (level < 0 || level >= static_cast<int>(prices.size())) return -1;
    return prices[static_cast<size_t>(level)];
}

BuyResult Buy(UpgradeType type, const UpgradePrices& prices) {
    // Lives until the function returns, so it spans the mission count, the coins and the level, on
    // the early returns too.
    engine::KeyValueStore::Transaction together;
    MissionCounters::CountUpgrade(Counter(type));
    const int level = GetUpgradeLevel(type);
    const int price = NextPrice(prices.GetTypePrices(type), level);
    // Must come before the coin check: a price of -1 would pass it, and the subtraction would then
    // add a coin.
    if (price < 0) return BuyResult::AtMax;
    if (Data::CurrentCoin() < price) return BuyResult::NotEnoughCoins;
    Data::CurrentCoin(Data::CurrentCoin() - price);
    Data::CurrentUICoin = Data::CurrentCoin();
    SetLevel(type, level + 1);
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->AnalyticsSpendVirtualCurrency(AnalyticsName(type), "upgrade", price);
    engine::EventLog::Emit("upgrade_bought", {{"type", Name(type)}, {"level", level + 1}, {"price", price}});
    return BuyResult::Bought;
}

bool Grant(UpgradeType type, const UpgradePrices& prices) {
    const int level = GetUpgradeLevel(type);
    // Tested before anything is written, so a refused grant leaves no mission count, unlike a
    // refused Buy.
    if (NextPrice(prices.GetTypePrices(type), level) < 0) return false;
    engine::KeyValueStore::Transaction together;
    SetLevel(type, level + 1);
    MissionCounters::CountUpgrade(Counter(type));
    engine::EventLog::Emit("upgrade_bought", {{"type", Name(type)}, {"level", level + 1}, {"price", 0}});
    return true;
}

int Spent(const std::vector<int>& prices, int level) {
    int sum = 0;
    // Level n has paid for entries 0 to n-1. With {100, 200, 300}, level 2 gives 300 and level 5
    // stops at 600.
    for (int i = 0; i < level && i < static_cast<int>(prices.size()); ++i) sum += prices[static_cast<size_t>(i)];
    return sum;
}

int Refund(const UpgradePrices& prices, int backRatePercent) {
    long long total = 0;
    for (UpgradeType t : {UpgradeType::SPEED, UpgradeType::POWER, UpgradeType::INK})
        total += Spent(prices.GetTypePrices(t), GetUpgradeLevel(t));
    // Multiplies in 64 bits before dividing, so the fraction is lost only once, at the end: 50
    // percent of 333 is 16650 / 100 = 166.
    return static_cast<int>(static_cast<long long>(backRatePercent) * total / 100);
}

void ResetAll(int refund) {
    engine::KeyValueStore::Transaction together;
    for (UpgradeType t : {UpgradeType::SPEED, UpgradeType::POWER, UpgradeType::INK}) SetLevel(t, 0);
    // A negative refund credits nothing, so a reset cannot take coins away.
    Data::CurrentCoin(Data::CurrentCoin() + std::max(0, refund));
    engine::EventLog::Emit("upgrade_reset", {{"refund", refund}});
}

const char* Name(UpgradeType type) {
    switch (type) {
        case UpgradeType::POWER: return "Power";
        case UpgradeType::INK: return "Ink";
        case UpgradeType::SPEED: break;
    }
    return "Speed";
}

}  // namespace UpgradeShop
