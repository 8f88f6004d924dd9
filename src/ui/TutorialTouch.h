// A touch area of a tutorial: its rectangle on screen, handed to the tap detector with the manager's callbacks.
#pragma once
#include "platform/core/GameObject.h"
#include "ui/TapObserver.h"
#include <functional>
#include <glm/vec4.hpp>
#include <optional>

class TutorialTouch : public engine::Component {
public:
    // Where the area is now, in viewport units (x, y of the lower-left corner, width, height); it stands
    // in for the projected collider, so an area with no shape yet is simply none.
    std::function<std::optional<glm::vec4>()> area;
    std::function<void()> touchEndFunc;
    std::function<void()> touchTapFunc;
    float boundsX = 0.0f, boundsY = 0.0f, boundsWidth = 0.0f, boundsHeight = 0.0f;
    engine::Ref<TapObserver> tapObserver;

    // Projects the area onto the detector's rectangle and hands it the callbacks; without an area
    // or a detector it does nothing, and no callback will ever run.
    void TapObserberSetup();
    void BoundsUpdate() { TapObserberSetup(); }
    void SetFunc();

    void Awake() override;
};
