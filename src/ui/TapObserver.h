// A screen-rectangle tap detector: a press that starts inside the rectangle, then its release.
#pragma once
#include "platform/core/GameObject.h"
#include <functional>

class TapObserver : public engine::Component {
public:
    enum class TAP_STATUS { NONE = -1, UP = 0, DOWN = 1, TAP = 2, END = 3, CANCEL = 4 };

    TAP_STATUS tapStatus = TAP_STATUS::UP;
    TAP_STATUS tapStatusNext = TAP_STATUS::NONE;
    // Screen pixels of the game viewport, origin bottom-left.
    int x = 0, y = 0, w = 100, h = 100;
    std::function<void()> callbackFunctionTap;
    std::function<void()> callbackFunctionEnd;
    std::function<void()> callbackFunctionCancel;

    bool Contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
    void Update() override;
};
