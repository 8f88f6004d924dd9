// The equipped item of a store tab: the read with its fallbacks and the write that counts skin changes.
#include "common/Store.h"
#include "common/ItemManager.h"
#include "common/StoreUtil.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "state/Data.h"
#include "state/MissionCounters.h"

using engine::KeyValueStore;

namespace {

std::string SelectedKey(const std::string& keyStore) { return keyStore + "/Data/SelectedItem"; }

bool OnVisibleFirstTab(const std::string& id) {
    for (const ItemPage& page : ItemManager::FirstTab())
        for (const ItemInfo& item : page)
            if (item.ID == id) return true;
    return false;
}

std::string FirstItemId(const std::string& keyStore) {
    if (auto first = ItemManager::GetFirstItemByStorePage(keyStore)) return first->ID;
    // Before the facade the visible tab is empty; the catalogue's own first item still stands.
    const ItemPages& pages = keyStore == Store::NameOfSecondTab ? ItemManager::SecondTab() : ItemManager::AllFirstTab();
    return pages.front().front().ID;
}

// The same bad value is read every frame by some callers: say it once.
void LogFallback(const std::string& keyStore, const std::string& id, const char* why, const std::string& used) {
    static std::string lastSaid;
    std::string line = "store: equipped " + keyStore + " item '" + id + "' " + why + "; " + used + " is used";
    if (line == lastSaid) return;
    lastSaid = line;
    engine::Log(line);
}

}  // namespace

std::string Store::getSelectedItem(const std::string& keyStore) {
    const std::string id = KeyValueStore::GetString(SelectedKey(keyStore), "");
    const std::string fallback = FirstItemId(keyStore);
    if (id.empty()) return fallback;
    // An equipped gorgeous or mission skin reads as the first one while its page is switched off.
    if (!OnVisibleFirstTab(id)) {
        if (keyStore == NameOfFirstTab) LogFallback(keyStore, id, "is not in the visible catalogue", fallback);
        return fallback;
    }
    // A skin can only be equipped by owning it, so an unowned one is a damaged or edited save.
    if (!StoreUtil::Owns(keyStore, id)) {
        LogFallback(keyStore, id, "is not owned", fallback);
        return fallback;
    }
    return id;
}

void Store::setSelectedItem(const std::string& keyStore, const std::string& ID) {
    if (ID != "none" && ID != Data::LastChangeSkin()) {
        if (!Data::LastChangeSkin().empty()) MissionCounters::CountSkinChange();
        Data::LastChangeSkin(ID);
    }
    KeyValueStore::SetString(SelectedKey(keyStore), ID);
    KeyValueStore::Save();
}
