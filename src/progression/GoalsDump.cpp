// Gathers what scripts check about the between-battle goals, from the store and the mission record.
#include "progression/GoalsDump.h"
#include "common/Store.h"
#include "common/StoreUtil.h"
#include "state/Data.h"

nlohmann::json GoalsDumpJson() {
    nlohmann::json out = nlohmann::json::object();
    out["mysteryGauge"] = {{"percent", Data::MysteryBonusPercent()},
                           {"levelPlayCount", Data::levelPlayCount()},
                           {"unlocks", Data::countTimeUnlockMysteryItem()}};
    nlohmann::json owned = nlohmann::json::array();
    for (const ItemInfo& item : StoreUtil::GetListItemInfo(Store::NameOfFirstTab, ItemType::challenger))
        if (StoreUtil::Owns(Store::NameOfFirstTab, item.ID)) owned.push_back(item.ID);
    out["challengerItemsOwned"] = owned;
    return out;
}
