// Fades a panel in: its canvas group goes from transparent to opaque after a delay, at a set speed.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Canvas.h"

class UICanvasGroupFade : public engine::Component {
public:
    bool PlayOnAwake = true;
    float delay = 0.0f;
    float speed = 4.0f;  // alpha a second
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    float time = 0.0f;

    void Start() override;
    void OnEnable() override;

private:
    engine::Routine Fade();
    bool started_ = false;
};
