// Runs the fade-in; a panel still fully transparent lets presses through to what is under it.
#include "ui/UICanvasGroupFade.h"
#include "platform/core/Time.h"
#include <algorithm>

void UICanvasGroupFade::Start() {
    started_ = true;
    if (!canvasGroup) canvasGroup = gameObject().GetComponent<engine::ui::CanvasGroup>();
    if (PlayOnAwake) StartRoutine(Fade());
}

void UICanvasGroupFade::OnEnable() {
    // A panel shown again fades in again.
    if (started_ && PlayOnAwake) StartRoutine(Fade());
}

engine::Routine UICanvasGroupFade::Fade() {
    if (canvasGroup) {
        canvasGroup->interactable = true;
        canvasGroup->alpha = 0.0f;
        // An invisible panel must not swallow the presses meant for what shows through it.
        canvasGroup->blocksRaycasts = false;
    } else {
        co_await engine::NextFrame();
    }
    // Real time: a panel that stops the game clock (the settings in a battle) must still fade in.
    co_await engine::WaitRealtime(delay);
    while (canvasGroup && canvasGroup->alpha < 1.0f) {
        canvasGroup->alpha = std::min(1.0f, canvasGroup->alpha + speed * engine::Time::unscaledDeltaTime);
        canvasGroup->blocksRaycasts = canvasGroup->alpha > 0.0f;
        co_await engine::NextFrame();
    }
}
