// A tutorial caption that pops in on its "draw" trigger and fades out on "erase".
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include <string>

class TutorialCaption : public engine::Component {
public:
    static constexpr float kInSeconds = 0.3f;
    static constexpr float kOutSeconds = 0.25f;

    // A caption of a text key, centred y reference pixels above the screen's bottom: white with a dark
    // outline over the scene, or dark (onPanel) inside the bright drawing panel.
    static TutorialCaption* Build(engine::Transform* parent, const std::string& name, const std::string& key, float y,
                                  float fontSize, bool onPanel = false);

    // "draw" or "erase"; other names do nothing.
    void SetTrigger(const std::string& name);
    bool shown() const { return target_ > 0.0f; }

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::ui::CanvasGroup> group_;
    float alpha_ = 0.0f, target_ = 0.0f;
};
