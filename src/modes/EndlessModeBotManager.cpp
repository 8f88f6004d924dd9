// Endless bots: from templates, armed by the battle number; bosses with a fixed blade, the rest with a drawn wing.
#include "modes/EndlessModeBotManager.h"
#include "common/ResourcesLoader.h"
#include "platform/core/Random.h"
#include "platform/core/Templates.h"
#include "platform/physics/Rigidbody.h"
#include "tops/BladeTemplates.h"
#include "tops/BotMovement.h"
#include "tops/DrawWing.h"
#include "tops/SparkEffectController.h"
#include "tops/Upgrade.h"
#include "tops/WingData.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include <algorithm>

using engine::GameObject;

// Keeps the endless round's bots in one list, from spawn through fall to removal. InstantiateBot
// builds and arms a bot and adds it, SetupBotPos then moves it, and ManualUpdate marks falls and
// later clears the bodies away. An entry stays listed after its fall, because the win and spawn
// checks work from the counts; the caller empties the list between waves. ManualInit must run
// before the first spawn, as the mode decides whether a new bot replaces the old one or joins it.
// The frozen flag carries over to bots spawned later.
void EndlessModeBotManager::ManualInit(bool single) {
    isSingle = single;
    endlessModeAppearanceHeight = static_cast<float>(Quorvane::DataConfig::Get_Quorvane_EndlessMode_AppearanceHeight());
    endlessModeAppearanceDisappearSeconds = Quorvane::DataConfig::Get_Quorvane_EndlessMode_DisappearSeconds();
}

// Returns null and leaves the list untouched when the template cannot be made or has no
// BotMovement; in the second case the object is destroyed again. Callers must allow for null.
BotMovement* EndlessModeBotManager::InstantiateBot(bool isBoss, int battleNumber) {
    const std::string path = isBoss ? ResourcesLoader::LoadBotByID("Top_Vip" + std::to_string(engine::Random::Range(1, kBossTemplates + 1)))
                                    : ResourcesLoader::LoadBot(engine::Random::Range(1, kNormalTemplates + 1));
    GameObject* go = engine::Instantiate(path);
    if (!go) return nullptr;
    go->name = (isBoss ? "Boss " : "Bot ") + std::to_string(battleNumber);
    auto* bm = go->GetComponent<BotMovement>();
    if (!bm) {
        GameObject::Destroy(go);
        return nullptr;
    }
    if (auto* up = go->GetComponent<Upgrade>()) up->ManualInit_EndlessMode(isBoss);
    // A boss fights with a fixed blade; a normal bot with a drawn wing, its blade variants gone.
    if (isBoss) {
        BladeTemplates::FitBlade(go, engine::Random::Range(1, BladeTemplates::kBladeCount + 1));
    } else {
        // If the wing's data cannot be loaded, the bot keeps the points its template came with.
        if (auto* dw = go->GetComponent<DrawWing>())
            if (auto wing = WingData::LoadDataByName("wing_" + std::to_string(engine::Random::Range(1, kWingShapes + 1))))
                dw->setWingPoints(wing->listPoints);
        BladeTemplates::KeepVariant(go, -1);
    }
    if (auto* spark = go->GetComponentInChildren<SparkEffectController>(true)) {
        if (frozen_) spark->StopSparkEF();
        else spark->PlaySparkEF();
    }
    BotSet set;
    set.botMovement = bm;
    set.isBoss = isBoss;
    // SINGLE holds at most one entry: a bot still listed is destroyed and its slot reused, while
    // after a win the list is empty and the new bot is appended.
    if (isSingle && !bots.empty()) {
        if (BotMovement* old = bots[0].botMovement.get()) GameObject::Destroy(&old->gameObject());
        bots[0] = set;
    } else {
        bots.push_back(set);
    }
    // FreezeRigidBody reaches only bots already listed, so one spawned during a freeze has to be
    // pinned here.
    if (frozen_)
        if (auto* rb = go->GetComponent<engine::Rigidbody>()) rb->setConstraints(engine::RigidbodyConstraints::FreezePosition);
    return bm;
}

