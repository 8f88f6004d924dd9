// The first-touch input helper the drawing panel and steering read: finger 0, or the mouse.
#pragma once
#include <glm/vec2.hpp>

class UtilityToucher {
public:
    static bool GetMouseDown();             // the first touch began this frame
    static bool GetMouse();                 // the first touch is held
    static glm::vec2 GetMousePosition();    // screen pixels, origin bottom-left
    static bool IsTouchOnUI();              // that position is over a UI element that takes presses
};
