// Defaults of a listed bot: chase the player, use the battle's usual template.
#include "tops/EnemyRoster.h"
#include "platform/core/Services.h"
#include "state/Data.h"

namespace EnemyRoster {

// Fills in what a bot's list entry leaves out, trying the entry's own value first and a default
// last. Pattern and Bot take the entry by reference, so a null result from At has to be caught
// before calling them.
std::shared_ptr<EnemyPattern> Pattern(const EnemyStatus::EnemyStatusDetail& detail) {
    if (auto p = EnemyPattern::Load(detail.pattern)) return p;
    auto p = std::make_shared<EnemyPattern>();
    p->SetEnemyAction(EnemyPattern::EnemyAction(EnemyPattern::EnemyActionType::GoToPlayer, 0));
    return p;
}

std::string Bot(const EnemyStatus::EnemyStatusDetail& detail) {
    if (!detail.bot.empty()) return detail.bot;
    if (Data::IsVipChallengerAccepted)
        if (const auto* vip = engine::Services::Find<VipChallenger>()) return "Prefabs/Bots/" + vip->TopVipID();
    // Also reached in a VIP battle when no challenger service is bound. Level 3 gives
    // "Prefabs/Bots/Bot 3".
    return "Prefabs/Bots/Bot " + std::to_string(Data::CurrentBotLevel());
}

const EnemyStatus::EnemyStatusDetail* At(const EnemyStatus& status, int index) {
    if (index < 0 || index >= static_cast<int>(status.enemies.size())) return nullptr;
    return &status.enemies[static_cast<size_t>(index)];
}

}  // namespace EnemyRoster
