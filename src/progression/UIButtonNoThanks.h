// A secondary button that appears late and fades in, so the paid offer is read first.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

class UIButtonNoThanks : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    static constexpr float kPressableAlpha = 0.9f;
    float delay = 1.5f;  // seconds before it starts to fade in
    float speed = 2.0f;  // alpha per second
    double time_ = 0.0;

    void OnEnable() override;
    void Update() override;
};
