// The skin catalogue: the store's tabs, their pages of nine skins, and the one-time move of old ownership records.
#pragma once
#include "common/SkinSelection.h"
#include "platform/core/GameObject.h"
#include <optional>
#include <string>
#include <vector>

// A page's type is the type of its items, so both share one set of members.
enum class ItemType { none = 0, normal = 1, gorgeous = 2, secret = 3, mission = 4, challenger = 5 };
using PageType = ItemType;

const char* ItemTypeName(ItemType type);

struct ItemInfo {
    std::string ID;    // unique; also names the skin's top template "Prefabs/Tops/<ID>"
    std::string Name;  // the value of the ownership record
    std::string sprite;  // the slot icon's resource path, "Sprite_Items/<tab>/<ID>"
    ItemType itemType = ItemType::none;

    ItemInfo() = default;
    ItemInfo(std::string id, std::string name, ItemType type) : ID(std::move(id)), Name(std::move(name)), itemType(type) {}
    void SetSprite(const std::string& category) { sprite = "Sprite_Items/" + category + "/" + ID; }
    bool operator==(const ItemInfo& o) const { return ID == o.ID; }
};

using ItemPage = std::vector<ItemInfo>;
using ItemPages = std::vector<ItemPage>;

// A surviving object made at start-up: it moves old ownership records once and serves the equipped
// skin to the tops and the battle. The catalogue itself is static so grants work without the panel.
class ItemManager : public engine::Component, public SkinSelection {
public:
    static ItemManager* Ensure();

    void Awake() override;
    void OnDestroy() override;
    std::string SelectedTopId() const override;

    // Every first-tab page, switched off or not, in catalogue order.
    static const ItemPages& AllFirstTab();
    static const std::vector<PageType>& AllPageTypesTab_1();
    // The first tab as the player may see it now: the gorgeous page only with "Quorvane_Enable_GorgeousTop",
    // the mission page only with "EnableDailyMission"; empty before the services facade exists.
    static ItemPages FirstTab();
    static std::vector<PageType> PageTypeTab_1();
    static const ItemPages& SecondTab();
    static const std::vector<PageType>& PageTypeTab_2();

    static int ItemDataVersion();
    static void ItemDataVersion(int value);

    // "SecondTab" gives the second tab, "Whirligig" the visible first tab, anything else nothing.
    static std::optional<ItemPages> GetItemsByStorePage(const std::string& keyStore);
    static std::optional<ItemInfo> GetFirstItemByStorePage(const std::string& keyStore);
    // The second tab first, then the visible first tab; the first match.
    static std::optional<ItemInfo> GetItemByItemID(const std::string& id);
    static std::optional<ItemInfo> GetItemByItemName(const std::string& name);
    static std::optional<ItemPage> GetItemsByItemCategory(const ItemInfo& item);

    // Records of the older format keyed items by their index in the tab's flattened visible pages;
    // rewrites them as id -> name once ("ItemDataVersion" 1). Needs the visible catalogue: without
    // the facade it waits, since an empty catalogue would drop every old key.
    static void MigrateOlderFormat();
};
