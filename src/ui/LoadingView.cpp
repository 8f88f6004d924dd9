// The fade cover: a tween of the canvas group's alpha, touches blocked until it has cleared.
#include "ui/LoadingView.h"
#include "platform/ui/Factory.h"

namespace ui = engine::ui;

// Builds a cover and fades it by tweening its canvas group's alpha. Show and Hide both end in
// Fading, which blocks touches, runs the tween and reports start and finish through cb.
LoadingView* LoadingView::Create(const char* name, glm::vec4 colour, int sortingOrder) {
    ui::Canvas* canvas = ui::MakeCanvas(name, sortingOrder);
    ui::MakeImage(canvas, std::string(name) + "Cover", ui::Shape::Rect, ui::Placing::Fill(), colour);
    auto* group = canvas->gameObject().AddComponent<ui::CanvasGroup>();
    auto* view = canvas->gameObject().AddComponent<LoadingView>();
    view->canvasGroup = group;
    return view;
}

void LoadingView::Fading(float end, float duration, std::function<void(bool)> cb) {
    ui::CanvasGroup* group = canvasGroup.get();
    // A refused call returns before cb, so its caller hears nothing.
    if (isFading || !group) return;
    isFading = true;
    if (cb) cb(true);
    group->blocksRaycasts = true;
    // The tween's callbacks run in later frames and test this reference before using the
    // component.
    engine::Ref<LoadingView> self = this;
    tween_ = engine::Tween::Value(group->alpha, end, duration, [self](float a) {
                 if (self && self->canvasGroup) self->canvasGroup->alpha = a;
             })
                 .SetEase(engine::Ease::Linear)
                 .SetLink(&gameObject())
                 .OnComplete([self, end, cb] {
                     if (!self) return;
                     // Hide ends at 0 and frees touches; Show ends at 1 and keeps them blocked.
                     if (ui::CanvasGroup* g = self->canvasGroup.get()) g->blocksRaycasts = end > 0.0f;
                     // Cleared before cb, so cb may start the next fade.
                     self->isFading = false;
                     if (cb) cb(false);
                 });
}
