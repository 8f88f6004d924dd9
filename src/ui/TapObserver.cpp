// Moves the tap detector through its states from the first finger (or the mouse) each frame.
#include "ui/TapObserver.h"
#include "platform/input/Input.h"

namespace {

// The first touch's press this frame, if one began.
bool PressBegan(glm::vec2& at) {
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        engine::Touch t = engine::Input::GetTouch(i);
        if (t.phase == engine::TouchPhase::Began) {
            at = t.position;
            return true;
        }
    }
    if (engine::Input::GetMouseButtonDown(0)) {
        at = engine::Input::mousePosition();
        return true;
    }
    return false;
}

bool PressReleased() {
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        auto phase = engine::Input::GetTouch(i).phase;
        if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled) return true;
    }
    return engine::Input::GetMouseButtonUp(0);
}

bool FingerZeroDown() {
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (engine::Input::GetTouch(i).fingerId == 0) return true;
    return engine::Input::GetMouseButton(0);
}

}  // namespace

void TapObserver::Update() {
    using S = TAP_STATUS;
    glm::vec2 at{0.0f};
    switch (tapStatus) {
        case S::UP:
            if (PressBegan(at)) tapStatusNext = Contains(at.x, at.y) ? S::TAP : S::DOWN;
            break;
        case S::TAP:
            if (PressReleased()) tapStatusNext = S::END;
            break;
        case S::END: tapStatusNext = S::UP; break;
        case S::DOWN:
        case S::CANCEL:
            if (!FingerZeroDown()) tapStatusNext = S::UP;
            break;
        case S::NONE: break;
    }
    // A callback may queue the next status itself; the chain ends at a status without one.
    while (tapStatusNext != S::NONE) {
        tapStatus = tapStatusNext;
        tapStatusNext = S::NONE;
        const std::function<void()>* cb = tapStatus == S::TAP ? &callbackFunctionTap
                                          : tapStatus == S::END ? &callbackFunctionEnd
                                          : tapStatus == S::CANCEL ? &callbackFunctionCancel
                                                                   : nullptr;
        if (!cb || !*cb) break;
        (*cb)();
    }
}
