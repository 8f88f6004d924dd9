// Which kind of battle scene is active (league or endless); one object that survives scene loads, bound as an app service.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Services.h"

enum class GamePlayMode { NORMAL = 0, ENDLESS = 1 };

class GamePlayModeController : public engine::Component {
public:
    GamePlayMode gamePlayMode = GamePlayMode::NORMAL;

    // Returns the surviving controller, creating it on first use.
    static GamePlayModeController* Ensure();
    // The mode of the surviving controller; a league battle when there is none.
    static GamePlayMode Current();
    void Awake() override;
    void OnDestroy() override;
};
