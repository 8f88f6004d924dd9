// Builds the dump: scene, time, progress store facade, raw store, tops and shown UI.
#include "app/Dump.h"
#include "state/DataConfig.h"
#include "battle/BattleDump.h"
#include "battle/UISpecialButton.h"
#include "common/StoreUtil.h"
#include "modes/BonusStage.h"
#include "modes/EndlessBattle.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UISystem.h"
#include "progression/GoalsDump.h"
#include "state/Localization.h"
#include "ui/TutorialTop.h"
#include "state/Data.h"
#include "tops/SpecialAttackBar.h"
#include "tops/SpecialBladeRules.h"
#include "tops/Upgrade.h"

namespace app {
namespace {

nlohmann::json Vec(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

nlohmann::json StoreJson() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& e : engine::KeyValueStore::Entries()) {
        switch (e.kind) {
            case engine::KeyValueStore::Kind::Int: out[e.key] = e.intValue; break;
            case engine::KeyValueStore::Kind::Float: out[e.key] = e.floatValue; break;
            case engine::KeyValueStore::Kind::Text: out[e.key] = e.textValue; break;
        }
    }
    return out;
}

// Every tunable parameter as the game reads it now (remote, shipped or default, or local in local mode).
nlohmann::json ParamsJson() {
    nlohmann::json out = nlohmann::json::object();
    for (int i = 0; i < static_cast<int>(Quorvane::Param::Count); ++i) {
        auto p = static_cast<Quorvane::Param>(i);
        std::visit([&](const auto& v) { out[Quorvane::DataConfig::Table()[static_cast<size_t>(i)].key] = v; },
                   Quorvane::DataConfig::GetEffective(p));
    }
    return out;
}

nlohmann::json TopsJson() {
    nlohmann::json out = nlohmann::json::array();
    for (const char* tag : {"Player", "Bot"}) {
        for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag)) {
            glm::vec3 pos = go->transform().position();
            glm::vec3 vel(0.0f), ang(0.0f);
            if (auto* rb = go->GetComponent<engine::Rigidbody>()) {
                vel = rb->velocity();
                ang = rb->angularVelocity();
            }
            out.push_back({{"name", go->name}, {"tag", go->tag}, {"position", Vec(pos)}, {"velocity", Vec(vel)},
                           {"angularVelocity", Vec(ang)}, {"fallen", pos.y < -1.0f}});
            if (const auto* up = go->GetComponent<Upgrade>())
                out.back()["levels"] = {{"speed", up->speedLevel}, {"power", up->powerLevel}, {"upgradeValue", up->UpgradeValue}};
        }
    }
    return out;
}

// The special blade's uses and the special attack's bar everywhere; in a battle also its gauge and burst.
nlohmann::json SpecialJson() {
    nlohmann::json out = {{"fill", special_attack::Fill()}, {"bladeCount", special_blade::Count()}, {"burst", false}};
    if (nlohmann::json battle = UISpecialButton::DumpJson(); battle.is_object()) out.update(battle);
    return out;
}

}  // namespace

nlohmann::json MakeDump() {
    nlohmann::json d = nlohmann::json::object();
    d["scene"] = engine::SceneManager::ActiveSceneName();
    d["time"] = engine::Time::time;
    d["timeScale"] = engine::Time::timeScale;
    d["data"] = Data::DumpJson();
    d["store"] = StoreJson();
    d["skins"] = StoreUtil::DumpJson();
    d["tops"] = TopsJson();
    d["ui"] = engine::ui::UISystem::ShownElementNames();
    d["battle"] = BattleDumpJson();
    d["language"] = std::string(Localization::Code(Localization::Effective()));
    d["tutorial"] = {{"ended", Data::IsTutorialEnded()}, {"showing", TutorialLoader::Showing()}};
    d["special"] = SpecialJson();
    if (const EndlessBattle* endless = EndlessBattle::Current()) d["endless"] = endless->DumpJson();
    if (const BonusStage* bonus = BonusStage::Current()) d["bonus"] = bonus->DumpJson();
    d["goals"] = GoalsDumpJson();
    d["params"] = ParamsJson();
    // Stored texts come from outside (a script, an old save) and need not be valid UTF-8; a
    // serialiser that meets such bytes throws. One pass with replacement leaves every string valid,
    // so whoever writes the dump can use plain dump().
    return nlohmann::json::parse(d.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace app
