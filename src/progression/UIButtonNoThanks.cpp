// Late fade-in of the decline buttons.
#include "progression/UIButtonNoThanks.h"
#include "platform/core/Time.h"
#include <algorithm>

void UIButtonNoThanks::OnEnable() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject().AddComponent<engine::ui::CanvasGroup>();
    canvasGroup->interactable = false;
    canvasGroup->alpha = 0.0f;
    time_ = engine::Time::time;
}

void UIButtonNoThanks::Update() {
    if (!canvasGroup) return;
    if (engine::Time::time - time_ < delay) return;
    if (canvasGroup->alpha < 1.0f) canvasGroup->alpha = std::min(1.0f, canvasGroup->alpha + speed * engine::Time::deltaTime);
    // A button takes presses only once it can be seen: white on white, a faint one would be a trap.
    canvasGroup->interactable = canvasGroup->alpha >= kPressableAlpha;
}
