// A full-screen cover that fades in (Show) or out (Hide) over a canvas group, blocking touches while it moves.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include <functional>

class LoadingView : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    float fadeDuration = 2.0f;
    bool isFading = false;

    // cb(true) when the fade starts, cb(false) when it is done; a call while a fade runs is ignored.
    void Show(std::function<void(bool)> cb = {}) { Fading(1.0f, fadeDuration, std::move(cb)); }
    void Show(float duration, std::function<void(bool)> cb) { Fading(1.0f, duration, std::move(cb)); }
    void Hide(std::function<void(bool)> cb = {}) { Fading(0.0f, fadeDuration, std::move(cb)); }
    void Hide(float duration, std::function<void(bool)> cb) { Fading(0.0f, duration, std::move(cb)); }


    // A cover of one colour on a canvas of its own (fully shown), with this component on it.
    static LoadingView* Create(const char* name, glm::vec4 colour, int sortingOrder);

private:
    void Fading(float end, float duration, std::function<void(bool)> cb);
    engine::TweenHandle tween_;
};
