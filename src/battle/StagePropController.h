// Shows or hides every mesh of an arena's decoration set, following the player's (debug) setting.
#pragma once
#include "platform/core/GameObject.h"

class StagePropController : public engine::Component {
public:
    void SwitchProps(bool value);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    int subscription_ = 0;
};
