// Enemy patterns: stepping through the actions and reading the authored pattern files.
#include "tops/EnemyPattern.h"
#include "platform/content/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "state/JsonFields.h"
#include <nlohmann/json.hpp>
#include <map>

namespace {
// Takes an action type as a number or a name. Anything else throws, and since Load catches around
// the whole parse, one bad action rejects the entire pattern.
EnemyPattern::EnemyActionType ParseType(const nlohmann::json& v) {
    using T = EnemyPattern::EnemyActionType;
    if (v.is_number_integer()) {
        // An integer with no int value becomes -1 and fails the range check. That check must match
        // the enum, because the cast below accepts any number.
        const int n = JsonNumber::ToInt(v, "actionType").value_or(-1);
        if (n < 0 || n > 2) throw std::out_of_range("actionType " + v.dump());
        return static_cast<T>(n);
    }
    const std::string s = v.get<std::string>();
    if (s == "GoToPlayer") return T::GoToPlayer;
    if (s == "GoToTarget") return T::GoToTarget;
    if (s == "None") return T::None;
    throw std::invalid_argument("unknown actionType '" + s + "'");
}

std::map<std::string, std::shared_ptr<EnemyPattern>>& Cache() {
    static std::map<std::string, std::shared_ptr<EnemyPattern>> c;
    return c;
}
}  // namespace

const char* EnemyPattern::TypeName(EnemyActionType type) {
    switch (type) {
        case EnemyActionType::GoToPlayer: return "GoToPlayer";
        case EnemyActionType::GoToTarget: return "GoToTarget";
        case EnemyActionType::None: return "None";
    }
    return "None";
}

engine::GameObject* EnemyPattern::EnemyAction::GetTargetPlayer() { return engine::GameObject::FindWithTag("Player"); }

// A random pick ignores index. Otherwise, with three targets, index 2 gives the last one, while 3
// or -1 falls through to the player, as does a null entry in the list.
engine::GameObject* EnemyPattern::EnemyAction::GetTargetPos(const std::vector<engine::GameObject*>& targets,
                                                            int index) const {
    engine::GameObject* found = nullptr;
    if (isTargetRandom) {
        if (!targets.empty()) found = targets[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(targets.size())))];
    } else if (index >= 0 && index < static_cast<int>(targets.size())) {
        found = targets[static_cast<size_t>(index)];
    }
    // A zone the arena does not have sends the bot after the player rather than nowhere.
    return found ? found : GetTargetPlayer();
}

engine::GameObject* EnemyPattern::EnemyAction::GetPos(const std::vector<engine::GameObject*>& targets) const {
    switch (actionType) {
        case EnemyActionType::GoToPlayer: return GetTargetPlayer();
        case EnemyActionType::GoToTarget: return GetTargetPos(targets, targetIndex);
        case EnemyActionType::None: return nullptr;
    }
    return nullptr;
}

// Rolls 0, 1 or 2 for the type, as the upper bound is exclusive. targetIndex is left alone, so a
// non-random GoToTarget uses the value it already had.
void EnemyPattern::EnemyAction::ManualInitForEndlessMode() {
    actionType = static_cast<EnemyActionType>(engine::Random::Range(0, 3));
    isTargetRandom = engine::Random::Range(0, 100) % 2 == 0;
}

// The position belongs to the caller, so several bots can step through one shared pattern
// independently. With two looping actions, an index of 2 wraps to 0, returns the first action and
// leaves 1; without looping it returns null and stays at 2. The pointer refers into enemyActions
// and lasts only while that vector is unchanged.
const EnemyPattern::EnemyAction* EnemyPattern::TakeNext(int& patternIndex) const {
    const int n = static_cast<int>(enemyActions.size());
    if (patternIndex < 0 || patternIndex >= n) {
        if (!isLoop || n == 0) return nullptr;
        patternIndex = 0;
    }
    return &enemyActions[static_cast<size_t>(patternIndex++)];
}

// A missing enemyActions gives an empty pattern, for which TakeNext returns null even when
// looping. Fields of the wrong type throw.
std::shared_ptr<EnemyPattern> EnemyPattern::FromJson(const nlohmann::json& j) {
    auto p = std::make_shared<EnemyPattern>();
    p->isLoop = j.value("isLoop", false);
    if (j.contains("enemyActions"))
        for (const auto& a : j.at("enemyActions")) {
            EnemyAction act;
            if (a.contains("actionType")) act.actionType = ParseType(a.at("actionType"));
            act.isTargetRandom = a.value("isTargetRandom", false);
            JsonNumber::ReadMember(a, "targetIndex", act.targetIndex, 0);
            p->enemyActions.push_back(act);
        }
    return p;
}

std::shared_ptr<EnemyPattern> EnemyPattern::Load(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = Cache().find(name);
    if (it != Cache().end()) return it->second;
    std::shared_ptr<EnemyPattern> p;
    if (auto text = engine::Resources::LoadText("Data/EnemyPatterns/" + name)) {
        try {
            p = FromJson(nlohmann::json::parse(*text));
        } catch (const std::exception& e) {
            engine::LogError("enemy pattern '" + name + "' is malformed: " + e.what());
        }
    }
    // Failures are stored as null too, so a missing or malformed file is not read and logged again
    // on each call.
    Cache()[name] = p;
    return p;
}

// Patterns already handed out stay alive through their shared pointers; the next Load of a name
// reads its file again.
void EnemyPattern::ClearCache() { Cache().clear(); }
