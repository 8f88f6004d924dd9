// Which kind of battle scene is active (league or endless); one object that survives scene loads.
#pragma once
#include "platform/core/GameObject.h"

enum class GamePlayMode { NORMAL = 0, ENDLESS = 1 };

class GamePlayModeController : public engine::Component {
public:
    static inline GamePlayModeController* instance = nullptr;
    GamePlayMode gamePlayMode = GamePlayMode::NORMAL;

    // Returns the surviving controller, creating it on first use.
    static GamePlayModeController* Ensure();
    void Awake() override;
    void OnDestroy() override;
};
