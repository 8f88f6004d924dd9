// Reading a battle's listed bots: each entry's pattern and template, with their defaults.
#pragma once
#include "state/LeagueData.h"
#include "tops/EnemyPattern.h"
#include <functional>
#include <memory>
#include <string>

namespace EnemyRoster {

// Never null: an entry without a pattern (or whose pattern file is missing) chases the player.
std::shared_ptr<EnemyPattern> Pattern(const EnemyStatus::EnemyStatusDetail& detail);
// Template path of the entry's top: its own, else the VIP challenger's in a VIP battle, else the
// bot of the current bot level.
std::string Bot(const EnemyStatus::EnemyStatusDetail& detail);
// The entry for the bot at index in the battle's bot list; null when the list is not custom or too short.
const EnemyStatus::EnemyStatusDetail* At(const EnemyStatus& status, int index);

// The VIP challenger's top, bound as a service by the VIP feature.
class VipChallenger {
public:
    virtual ~VipChallenger() = default;
    virtual std::string TopVipID() const = 0;
};

}  // namespace EnemyRoster
