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
    if (engine::Time::time - time_ >= delay) canvasGroup->interactable = true;
    if (canvasGroup->interactable && canvasGroup->alpha < 1.0f)
        canvasGroup->alpha = std::min(1.0f, canvasGroup->alpha + speed * engine::Time::deltaTime);
}
