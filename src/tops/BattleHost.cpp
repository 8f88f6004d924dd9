// The tops' view of the battle: the host bound as a scene service, and the custom bot entries it lists.
#include "tops/BattleHost.h"
#include "platform/core/Services.h"
#include "tops/EnemyRoster.h"

BattleHost* BattleHost::Current() { return engine::Services::Find<BattleHost>(); }

const EnemyStatus::EnemyStatusDetail* BattleHost::CustomEnemyFor(const BotMovement* bot) const {
    const LeagueData::SubLevelData* row = SubLevel();
    if (!row || !row->status.IsCustom()) return nullptr;
    return EnemyRoster::At(row->status, IndexOfBot(bot));
}
