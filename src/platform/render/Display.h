// The window and its OpenGL 3.3 context; keeps the letterboxed 9:16 game viewport in Screen.
#pragma once
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Display {
public:
    // Opens a resizable window (540 x 960 by default) with a GL 3.3 core context, 4x multisampling
    // when the driver offers it. On failure returns false with the reason in error.
    static bool Open(int width, int height, const std::string& title, std::string& error);
    static bool Open(std::string& error) { return Open(540, 960, "Quorvane", error); }
    static void Close();
    static bool IsOpen();

    // Set before Open: swap on the display's refresh (true) or as fast as possible.
    static inline bool vsync = true;

    // The app forwards window events from its event pump; resizes recompute the viewport.
    static void OnWindowEvent(const SDL_Event& e);
    // Recomputes the letterboxed viewport from the drawable size (Open and resizes call it).
    static void UpdateViewport();

    // The game viewport (without letterbox bars) written as PNG at the end of this frame (after
    // the UI, before the swap), then the event "screenshot" {"file": path} is logged.
    // Without an open display it does nothing but say so.
    // The game's picture at the end of this frame; with wholeWindow, the window with its bars.
    static void RequestScreenshot(const std::string& path, bool wholeWindow = false);

    // The SDL video driver the window opened on ("x11", "wayland", "offscreen", ...), empty without one.
    static std::string DriverName();
    // True when that driver puts nothing on a screen (offscreen, dummy): nobody can see or play the window.
    static bool ShowsNothing();
    static bool ShowsNothing(const std::string& driver);

    // Desktop full screen on and off (the window keeps its letterboxed portrait layout either way).
    static void ToggleFullscreen();
    static bool IsFullscreen();

    static SDL_Window* Window();
    static void* GLContext();

    // The letterbox rule on its own: the largest 9:16 rectangle centred in a window.
    struct Viewport {
        int x, y, width, height;
    };
    static Viewport Letterbox(int windowWidth, int windowHeight);
};

}  // namespace engine
