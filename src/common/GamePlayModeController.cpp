// The surviving play-mode holder and its single-instance rule.
#include "common/GamePlayModeController.h"

using engine::Services;

// Keeps one controller alive across scene loads and shares its mode through the service registry:
// Ensure creates it, Awake registers it, and Current reads it without creating one.
GamePlayModeController* GamePlayModeController::Ensure() {
    if (auto* existing = Services::Find<GamePlayModeController>()) return existing;
    engine::GameObject* go = engine::GameObject::Create("GamePlayModeController");
    engine::GameObject::DontDestroyOnLoad(go);
    return go->AddComponent<GamePlayModeController>();
}

GamePlayMode GamePlayModeController::Current() {
    auto* c = Services::Find<GamePlayModeController>();
    return c ? c->gamePlayMode : GamePlayMode::NORMAL;
}

void GamePlayModeController::Awake() {
    auto* existing = Services::Find<GamePlayModeController>();
    // A second controller removes its whole object and returns before binding, so the first one's
    // mode stays in force.
    if (existing && existing != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Services::Bind(this, Services::Scope::App);
}

void GamePlayModeController::OnDestroy() { Services::Unbind(this); }
