// Arrival of bots in a target zone, counted once per bot.
#include "tops/EnemyPatternEntry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tops/BotMovement.h"
#include <algorithm>

namespace {
// Tracks which bots have colliders in the zone and makes a bot take its next action when its first
// collider enters. Enter and exit events edit the list, and Prune clears dead references before
// bots are searched or counted.
BotMovement* BotOf(engine::Collider& c) {
    if (engine::Rigidbody* rb = c.attachedRigidbody()) return rb->gameObject().GetComponent<BotMovement>();
    return c.gameObject().GetComponentInParent<BotMovement>();
}
}  // namespace

void EnemyPatternEntry::Prune() {
    // Dead colliders must go first: a bot whose last collider was destroyed without an exit event
    // then has an empty list and is dropped by the next line.
    for (auto& o : inside_) std::erase_if(o.colliders, [](const engine::Ref<engine::Collider>& c) { return !c; });
    std::erase_if(inside_, [](const Occupant& o) { return !o.bot || o.colliders.empty(); });
}

void EnemyPatternEntry::OnTriggerEnter(engine::Collider& other) {
    BotMovement* bot = BotOf(other);
    if (!bot) return;
    Prune();
    auto it = std::find_if(inside_.begin(), inside_.end(), [&](const Occupant& o) { return o.bot.get() == bot; });
    if (it != inside_.end()) {
        it->colliders.emplace_back(&other);
        return;
    }
    inside_.push_back({engine::Ref<BotMovement>(bot), {engine::Ref<engine::Collider>(&other)}});
    // A bot whose last action was not GoToTarget crosses the zone without using up an action.
    if (bot->LastEnemyActionType() == EnemyPattern::EnemyActionType::GoToTarget) bot->SetEnemyPattern();
}

void EnemyPatternEntry::OnTriggerExit(engine::Collider& other) {
    for (auto& o : inside_)
        std::erase_if(o.colliders, [&](const engine::Ref<engine::Collider>& c) { return c.get() == &other; });
    Prune();
}

int EnemyPatternEntry::BotsInside() {
    Prune();
    return static_cast<int>(inside_.size());
}
