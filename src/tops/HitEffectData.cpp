// Reading the hit-effect table and picking its entry by parameter.
#include "tops/HitEffectData.h"
#include "state/JsonFields.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "state/DataConfig.h"
#include <nlohmann/json.hpp>
#include <charconv>

// Loads the table from JSON and picks one entry from it by a text id. Selected chains both steps
// and parses the table anew on each call, so it suits a one-time lookup whose result is kept.
HitEffectData::HitEffectDetail HitEffectData::Pick(const std::string& idText) const {
    if (hitEffects.empty()) return {};
    int id = -1;
    const char* b = idText.data();
    const char* e = b + idText.size();
    auto [ptr, ec] = std::from_chars(b, e, id);
    // The whole text must be the number: "2" picks the third entry if there is one, while "2x" and
    // " 2" fall back to entry 0.
    if (ec != std::errc() || ptr != e || id < 0 || id >= static_cast<int>(hitEffects.size())) id = 0;
    return hitEffects[static_cast<size_t>(id)];
}

HitEffectData HitEffectData::Load() {
    HitEffectData d;
    auto text = engine::Resources::LoadText("Data/HitEffectData");
    if (!text) return d;
    try {
        const auto j = nlohmann::json::parse(*text);
        for (const auto& h : j.at("hitEffects")) {
            int threshold = 0;
            JsonNumber::ReadMember(h, "threshold", threshold, 0);  // 1e30 reads as the int range, not as UB
            // A missing effect name is read as empty, which makes Hit stay with its ordinary
            // effect.
            d.hitEffects.push_back({h.value("effect", std::string()), threshold});
        }
    } catch (const std::exception& ex) {
        engine::LogError(std::string("hit-effect table is malformed: ") + ex.what());
        // Drops entries read before the error, so a half-read table is not used.
        d.hitEffects.clear();
    }
    return d;
}

HitEffectData::HitEffectDetail HitEffectData::Selected() {
    return Load().Pick(Quorvane::DataConfig::Get_Quorvane_HitEffectId());
}
