// A slider that shows the ink left, easing toward the current value.
#pragma once
#include "platform/core/GameObject.h"

namespace engine::ui { class Slider; }

class UIInk : public engine::Component {
public:
    engine::Ref<engine::ui::Slider> slider;
    float speed = 1.0f;  // slider units per second

    void Start() override;
    void Update() override;
};
