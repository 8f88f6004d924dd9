// The table of hit effects: which effect a strong hit shows, and how fast a hit must be to count as strong.
#pragma once
#include <string>
#include <vector>

class HitEffectData {
public:
    struct HitEffectDetail {
        std::string effect;  // effect template path
        int threshold = 0;   // percent of the full drag speed
    };

    std::vector<HitEffectDetail> hitEffects;

    // The entry named by the text parameter; entry 0 when it is no whole number or out of range.
    // An empty table yields an entry with no effect and threshold 0.
    HitEffectDetail Pick(const std::string& idText) const;

    // "Data/HitEffectData"; a missing or malformed table logs and yields an empty one.
    static HitEffectData Load();
    // The scene's choice by the parameter Quorvane_HitEffectId.
    static HitEffectDetail Selected();
};
