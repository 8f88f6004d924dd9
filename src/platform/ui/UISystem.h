// The UI frame: layout of every canvas, pointer routing to controls, drawing through ImGui, and the
// queries the automation uses to find, list and tap elements by name.
#pragma once
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include <functional>
#include <string>
#include <vector>

namespace engine::ui {

class UISystem {
public:
    // Registers the ui hook (once). Windowed, the ImGui renderer starts on the current GL context
    // when the first frame finds one; headless, the same ImGui frame runs without a renderer.
    static void Install(bool headless);
    static void Shutdown();  // ends the renderer and the ImGui context (app exit)
    // One UI frame; the hook calls it, tests may too.
    static void Frame();
    // Headless frames skip layout and drawing while no finger is down; a check of every drawing path turns
    // this on to lay out and draw every frame anyway.
    static void SetDrawHeadless(bool always);

    // True when the finger's current position is over a UI element that blocks presses (or over an
    // ImGui debug window), so the game's own touch handling should leave it alone.
    static bool IsPointerOverUI(int fingerId = 0);
    static bool IsScreenPointOverUI(glm::vec2 screenPos);

    // Elements active in the hierarchy and visible (canvas-group alpha above 0), in drawing order,
    // each name once.
    static std::vector<std::string> ShownElementNames();
    // The text of every shown, enabled label with its element's name, in drawing order.
    struct ShownText {
        std::string element;
        std::string text;
    };
    // Texts marked verbatim (data such as player names) are left out.
    static std::vector<ShownText> ShownTexts();
    // The topmost shown element of that name; with requireInteractable, only one a tap could press.
    static GameObject* FindShown(const std::string& name, bool requireInteractable);
    static bool ScreenCenterOf(const std::string& name, glm::vec2& outScreenPos);

    // Projection for world-space canvases, set by whoever owns the camera.
    static inline std::function<bool(const glm::vec3& world, glm::vec2& screenPx)> worldToScreen;
    // Raised inside the ImGui frame after the game UI is drawn: debug panels add their windows here.
    static inline Event<> onImGui;
    // A press that moves this far (in viewport pixels, at the 1920-pixel reference height) turns
    // into a scroll of the enclosing scroll view.
    static inline float dragThreshold = 24.0f;
};

}  // namespace engine::ui
