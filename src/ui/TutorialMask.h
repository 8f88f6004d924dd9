// The tutorials' darkening: images whose opacity follows the mask's "_BaseAlpha" and "_HollowAlpha".
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Graphics.h"
#include <functional>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

class TutorialMask : public engine::Component {
public:
    float baseAlpha = 0.0f;    // "_BaseAlpha": the dim around the highlighted area
    float hollowAlpha = 0.0f;  // "_HollowAlpha": the highlighted area itself closing over
    // The highlighted area in viewport units (x, y, width, height), followed every frame.
    std::function<std::optional<glm::vec4>()> hole;

    // A full-screen dim with a hole: four dark panes around it and one over it (the hollow).
    static TutorialMask* Build(engine::Transform* parent, const std::string& name);

    void LateUpdate() override;
    void Start() override { LateUpdate(); }

private:
    struct Part {
        engine::Ref<engine::ui::Image> image;
        float full = 1.0f;
    };
    void Place(const glm::vec4& r);
    std::vector<Part> base_, hollow_;
};

// The next value of a mask fade after dt seconds: it moves at `rate` a second and never passes target.
float MaskFadeStep(float value, float rate, float target, float dt);

// Waits `wait` seconds, then fades the property from its value then to target over animateTime seconds
// of frame time. Owned by whoever starts it; a mask that goes away ends it.
engine::Routine MaskAlphaChanger(engine::Ref<TutorialMask> mask, float TutorialMask::*property, float animateTime,
                                 float target, float wait);
