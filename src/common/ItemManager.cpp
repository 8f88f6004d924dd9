// The skin catalogue's pages, its visible filter, look-ups and the move of old index-keyed records.
#include "common/ItemManager.h"
#include "common/Store.h"
#include "common/StoreUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/store/KeyValueStore.h"
#include "services/ThirdPartySDK.h"
#include "state/DataConfig.h"
#include "state/TextParse.h"
#include <nlohmann/json.hpp>

using engine::KeyValueStore;
using Quorvane::DataConfig;

namespace {

// Builds the skin catalogue in code, filters it by what is switched on, answers look-ups over it
// and converts old ownership records to it. The full first tab is a fixed static list; FirstTab
// copies the visible pages out of it on each call, and the public look-ups search that copy after
// the second tab. Awake binds the surviving instance and then runs the conversion, which needs the
// services facade to be up. Page order matters throughout, because page types and old records are
// matched by position.
ItemPage MakePage(ItemType type, const std::string& idPrefix, bool twoDigits, const std::string& namePrefix) {
    ItemPage page;
    for (int i = 1; i <= 9; ++i) {
        std::string n = std::to_string(i);
        // The padding is a fixed "0", right only while i stays below 10. The gorgeous page gets
        // "Top_D01" to "Top_D09", the normal page "Top1" to "Top9".
        std::string id = idPrefix + (twoDigits ? "0" + n : n);
        page.emplace_back(id, namePrefix.empty() ? id : namePrefix + n, type);
        page.back().SetSprite(Store::NameOfFirstTab);
    }
    return page;
}

bool Visible(PageType type) {
    // Read at each call, so a page can appear or vanish while the game runs.
    if (type == PageType::gorgeous) return DataConfig::Get_Quorvane_Enable_GorgeousTop();
    if (type == PageType::mission) return DataConfig::Get_EnableDailyMission();
    return true;
}

bool FacadeUp() { return engine::Services::Find<ThirdPartySDK>() != nullptr; }

// The member pointer lets one search serve both ID and Name. The match is returned as a copy, so
// callers may pass temporary pages such as the result of FirstTab().
std::optional<ItemInfo> FindIn(const ItemPages& pages, std::string ItemInfo::*field, const std::string& value) {
    for (const ItemPage& page : pages)
        for (const ItemInfo& item : page)
            if (item.*field == value) return item;
    return std::nullopt;
}

// Searches hidden pages too, so an owned skin is still recognised while its page is switched off.
bool InCatalogue(const std::string& id) {
    if (FindIn(ItemManager::SecondTab(), &ItemInfo::ID, id)) return true;
    return FindIn(ItemManager::AllFirstTab(), &ItemInfo::ID, id).has_value();
}

// Rewrites one tab's record from index keys to id keys and carries the equipped skin over. A tab
// without a record is left untouched.
void MigrateTab(const std::string& tab, const ItemPages& pages) {
    std::optional<OwnedItems> old = StoreUtil::getJsonData(tab);
    if (!old) return;
    const int oldSelected = KeyValueStore::GetInt(tab + "SelectedIndex", 0);
    ItemPage flat;
    // Indexes count through the pages passed in, so the visible set decides their meaning: index 9
    // is "Top_D01" when the gorgeous page shows and "Top_Secret1" when it does not.
    for (const ItemPage& p : pages) flat.insert(flat.end(), p.begin(), p.end());
    OwnedItems moved;
    for (const auto& [key, name] : *old) {
        auto index = TextParse::Int(key);
        if (!index) {
            // An id can never be an old index: a grant that came before the move keeps its skin.
            if (InCatalogue(key)) moved[key] = name;
            else engine::Log("store: old record " + tab + " key '" + key + "' is not an index; dropped");
            continue;
        }
        if (*index < 0 || *index >= static_cast<int>(flat.size())) {
            engine::Log("store: old record " + tab + " index " + key + " is beyond the catalogue; dropped");
            continue;
        }
        const ItemInfo& item = flat[static_cast<size_t>(*index)];
        moved[item.ID] = item.Name;
        // The selection moves only when the selected index is also an owned record. With no stored
        // selection the default 0 picks the tab's first item, if owned.
        if (*index == oldSelected) KeyValueStore::SetString(tab + "/Data/SelectedItem", item.ID);
    }
    // Written once after the loop, replacing the tab's record, so dropped keys disappear here.
    StoreUtil::setJsonData(tab, moved);
}

}  // namespace

// A value outside the enum also ends as "none".
const char* ItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::normal: return "normal";
        case ItemType::gorgeous: return "gorgeous";
        case ItemType::secret: return "secret";
        case ItemType::mission: return "mission";
        case ItemType::challenger: return "challenger";
        case ItemType::none: break;
    }
    return "none";
}

ItemManager* ItemManager::Ensure() {
    if (auto* existing = engine::Services::Find<ItemManager>()) return existing;
    engine::GameObject* go = engine::GameObject::Create("ItemManager");
    engine::GameObject::DontDestroyOnLoad(go);
    return go->AddComponent<ItemManager>();
}

