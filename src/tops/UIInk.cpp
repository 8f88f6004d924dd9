// A slider that shows the ink left; a new budget snaps it, drawing eases it down.
#include "tops/UIInk.h"
#include "platform/core/Time.h"
#include "platform/ui/Controls.h"
#include "state/Data.h"
#include <algorithm>

void UIInk::Start() {
    if (!slider) return;
    slider->maxValue = Data::MaxInk;
    slider->SetValueWithoutNotify(Data::MaxInk - Data::CurrInk);
}

void UIInk::Update() {
    if (!slider) return;
    const float target = Data::MaxInk - Data::CurrInk;
    if (slider->maxValue != Data::MaxInk) {
        slider->maxValue = Data::MaxInk;
        slider->SetValueWithoutNotify(target);
        return;
    }
    const float step = speed * engine::Time::deltaTime;
    const float v = slider->value();
    slider->SetValueWithoutNotify(v + std::clamp(target - v, -step, step));
}
