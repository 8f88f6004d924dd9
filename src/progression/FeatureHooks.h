// Where features that come later join the result and menu flows; an empty hook means "not built yet: not due".
#pragma once
#include "platform/core/GameObject.h"
#include <functional>

struct FeatureHooks {
    // After a won battle, before the coin offer: the mystery bonus runs and then calls done.
    static inline std::function<void(std::function<void()> done)> showMysteryBonus;
    // The VIP/top reward panel after a VIP battle or a first challenge clear: due?, then open it.
    static inline std::function<bool()> topVipRewardDue;
    static inline std::function<void(engine::Transform* parent, std::function<void()> done)> showTopVipReward;
    // The store still holds a challenger skin the player does not own (gates the VIP challenger offer).
    static inline std::function<bool()> challengerSkinLeft;
    // Announcement popups of the top scene, in their order; each is "due?" and "open".
    struct Popup {
        std::function<bool()> due;
        std::function<void()> open;
    };
    static inline Popup challengeStageReleased;
    static inline Popup dailyMissionCleared;
    static inline Popup dailyMissionNewDay;
    static inline Popup skinAffordable;

    static void Clear() {
        showMysteryBonus = nullptr;
        topVipRewardDue = nullptr;
        showTopVipReward = nullptr;
        challengerSkinLeft = nullptr;
        challengeStageReleased = dailyMissionCleared = dailyMissionNewDay = skinAffordable = Popup{};
    }
};
