// The render pass of the frame: every enabled camera in depth order draws sky, meshes, lines and particles.
#pragma once
#include <string>
#include <cstddef>

namespace engine {

class Camera;
class GameObject;

class Renderer {
public:
    // Registers the render hook. Headless, the hook draws nothing and makes no GL call, while
    // every render component keeps its state, so game logic runs the same with or without a window.
    static void Install(bool headless);
    // Samples per pixel (0, 2 or 4) of the scene, in the renderer's own target (the window has none).
    // Samples per pixel (0, 2 or 4); kAutomatic: 4, or none when the GL is a software rasteriser.
    static constexpr int kAutomatic = -1;
    // Whether a GL_RENDERER name is a software rasteriser (llvmpipe, softpipe, swrast, SwiftShader).
    static bool SoftwareRasteriser(const std::string& glRenderer);
    static void SetMultisampling(int samples);
    static int multisampling();
    // Cameras that clear their whole rect keep their still opaque meshes in a layer drawn once and copied
    // in each frame (see SettledLayer.h). On by default; off draws every mesh every frame.
    static void SetSettledLayers(bool on);
    static bool settledLayers();
    static bool installed();
    static bool headless();

    // What the last windowed frame drew (for the benchmark and the tests).
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int shadows = 0;
        int settled = 0;      // meshes copied in from settled layers rather than drawn
        int layerBuilds = 0;  // settled layers drawn afresh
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
