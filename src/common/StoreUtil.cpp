// Ownership records of the store tabs and the grants made by rewards and purchases.
#include "common/StoreUtil.h"
#include "common/Store.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/KeyValueStore.h"
#include "state/Data.h"
#include <nlohmann/json.hpp>

using engine::KeyValueStore;

namespace {

// Keeps each tab's ownership as one JSON text in the key-value store, which getJsonData reads
// through this parser. Grants and purchases meet in AddNewSlot, which adds the item to the record,
// writes it with setJsonData and equips it through Store. Reward draws subtract the record from
// the tab's items. AddNewSlot and the draw methods call ItemManager::MigrateOlderFormat before
// they read the record.
std::optional<OwnedItems> Parse(const std::string& text) {
    try {
        nlohmann::json j = nlohmann::json::parse(text);
        if (!j.is_object()) return std::nullopt;
        OwnedItems out;
        // A value that is not a string is kept as its JSON text, so an entry Top1 with the number
        // 5 gets the name "5" and still counts as owned.
        for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
        return out;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// Works on copies of the tab's items, so erasing leaves the catalogue alone. Without a readable
// record nothing is erased and every item of the type counts as not owned.
std::vector<ItemInfo> NotOwned(const std::string& keyStore, ItemType itemType) {
    std::vector<ItemInfo> items = StoreUtil::GetListItemInfo(keyStore, itemType);
    if (auto owned = StoreUtil::getJsonData(keyStore))
        std::erase_if(items, [&](const ItemInfo& i) { return owned->count(i.ID) > 0; });
    return items;
}

}  // namespace

std::optional<OwnedItems> StoreUtil::getJsonData(const std::string& key) {
    const std::string text = KeyValueStore::GetString(key, "");
    if (text.empty()) return std::nullopt;
    auto parsed = Parse(text);
    if (!parsed) {
        // Readers ask every frame: one error a damaged text.
        static std::string lastSaid;
        if (lastSaid != key + text) engine::LogError("store: the record '" + key + "' does not parse; read as nothing owned");
        lastSaid = key + text;
    }
    return parsed;
}

void StoreUtil::setJsonData(const std::string& key, const std::optional<OwnedItems>& data) {
    KeyValueStore::Transaction together;
    const std::string old = KeyValueStore::GetString(key, "");
    // The old text has to be copied before the delete or overwrite below, or a damaged record
    // would be gone.
    if (!old.empty() && !Parse(old)) KeyValueStore::SetString(key + "/Unreadable", old);
    if (!data) {
        KeyValueStore::DeleteKey(key);
        return;
    }
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [id, name] : *data) j[id] = name;
    KeyValueStore::SetString(key, j.dump());
}

bool StoreUtil::Owns(const std::string& keyStore, const std::string& id) {
    auto owned = getJsonData(keyStore);
    return owned && owned->count(id) > 0;
}

bool StoreUtil::AddNewSlot(const ItemInfo& itemInfo, const std::string& keyStore) {
    ItemManager::MigrateOlderFormat();
    // An absent or unreadable record starts as an empty map, so the new item becomes its only
    // entry.
    OwnedItems owned = getJsonData(keyStore).value_or(OwnedItems{});
    if (owned.count(itemInfo.ID)) {
        engine::Log("Key: " + itemInfo.ID + " value: " + itemInfo.Name + " has exist.");
        return false;
    }
    KeyValueStore::Transaction together;
    owned[itemInfo.ID] = itemInfo.Name;
    setJsonData(keyStore, owned);
    Store::setSelectedItem(keyStore, itemInfo.ID);
    engine::EventLog::Emit("store_grant", {{"tab", keyStore}, {"item", itemInfo.ID}, {"type", ItemTypeName(itemInfo.itemType)}});
    return true;
}

bool StoreUtil::BuySlot(const ItemInfo& itemInfo, const std::string& keyStore, int price) {
    // A negative price would add coins, so it is refused. A price equal to the balance passes: 100
    // coins and a price of 100 leave 0.
    if (price < 0 || Data::CurrentCoin() < price || Owns(keyStore, itemInfo.ID)) return false;
    KeyValueStore::Transaction together;
    Data::CurrentCoin(Data::CurrentCoin() - price);
    return AddNewSlot(itemInfo, keyStore);
}

std::vector<ItemInfo> StoreUtil::GetListItemInfo(const std::string& keyStore, ItemType itemType) {
    const ItemPages pages = keyStore == Store::NameOfFirstTab ? ItemManager::FirstTab() : ItemManager::SecondTab();
    std::vector<ItemInfo> out;
    for (const ItemPage& page : pages)
        for (const ItemInfo& item : page)
            if (item.itemType == itemType) out.push_back(item);
    return out;
}

bool StoreUtil::CheckItemsCanUnlockExists(const std::string& keyStore, ItemType itemType) {
    ItemManager::MigrateOlderFormat();
    if (!getJsonData(keyStore)) return true;
    return !NotOwned(keyStore, itemType).empty();
}

std::optional<ItemInfo> StoreUtil::GetRandomItemByItemType(const std::string& keyStore, ItemType itemType) {
    ItemManager::MigrateOlderFormat();
    std::vector<ItemInfo> left = NotOwned(keyStore, itemType);
    // The draw below needs at least one index to choose from, so an empty list has to return
    // first.
    if (left.empty()) return std::nullopt;
    return left[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(left.size())))];
}

void StoreUtil::GrantFirstItemIfNone(const std::string& keyStore) {
    ItemManager::MigrateOlderFormat();
    auto owned = getJsonData(keyStore);
    // An empty record counts as none, and so does an unreadable one; both receive the first item.
    if (owned && !owned->empty()) return;
    auto first = ItemManager::GetFirstItemByStorePage(keyStore);
    if (!first) return;
    KeyValueStore::Transaction together;
    ItemManager::ItemDataVersion(1);
    AddNewSlot(*first, keyStore);
}

nlohmann::json StoreUtil::DumpJson() {
    nlohmann::json tabs = nlohmann::json::object();
    for (const std::string& tab : {Store::NameOfFirstTab, Store::NameOfSecondTab}) {
        nlohmann::json owned = nlohmann::json::array();
        if (auto record = getJsonData(tab))
            for (const auto& kv : *record) owned.push_back(kv.first);
        // The equipped id comes through getSelectedItem, so the dump shows the item in effect
        // after the fallbacks, not the raw stored value.
        tabs[tab] = {{"owned", owned}, {"equipped", Store::getSelectedItem(tab)}};
    }
    nlohmann::json pages = nlohmann::json::array();
    for (PageType t : ItemManager::PageTypeTab_1()) pages.push_back(ItemTypeName(t));
    return {{"tabs", tabs}, {"pages", pages}, {"ItemDataVersion", ItemManager::ItemDataVersion()}};
}
