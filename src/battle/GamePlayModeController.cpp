// The surviving play-mode holder and its single-instance rule.
#include "battle/GamePlayModeController.h"

// Keeps one mode holder alive across scene loads: Ensure creates it on demand, and Awake removes
// any later duplicate.
GamePlayModeController* GamePlayModeController::Ensure() {
    if (instance) return instance;
    engine::GameObject* go = engine::GameObject::Create("GamePlayModeController");
    engine::GameObject::DontDestroyOnLoad(go);
    return go->AddComponent<GamePlayModeController>();
}

void GamePlayModeController::Awake() {
    if (instance && instance != this) {
        // Returning early leaves instance on the first holder, whose gamePlayMode is kept.
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance = this;
}

void GamePlayModeController::OnDestroy() {
    if (instance == this) instance = nullptr;
}
