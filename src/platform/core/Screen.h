// The game's screen: the letterboxed portrait viewport inside the window (or a virtual one headless).
#pragma once

namespace engine {

struct Screen {
    // Size of the game viewport in pixels; headless it is the 1080 x 1920 reference screen.
    static inline int width = 1080;
    static inline int height = 1920;
    // Where that viewport sits in the window (pixels from the window's bottom-left corner).
    static inline int viewportX = 0;
    static inline int viewportY = 0;
    static inline int windowWidth = 1080;
    static inline int windowHeight = 1920;
    static inline bool headless = true;
    static inline float dpi = 160.0f;
};

}  // namespace engine
