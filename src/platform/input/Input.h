// Touches and the primary pointer (the mouse acts as finger 0), fed by SDL or by the automation.
#pragma once
#include <glm/glm.hpp>
#include <vector>

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // game-viewport pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Stationary;
    int tapCount = 1;
};

class Input {
public:
    // Registers the beginFrame hook that applies queued events; safe to call more than once.
    static void Install();
    // Called by the app's event pump; window coordinates become viewport pixels (bottom-left origin).
    static void ProcessSDLEvent(const SDL_Event& event);
    // The automation's pointer, already in viewport pixels; goes through the same queue as SDL events.
    static void InjectPointer(int fingerId, TouchPhase phase, glm::vec2 screenPos);

    static int touchCount();
    static Touch GetTouch(int i);  // out of range gives a default touch
    // Button 0 is finger 0; other buttons never report pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();  // last known position of finger 0 or the hovering mouse

    static inline bool touchSupported = true;
    static inline bool multiTouchEnabled = true;

    // Drops every touch and queued event (tests, scene resets).
    static void Reset();
    // The beginFrame step: retires last frame's Ended/Canceled touches and applies queued events so
    // that Began and Ended each stay visible for exactly one frame.
    static void BeginFrame();

    // Window pixels (origin top-left, SDL's convention) to game-viewport pixels (origin bottom-left).
    static glm::vec2 WindowToViewport(glm::vec2 windowPos);

    // Lets another module (the UI's debug windows) see raw SDL events without Input knowing it.
    static inline void (*sdlEventListener)(const SDL_Event&) = nullptr;
};

}  // namespace engine