// Places the bot diagonally across the origin from the player. A player at x 0.8, z -0.3 gets a
// bot at x between -1.6 and -1.5 and z between 1.25 and 1.5.
void EndlessModeBotManager::SetupBotPos(const glm::vec3& playerPos, BotMovement* bot, bool keepTemplateSpot) {
    if (!bot || keepTemplateSpot) return;
    // Zero counts as positive, so a player in the exact centre still gives the bot a side instead
    // of an offset of 0.
    auto sign = [](float v) { return v < 0.0f ? -1.0f : 1.0f; };
    const glm::vec3 here = bot->transform().position();
    // The height is added to the template's own: a bot standing at 0.2 with a setting of 1 drops
    // in from 1.2.
    const glm::vec3 to(-sign(playerPos.x) * engine::Random::Range(1.5f, 1.6f), here.y + endlessModeAppearanceHeight,
                       -sign(playerPos.z) * engine::Random::Range(1.25f, 1.5f));
    bot->transform().setPosition(to);
    // The body gets the same target as the transform, so that physics and the visible object agree
    // on the spot.
    if (auto* rb = bot->GetComponent<engine::Rigidbody>()) rb->MovePosition(to);
}

// Unfreezing sets the constraints to None; it does not bring back earlier ones.
void EndlessModeBotManager::FreezeRigidBody(bool freeze) {
    frozen_ = freeze;
    for (const BotSet& s : bots)
        if (BotMovement* b = s.botMovement.get())
            if (auto* rb = b->GetComponent<engine::Rigidbody>())
                rb->setConstraints(freeze ? engine::RigidbodyConstraints::FreezePosition : engine::RigidbodyConstraints::None);
}

// Works in two steps per bot: first the fall is marked with its time, then on a later update the
// body is cleared. With a delay of 3, a fall at 10.0 is cleared on the first update at 13.0 or
// after.
void EndlessModeBotManager::ManualUpdate(double now) {
    for (BotSet& s : bots) {
        BotMovement* b = s.botMovement.get();
        if (!s.lost) {
            // A bot removed by anything else has left the table as surely as one that fell.
            if (!b || b->transform().position().y < LOSE_HEIGHT) {
                s.lost = true;
                s.lostAt = now;
            }
            continue;
        }
        if (s.cleared || now - s.lostAt < endlessModeAppearanceDisappearSeconds) continue;
        s.cleared = true;
        if (!b) continue;
        // In SINGLE a won battle has already taken its bot off the list, so this serves falls
        // outside that path, such as a bot dropping after the run is lost. A MULTI bot is only
        // hidden, and ResetBots destroys it.
        if (isSingle) GameObject::Destroy(&b->gameObject());
        else b->gameObject().SetActive(false);
    }
}

// A mark is never taken back, so within a wave this total only grows, which CheckWinMulti relies
// on.
int EndlessModeBotManager::LoseBotsCount() const {
    return static_cast<int>(std::count_if(bots.begin(), bots.end(), [](const BotSet& s) { return s.lost; }));
}

int EndlessModeBotManager::LiveBotsCount() const { return BotCount() - LoseBotsCount(); }

void EndlessModeBotManager::SetBotsTargetNull() {
    for (const BotSet& s : bots)
        if (BotMovement* b = s.botMovement.get()) b->SetTarget(nullptr, true);
}

// Stricter than the fall check: a bot at -0.5 is not yet lost but already dropping, so it is
// passed over.
GameObject* EndlessModeBotManager::StandingBot() const {
    for (const BotSet& s : bots)
        if (BotMovement* b = s.botMovement.get(); b && b->transform().position().y >= 0.0f) return &b->gameObject();
    return nullptr;
}

// The objects are destroyed before the list is emptied, since afterwards the manager has no way to
// reach them.
void EndlessModeBotManager::ResetBots() {
    for (const BotSet& s : bots)
        if (BotMovement* b = s.botMovement.get()) GameObject::Destroy(&b->gameObject());
    bots.clear();
}
