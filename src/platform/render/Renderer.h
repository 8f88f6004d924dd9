// The render pass of the frame: every enabled camera in depth order draws sky, meshes, lines and particles.
#pragma once
#include <cstddef>

namespace engine {

class Camera;
class GameObject;

class Renderer {
public:
    // Registers the render hook. Headless, the hook draws nothing and makes no GL call, while
    // every render component keeps its state, so game logic runs the same with or without a window.
    static void Install(bool headless);
    // Samples per pixel (0, 2 or 4) for the window and the renderer's own target; set before the window opens.
    static void SetMultisampling(int samples);
    static int multisampling();
    static bool installed();
    static bool headless();

    // What the last windowed frame drew (for the benchmark and the tests).
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int shadows = 0;
        std::size_t uploadedBytes = 0;  // vertex and index data sent to GL
    };
    static const Stats& lastFrame();

    // The render hook itself; does nothing headless or without an open display.
    static void RenderFrame();

    // Draws the meshes under root (nothing else) through cam into a new square RGBA texture with a
    // clear background, for icons made from models. Returns the GL texture, or 0 headless, without a
    // display or when size is not below the screen's. The caller owns it (ReleaseTexture).
    static unsigned RenderToTexture(Camera& cam, const GameObject& root, int size);
    static void ReleaseTexture(unsigned texture);
};

}  // namespace engine
