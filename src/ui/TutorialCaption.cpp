// Eases a caption's opacity and size towards its trigger's target every frame.
#include "ui/TutorialCaption.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Factory.h"
#include "state/Localization.h"
#include <algorithm>
#include <cmath>

// Creates a text element and attaches the component that animates it. SetTrigger merely moves the
// target; Update then walks the current opacity towards it, writes it to the canvas group and
// derives the scale from the same value. A new caption stays invisible until its first "draw".
TutorialCaption* TutorialCaption::Build(engine::Transform* parent, const std::string& name, const std::string& key, float y,
                                        float fontSize, bool onPanel) {
    namespace ui = engine::ui;
    ui::Text* t = ui::MakeText(parent, name, Tr(key), ui::TextRole::Title, ui::Placing::At({0.5f, 0.0f}, {0, y}, {1000, 150}),
                               onPanel ? ui::style::kDarkText : glm::vec4(1.0f));
    t->style.fontSize = fontSize;
    t->style.outlineWidth = onPanel ? 0.0f : 5.0f;
    t->style.bestFit = true;
    return t->gameObject().AddComponent<TutorialCaption>();
}

void TutorialCaption::Awake() {
    group_ = gameObject().GetComponent<engine::ui::CanvasGroup>();
    if (!group_) group_ = gameObject().AddComponent<engine::ui::CanvasGroup>();
    group_->alpha = 0.0f;
    group_->blocksRaycasts = false;
    group_->interactable = false;
}

void TutorialCaption::SetTrigger(const std::string& name) {
    if (name != "draw" && name != "erase") return;
    target_ = name == "draw" ? 1.0f : 0.0f;
    engine::EventLog::Emit("tutorial_caption", {{"caption", gameObject().name}, {"trigger", name}});
}

void TutorialCaption::Update() {
    const float step = engine::Time::deltaTime / (target_ > alpha_ ? kInSeconds : kOutSeconds);
    // The clamp stops a long frame from passing the target. Once both are equal the second branch
    // returns the target, so the value rests there.
    alpha_ = target_ > alpha_ ? std::min(target_, alpha_ + step) : std::max(target_, alpha_ - step);
    if (group_) group_->alpha = alpha_;
    // A small overshoot on the way in, as the look's popups do.
    const float t = alpha_;
    // On the way in the scale runs from 0.8 at opacity 0 through 1.02 at 0.5 to 1.0 at full. On
    // the way out it stays 1.
    const float s = target_ > 0.0f ? 0.8f + 0.2f * t + 0.12f * std::sin(t * 3.14159f) : 1.0f;
    transform().setLocalScale({s, s, 1.0f});
}