void ItemManager::Awake() {
    auto* existing = engine::Services::Find<ItemManager>();
    // A duplicate leaves before binding or converting anything, so the first instance keeps both
    // services.
    if (existing && existing != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    engine::Services::Bind(this, engine::Services::Scope::App);
    // Bound a second time under the interface, so code that needs just the equipped skin can find
    // it without knowing the catalogue. OnDestroy has to undo both bindings.
    engine::Services::Bind<SkinSelection>(this, engine::Services::Scope::App);
    MigrateOlderFormat();
}

void ItemManager::OnDestroy() {
    engine::Services::Unbind(this);
    engine::Services::Unbind<SkinSelection>(this);
}

std::string ItemManager::SelectedTopId() const { return Store::getSelectedItem(Store::NameOfFirstTab); }

// Built on first use and kept, so the reference stays valid, unlike the copies FirstTab returns.
const ItemPages& ItemManager::AllFirstTab() {
    static const ItemPages pages = {
        MakePage(ItemType::normal, "Top", false, "top_skin"),
        MakePage(ItemType::gorgeous, "Top_D", true, ""),
        MakePage(ItemType::secret, "Top_Secret", false, "top_skin"),
        MakePage(ItemType::mission, "Top_Mission", true, ""),
        MakePage(ItemType::challenger, "Top_Vip", false, ""),
    };
    return pages;
}

const std::vector<PageType>& ItemManager::AllPageTypesTab_1() {
    // Must keep the page order of AllFirstTab, since FirstTab pairs the two lists by index; a page
    // added to one needs its type at the same place in the other.
    static const std::vector<PageType> types = {PageType::normal, PageType::gorgeous, PageType::secret,
                                                PageType::mission, PageType::challenger};
    return types;
}

ItemPages ItemManager::FirstTab() {
    ItemPages out;
    if (!FacadeUp()) return out;
    const ItemPages& all = AllFirstTab();
    for (size_t i = 0; i < all.size(); ++i)
        if (Visible(AllPageTypesTab_1()[i])) out.push_back(all[i]);
    return out;
}

// Uses the same filter and order as FirstTab, so entry i describes page i there, provided no
// switch changes between the two calls.
std::vector<PageType> ItemManager::PageTypeTab_1() {
    std::vector<PageType> out;
    if (!FacadeUp()) return out;
    for (PageType t : AllPageTypesTab_1())
        if (Visible(t)) out.push_back(t);
    return out;
}

const ItemPages& ItemManager::SecondTab() {
    static const ItemPages pages = [] {
        ItemInfo none("none", "none", ItemType::none);
        none.SetSprite(Store::NameOfSecondTab);
        return ItemPages{ItemPage{none}};
    }();
    return pages;
}

const std::vector<PageType>& ItemManager::PageTypeTab_2() {
    static const std::vector<PageType> types = {PageType::normal};
    return types;
}

int ItemManager::ItemDataVersion() { return KeyValueStore::GetInt("ItemDataVersion", 0); }
void ItemManager::ItemDataVersion(int value) { KeyValueStore::SetInt("ItemDataVersion", value); }

std::optional<ItemPages> ItemManager::GetItemsByStorePage(const std::string& keyStore) {
    if (keyStore == Store::NameOfSecondTab) return SecondTab();
    if (keyStore == Store::NameOfFirstTab) return FirstTab();
    return std::nullopt;
}

std::optional<ItemInfo> ItemManager::GetFirstItemByStorePage(const std::string& keyStore) {
    auto pages = GetItemsByStorePage(keyStore);
    // Covers both an unknown tab name, which gives no list, and the first tab before the facade
    // exists, which gives an empty one.
    if (!pages || pages->empty() || pages->front().empty()) return std::nullopt;
    return pages->front().front();
}

std::optional<ItemInfo> ItemManager::GetItemByItemID(const std::string& id) {
    if (auto item = FindIn(SecondTab(), &ItemInfo::ID, id)) return item;
    return FindIn(FirstTab(), &ItemInfo::ID, id);
}

// Names are not unique: "top_skin1" belongs to both "Top1" and "Top_Secret1", and the normal page
// comes first, so "Top1" is returned.
std::optional<ItemInfo> ItemManager::GetItemByItemName(const std::string& name) {
    if (auto item = FindIn(SecondTab(), &ItemInfo::Name, name)) return item;
    return FindIn(FirstTab(), &ItemInfo::Name, name);
}

std::optional<ItemPage> ItemManager::GetItemsByItemCategory(const ItemInfo& item) {
    for (const ItemPages& pages : {SecondTab(), FirstTab()})
        for (const ItemPage& page : pages)
            for (const ItemInfo& i : page)
                if (i.ID == item.ID) return page;
    return std::nullopt;
}

void ItemManager::MigrateOlderFormat() {
    if (ItemDataVersion() > 0) return;
    // Leaves the version at 0, so a later call can still do the move.
    if (!FacadeUp()) return;
    // Opened before the first write so that both tabs, the selection and the version belong to one
    // transaction; version 1 stored without the moved records would keep the move from running
    // again.
    KeyValueStore::Transaction all;
    MigrateTab(Store::NameOfSecondTab, SecondTab());
    MigrateTab(Store::NameOfFirstTab, FirstTab());
    ItemDataVersion(1);
}
