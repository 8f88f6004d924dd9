// SDL window and GL context creation, the letterbox, the end-of-frame screenshot and the swap.
#include "platform/render/Display.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/GLDevice.h"
#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;
std::string g_pendingShot;
bool g_pendingWholeWindow = false;
bool g_hookInstalled = false;
GLsync g_lastFrame = nullptr;

// The window itself never multisamples: the renderer multisamples the scene in a target of its own and
// resolves it into the window, so the UI on top (smoothed by its own shapes' edges) is drawn once per
// pixel rather than once per sample, and cameras can keep settled layers in that target's format.
bool CreateWindowAndContext(int w, int h, const std::string& title, std::string& error) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    g_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!g_window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    g_context = SDL_GL_CreateContext(g_window);
    if (!g_context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
        return false;
    }
    return true;
}

void WriteScreenshot(const std::string& path, bool wholeWindow) {
    const int w = wholeWindow ? Screen::windowWidth : Screen::width, h = wholeWindow ? Screen::windowHeight : Screen::height;
    const int x0 = wholeWindow ? 0 : Screen::viewportX, y0 = wholeWindow ? 0 : Screen::viewportY;
    std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up, PNG rows top-down; the alpha channel is meaningless in a window.
    std::vector<unsigned char> rgb(std::size_t(w) * std::size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* s = &pixels[(std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 4];
            unsigned char* d = &rgb[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3];
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
        LogError("Display: cannot write the screenshot " + path);
        return;
    }
    EventLog::Emit("screenshot", {{"file", path}});
}

void EndFrame() {
    if (!g_window) return;
    if (!g_pendingShot.empty()) {
        std::string path;
        path.swap(g_pendingShot);
        WriteScreenshot(path, g_pendingWholeWindow);
    }
    SDL_GL_SwapWindow(g_window);
    // Keep at most one frame queued behind this one. Drivers without a screen to pace them (the
    // offscreen and software ones) never block in the swap, so their command queue, with every
    // buffer the frames uploaded, would otherwise grow for as long as the game runs.
    if (g_lastFrame) {
        glClientWaitSync(g_lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1'000'000'000));
        glDeleteSync(g_lastFrame);
    }
    g_lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace

Display::Viewport Display::Letterbox(int ww, int wh) {
    ww = std::max(ww, 1);
    wh = std::max(wh, 1);
    // Integer arithmetic so the same window always gives the same pixels.
    int w = ww, h = ww * 16 / 9;
    if (h > wh) {
        h = wh;
        w = wh * 9 / 16;
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    return {(ww - w) / 2, (wh - h) / 2, w, h};
}

bool Display::Open(int width, int height, const std::string& title, std::string& error) {
    if (g_window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    if (!CreateWindowAndContext(width, height, title, error)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(g_window, g_context);
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available (got " + std::to_string(epoxy_gl_version()) + ")";
        Close();
        return false;
    }
    // Adaptive vsync first (tears rather than stalls on a late frame), plain vsync otherwise.
    if (vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    GLDevice::OnContextCreated();
    Screen::headless = false;
    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) Screen::dpi = ddpi;
    UpdateViewport();
    if (!g_hookInstalled) {
        g_hookInstalled = true;
        // Meshes that outlive a window nobody closed must not free buffers into a dead context.
        std::atexit([] { GLDevice::OnContextLost(); });
        Engine::Hooks().endFrame.push_back([] { EndFrame(); });
    }
    Log(std::string("Display: ") + SDL_GetCurrentVideoDriver() + " video driver, " +
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", GL " +
        reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

void Display::Close() {
    if (!g_window) return;
    g_pendingShot.clear();
    if (g_lastFrame) glDeleteSync(g_lastFrame);
    g_lastFrame = nullptr;
    GLDevice::OnContextLost();
    if (g_context) SDL_GL_DeleteContext(g_context);
    SDL_DestroyWindow(g_window);
    g_context = nullptr;
    g_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Back to the virtual screen, so conversions keep working after the window is gone.
    Screen::width = Screen::windowWidth = 1080;
    Screen::height = Screen::windowHeight = 1920;
    Screen::viewportX = Screen::viewportY = 0;
    Screen::headless = true;
}

bool Display::IsOpen() { return g_window != nullptr; }

void Display::UpdateViewport() {
    if (!g_window) return;
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(g_window, &ww, &wh);
    Viewport v = Letterbox(ww, wh);
    Screen::windowWidth = ww;
    Screen::windowHeight = wh;
    Screen::viewportX = v.x;
    Screen::viewportY = v.y;
    Screen::width = v.width;
    Screen::height = v.height;
}

void Display::OnWindowEvent(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return;
    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
        e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
        e.window.event == SDL_WINDOWEVENT_RESTORED)
        UpdateViewport();
}

void Display::RequestScreenshot(const std::string& path, bool wholeWindow) {
    if (!g_window) {
        LogError("Display: no window to take the screenshot " + path + " from");
        return;
    }
    g_pendingShot = path;
    g_pendingWholeWindow = wholeWindow;
}

std::string Display::DriverName() {
    const char* d = g_window ? SDL_GetCurrentVideoDriver() : nullptr;
    return d ? d : "";
}

bool Display::ShowsNothing(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }
bool Display::ShowsNothing() { return g_window && ShowsNothing(DriverName()); }

bool Display::IsFullscreen() {
    return g_window && (SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Display::ToggleFullscreen() {
    if (!g_window) return;
    // Desktop full screen keeps the monitor's mode, so toggling never flickers through a mode change.
    if (SDL_SetWindowFullscreen(g_window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        LogError(std::string("Display: cannot change full screen: ") + SDL_GetError());
    UpdateViewport();
}

SDL_Window* Display::Window() { return g_window; }
void* Display::GLContext() { return g_context; }

}  // namespace engine
