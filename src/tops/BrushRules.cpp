// Brush unlocks, uses, the older-format move and the configuration copy, each stored at once.
#include "tops/BrushRules.h"
#include "common/InGameSoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/store/KeyValueStore.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include <cctype>

namespace BrushRules {
namespace {

// Keeps the per-brush use counts and the selected brush's stats in line with the stored progress.
// Writers copy the record from Data::Brush_Data(), edit the copy and hand it back whole, while
// look-ups scan the live record by name. Unlock, Buy and ApplyAllowance leave
// Data::CurrBrushConfig alone, so SyncConfig has to run after them for the copy to follow new
// counts.
Brush_Data::BrushDataDetail* MutableEntry(Brush_Data& record, const std::string& name) {
    for (auto& e : record.brushData)
        if (e.name == name) return &e;
    return nullptr;
}

// Asks for the current brush name on each call, so a newly selected brush is heard without binding
// again. No table or no row gives an empty list.
class TableHitSounds : public BrushHitSounds {
public:
    const BrushTable* table = nullptr;
    std::vector<std::string> HitSounds() const override {
        if (!table) return {};
        auto row = table->GetBrushDataDetail(Data::CurrentBrushName());
        return row ? row->soundEffect : std::vector<std::string>{};
    }
};

}  // namespace

const Brush_Data::BrushDataDetail* Entry(const std::string& name) { return MutableEntry(Data::Brush_Data(), name); }

// False does not mean usable: a brush never unlocked also gives false. With an allowance of 3 and
// none left the result is true; with an allowance of 0 the same entry counts as unlimited.
bool IsExhausted(const std::string& name, int usagesCount) {
    if (name == "Normal" || usagesCount <= 0) return false;
    const auto* e = Entry(name);
    return e && e->num <= 0;
}

bool IsUsable(const std::string& name, int usagesCount) {
    if (name == "Normal") return true;
    const auto* e = Entry(name);
    return e && (e->num > 0 || usagesCount <= 0);
}

void MigrateOlderFormat(int usagesCount) {
    const std::string old = engine::KeyValueStore::GetString("BrushesUnlocked", "");
    if (old.empty()) return;
    Brush_Data record = Data::Brush_Data();
    size_t start = 0;
    // The bound includes old.size() so that a trailing comma ends in one empty, skipped name.
    // "Thick,,Thick" adds a single entry, since the second "Thick" is found in the record already;
    // existing entries keep their count.
    while (start <= old.size()) {
        size_t comma = old.find(',', start);
        std::string name = old.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!name.empty() && !MutableEntry(record, name)) record.brushData.push_back({name, usagesCount});
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Open until the function returns, so emptying the old list and storing the new entries belong
    // to one transaction.
    engine::KeyValueStore::Transaction together;
    engine::KeyValueStore::SetString("BrushesUnlocked", "");
    Data::Brush_Data(record);
}

void ApplyAllowance(int usagesCount) {
    // Without this test each call would refill brushes the player has partly used.
    if (Data::BrushUsagesCount() == usagesCount) return;
    Brush_Data record = Data::Brush_Data();
    for (auto& e : record.brushData) e.num = usagesCount;
    engine::KeyValueStore::Transaction together;
    Data::Brush_Data(record);
    Data::BrushUsagesCount(usagesCount);
}

void SyncConfig(const BrushTable& table, int usagesCount) {
    const std::string current = Data::CurrentBrushName();
    std::optional<BrushData::BrushDetail> row = table.GetBrushDataDetail(current);
    const bool exhausted = IsExhausted(current, usagesCount);
    if (exhausted || !row) {
        engine::Log("brush '" + current + "' " + (exhausted ? "has no uses left" : "is not in the brush table") +
                    "; Normal is used");
        if (current != "Normal") Data::CurrentBrushName("Normal");
        row = table.GetBrushDataDetail("Normal");
        // Not even "Normal" has a row: the previous configuration stays and the change flag is not
        // raised.
        if (!row) return;
    }
    Data::CurrBrushConfig = row->Config();
    Data::InkUpgradeChanged = true;
}

void Unlock(const std::string& name, int usagesCount) {
    Brush_Data record = Data::Brush_Data();
    // Sets the count rather than adding to it: 2 uses left with an allowance of 5 become 5, not 7.
    if (auto* e = MutableEntry(record, name)) e->num = usagesCount;
    else record.brushData.push_back({name, usagesCount});
    Data::Brush_Data(record);
    engine::EventLog::Emit("brush_unlocked", {{"brush", name}, {"uses", usagesCount}});
}

bool Buy(const std::string& name, int price, int usagesCount) {
    // A negative price is refused because subtracting it would add coins.
    if (price < 0 || Data::CurrentCoin() < price) return false;
    {
        // Unlock's own write falls inside this block too, and the block closes before analytics is
        // called.
        engine::KeyValueStore::Transaction together;
        Data::CurrentCoin(Data::CurrentCoin() - price);
        Data::CurrentUICoin = Data::CurrentCoin();
        Unlock(name, usagesCount);
    }
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->AnalyticsSpendVirtualCurrency(lower, "brush", price);
    return true;
}

void BindHitSounds(const BrushTable& table) {
    // Static because the service registry is given its address. Only the table's address is kept,
    // so the table must outlive the binding; a later call points the same object at another table.
    static TableHitSounds sounds;
    sounds.table = &table;
    engine::Services::Bind<BrushHitSounds>(&sounds, engine::Services::Scope::App);
}

}  // namespace BrushRules
