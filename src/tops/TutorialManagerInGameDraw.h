// The first-run drawing hint: shows the panel's tutorial hand until the player first touches the screen.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

class DrawLine;

class TutorialManagerInGameDraw : public engine::Component {
public:
    engine::Ref<DrawLine> drawLine;
    engine::Ref<engine::GameObject> tutorialDlawObj;

    void Start() override;
    void Update() override;

private:
    engine::Routine Appear();
    engine::Routine Leave();
    bool armed_ = false;     // the tap detector is listening
    bool leaving_ = false;
};
