// Turns a tutorial area's viewport rectangle into the tap detector's screen rectangle.
#include "ui/TutorialTouch.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

void TutorialTouch::Awake() {
    if (!tapObserver) tapObserver = gameObject().GetComponent<TapObserver>();
}

void TutorialTouch::TapObserberSetup() {
    if (!area || !tapObserver) return;
    std::optional<glm::vec4> r = area();
    if (!r) return;
    boundsX = r->x;
    boundsY = r->y;
    boundsWidth = r->z;
    boundsHeight = r->w;
    const float sw = static_cast<float>(engine::Screen::width), sh = static_cast<float>(engine::Screen::height);
    tapObserver->x = static_cast<int>(boundsX * sw);
    tapObserver->y = static_cast<int>(boundsY * sh);
    tapObserver->w = static_cast<int>(boundsWidth * sw);
    tapObserver->h = static_cast<int>(boundsHeight * sh);
    // The element covers the area too, so a script's tap or a dump finds it where a finger would.
    if (auto* rt = gameObject().GetComponent<engine::ui::RectTransform>()) {
        rt->anchorMin = {boundsX, boundsY};
        rt->anchorMax = {boundsX + boundsWidth, boundsY + boundsHeight};
        rt->anchoredPosition = rt->sizeDelta = {0.0f, 0.0f};
    }
    SetFunc();
}

void TutorialTouch::SetFunc() {
    if (!tapObserver) return;
    if (touchEndFunc) {
        tapObserver->callbackFunctionEnd = touchEndFunc;
        tapObserver->callbackFunctionCancel = touchEndFunc;
    }
    if (touchTapFunc) tapObserver->callbackFunctionTap = touchTapFunc;
}
