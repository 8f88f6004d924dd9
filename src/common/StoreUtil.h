// Ownership of store items without the panel: the per-tab records, grants and the draws of rewards.
#pragma once
#include "common/ItemManager.h"
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// One tab's ownership record: item ID -> item name, stored as a JSON object text under the tab's key.
using OwnedItems = std::map<std::string, std::string>;

class StoreUtil {
public:
    StoreUtil() = delete;

    // Grants and equips the item in one store transaction. An item already owned changes nothing
    // (a warning line); false then.
    static bool AddNewSlot(const ItemInfo& itemInfo, const std::string& keyStore);
    // Takes price coins and grants the item in one transaction, so a kill loses neither or both.
    // False, with nothing changed, when the coins do not reach or the item is owned already.
    static bool BuySlot(const ItemInfo& itemInfo, const std::string& keyStore, int price);
    // Every item of the type on the tab's pages ("Whirligig": the visible first tab; else the second tab).
    static std::vector<ItemInfo> GetListItemInfo(const std::string& keyStore, ItemType itemType);
    // True without a record; else true while an item of the type is not owned yet.
    static bool CheckItemsCanUnlockExists(const std::string& keyStore, ItemType itemType);
    // A uniformly drawn item of the type the tab does not own yet; none when all are owned.
    static std::optional<ItemInfo> GetRandomItemByItemType(const std::string& keyStore, ItemType itemType);
    // The first item of the tab, granted and equipped when the tab has no record yet (the free first skin).
    static void GrantFirstItemIfNone(const std::string& keyStore);

    // The record, or none when the text is absent or empty. A text that is not a JSON object of
    // texts reads as none with an error line; it is kept aside under key + "/Unreadable" before
    // anything overwrites it, so a damaged record is never lost.
    static std::optional<OwnedItems> getJsonData(const std::string& key);
    static void setJsonData(const std::string& key, const std::optional<OwnedItems>& data);
    static bool Owns(const std::string& keyStore, const std::string& id);

    // For the automation's dump: each tab's owned ids and equipped item, and the visible first-tab pages.
    static nlohmann::json DumpJson();
};
