// The pop-up note of the result panels: scales in, holds, fades out on real time (a video's pause stops game time).
#include "progression/Toast.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Factory.h"

namespace ui = engine::ui;

namespace toast {

// Shows one note at a time per parent by destroying a child named "toast" before building the new
// one. Two tweens then start together, one for the scale and one for the delayed fade. The note
// destroys itself about 2 seconds later (1.6 of delay, 0.4 of fade), so a caller must not hold on
// to the returned pointer. A null parent gives null.
engine::GameObject* Show(engine::Transform* parent, const std::string& text) {
    if (!parent) return nullptr;
    if (engine::Transform* old = parent->Find("toast")) engine::GameObject::Destroy(&old->gameObject());
    ui::Image* pill = ui::MakePanel(parent, "toast", ui::Placing::At({0.5f, 0.5f}, {0, 330}, {760, 130}), ui::Hex(0x1E2433, 0.92f));
    pill->cornerRadius = 65.0f;
    pill->raycastTarget = false;
    ui::Text* label = ui::MakeText(pill, "toastText", text, ui::TextRole::Body, ui::Placing::Fill(), glm::vec4(1.0f));
    label->raycastTarget = false;
    auto* group = pill->gameObject().AddComponent<ui::CanvasGroup>();
    group->interactable = false;
    // Lets presses through to the buttons the note may cover.
    group->blocksRaycasts = false;
    engine::Ref<ui::CanvasGroup> g(group);
    engine::GameObject* go = &pill->gameObject();
    go->transform().setLocalScale(glm::vec3(0.8f));
    engine::Tween::Scale(go->transform(), glm::vec3(1.0f), 0.25f).SetEase(engine::Ease::OutBack).SetUpdate(true).SetLink(go);
    engine::Tween::Value(1.0f, 0.0f, 0.4f, [g](float a) {
        if (g) g->alpha = a;
    })
        .SetDelay(1.6f)
        .SetUpdate(true)
        .SetLink(go)
        .OnComplete([g] {
            if (g) engine::GameObject::Destroy(&g->gameObject());
        });
    return go;
}

}  // namespace toast
