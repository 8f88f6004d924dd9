// The VIP challenger chosen by the menu's offer, carried into the battle and the reveal; and what the win panel reveals.
#pragma once
#include "common/ItemManager.h"
#include "tops/EnemyRoster.h"
#include <optional>
#include <string>

struct VipChallenge {
    // The offered top, from the offer until the next one (the battle loads "Prefabs/Bots/" + TopVipID).
    static inline std::string TopVipID;
    static inline std::optional<ItemInfo> TopVipInfo;

    // The skin the win panel's treasure box reveals now: the VIP top after a won VIP battle, else a
    // challenge stage's first-clear skin not yet taken; none when no reveal is due.
    static std::optional<std::string> DueSkin();
    static bool IsChallengeReward();
};

// Serves the offered top's id to the battle's bot roster.
class VipChallengerFeature : public EnemyRoster::VipChallenger {
public:
    std::string TopVipID() const override { return VipChallenge::TopVipID; }
};
