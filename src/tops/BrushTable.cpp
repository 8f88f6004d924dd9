// Brush table parsing and the look-ups through the remotely chosen sets.
#include "tops/BrushTable.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "state/DataConfig.h"
#include <nlohmann/json.hpp>

using Quorvane::DataConfig;

namespace {
// Turns the brush JSON into sets of rows and answers look-ups through the set whose id the
// configuration names. Parse fills the stat and price lists, Shipped caches one parsed table, and
// both table look-ups pick their set through Active. Since Active may write an id back to the
// configuration, even a const look-up can change stored state.
constexpr const char* kNames[] = {"Normal", "Thick", "Thin", "Rainbow", "Star", "Glass"};

// A missing key or a non-number gives the fallback; a fraction is cut, so 99.9 reads as 99.
int IntOr(const nlohmann::json& j, const char* key, int fallback) {
    return j.contains(key) && j[key].is_number() ? j[key].get<int>() : fallback;
}
std::string TextOr(const nlohmann::json& j, const char* key, const std::string& fallback) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : fallback;
}

// The first set whose id matches; else the first set, whose id becomes the local value.
template <class Set>
const Set* Active(const std::vector<Set>& sets, std::string Set::*id, const std::string& wanted, void (*store)(const std::string&)) {
    // With no sets nothing is stored, and the callers supply their own defaults.
    if (sets.empty()) return nullptr;
    for (const Set& s : sets)
        if (s.*id == wanted) return &s;
    // With sets "0" and "1" and a wanted id of "7", "0" is stored and the first set returned, so
    // later look-ups match directly. The pointer goes into the caller's vector and holds only
    // while that vector is unchanged.
    store(sets.front().*id);
    return &sets.front();
}
}  // namespace

// The enum value is the index, so kNames must keep the order of BrushType.
const char* BrushName(BrushType type) { return kNames[static_cast<int>(type)]; }

std::optional<BrushType> BrushFromName(const std::string& name) {
    // The bound has to grow with kNames and BrushType. The comparison is case-sensitive: "thick"
    // gives none.
    for (int i = 0; i < 6; ++i)
        if (name == kNames[i]) return static_cast<BrushType>(i);
    return std::nullopt;
}

const BrushData::BrushDetail* BrushData::GetBrushDataDetail(const std::string& brushName) const {
    // When a name appears twice in a set, the first row wins.
    for (const BrushDetail& d : brushes)
        if (d.name == brushName) return &d;
    return nullptr;
}

const BrushPrice::BrushDetail* BrushPrice::GetBrushPriceDetail(const std::string& brushName) const {
    for (const BrushDetail& d : brushes)
        if (d.brushName == brushName) return &d;
    return nullptr;
}

// Tolerant of single fields, strict about structure: a stat of the wrong type takes its default,
// but a row or set that is not an object makes value() throw, which drops the whole table.
BrushTable BrushTable::Parse(const std::string& json) {
    BrushTable t;
    try {
        nlohmann::json doc = nlohmann::json::parse(json);
        for (const auto& set : doc.value("brushDataList", nlohmann::json::array())) {
            BrushData d;
            d.brushId = TextOr(set, "brushId", d.brushId);
            for (const auto& r : set.value("brushes", nlohmann::json::array())) {
                BrushData::BrushDetail b;
                b.name = TextOr(r, "name", "");
                b.speed = IntOr(r, "speed", 100);
                b.power = IntOr(r, "power", 100);
                b.turnSpeed = IntOr(r, "turnSpeed", 100);
                b.ink = IntOr(r, "ink", 100);
                b.lineThickness = IntOr(r, "lineThickness", 100);
                b.sphereSize = IntOr(r, "sphereSize", 100);
                b.attackPoint = IntOr(r, "attackPoint", 1);
                for (const auto& s : r.value("soundEffect", nlohmann::json::array()))
                    if (s.is_string()) b.soundEffect.push_back(s.get<std::string>());
                d.brushes.push_back(std::move(b));
            }
            t.brushDataList.push_back(std::move(d));
        }
        for (const auto& set : doc.value("brushPriceList", nlohmann::json::array())) {
            BrushPrice p;
            p.brushPriceId = TextOr(set, "brushPriceId", p.brushPriceId);
            // Negative prices are raised to 0, so -20 becomes free; BrushRules::Buy would refuse a
            // negative price.
            for (const auto& r : set.value("brushes", nlohmann::json::array()))
                p.brushes.push_back({TextOr(r, "brushName", ""), std::max(0, IntOr(r, "price", 0))});
            t.brushPriceList.push_back(std::move(p));
        }
    } catch (const nlohmann::json::exception& e) {
        engine::LogError(std::string("Data/BrushTable does not parse: ") + e.what());
        // Returns a fresh table instead of t, so sets read before the error are not kept half
        // done.
        return {};
    }
    return t;
}

const BrushTable& BrushTable::Shipped() {
    // Initialised on the first call only; an empty result from a missing asset is kept for the
    // rest of the run and not tried again.
    static const BrushTable table = [] {
        auto text = engine::Resources::LoadText("Data/BrushTable");
        return text ? Parse(*text) : BrushTable{};
    }();
    return table;
}

// Three outcomes: a copy of the matching row, none when the chosen set lacks the brush, or, with
// no sets, a default row with every factor at 100, one attack point and an empty name.
std::optional<BrushData::BrushDetail> BrushTable::GetBrushDataDetail(const std::string& brushName) const {
    const BrushData* set = Active(brushDataList, &BrushData::brushId, DataConfig::Get_Quorvane_BrushId(),
                                  [](const std::string& id) { DataConfig::Quorvane_BrushId(id); });
    if (!set) return BrushData::BrushDetail{};
    if (const BrushData::BrushDetail* row = set->GetBrushDataDetail(brushName)) return *row;
    return std::nullopt;
}

// The price set is chosen by its own id, independently of the stat set, so a brush can have a row
// in one and not in the other.
int BrushTable::GetBrushPrice(const std::string& brushName) const {
    const BrushPrice* set = Active(brushPriceList, &BrushPrice::brushPriceId, DataConfig::Get_Quorvane_BrushPriceId(),
                                   [](const std::string& id) { DataConfig::Quorvane_BrushPriceId(id); });
    if (!set) return 0;
    const BrushPrice::BrushDetail* row = set->GetBrushPriceDetail(brushName);
    return row ? row->price : 0;
}
