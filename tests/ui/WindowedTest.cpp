// The windowed path: the ImGui renderer starts on the display's GL context and draws where layout says.
#include "UiFixture.h"
#include "platform/render/Display.h"
#include "platform/ui/Factory.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stb_image.h>
#include <string>

using namespace engine::ui;

TEST(WindowedUiTest, ButtonIsDrawnAtItsLaidOutPlace) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a driver the caller chose (x11 under xvfb-run) is kept
    engine::Engine::Reset();
    engine::Input::Reset();
    engine::Display::vsync = false;
    std::string error;
    // A window wider than 9:16 so the viewport is letterboxed and the offset matters.
    if (!engine::Display::Open(700, 960, "ui test", error)) GTEST_SKIP() << "no display: " << error;
    engine::Input::Install();
    UISystem::Install(false);

    Canvas* canvas = MakeCanvas("canvas");
    MakeImage(canvas, "sky", Shape::Rect, Placing::Fill(), Hex(0x7EC8F5));
    MakeButton(canvas, "defaultStartButton", "Start", ButtonStyle::Primary, {0, -600});
    engine::Engine::RunFrame(1.0f / 60.0f);
    std::string file = (std::filesystem::temp_directory_path() / ("qv_ui_" + std::to_string(getpid()) + ".png")).string();
    engine::Display::RequestScreenshot(file);
    engine::Engine::RunFrame(1.0f / 60.0f);

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "no screenshot at " << file;
    glm::vec2 centre;
    ASSERT_TRUE(UISystem::ScreenCenterOf("defaultStartButton", centre));
    // Viewport pixels (origin bottom-left) to image pixels (origin top-left); the shot holds the
    // viewport alone or the whole window with its bars. Sample beside the label, not on its text.
    bool whole = w == engine::Screen::windowWidth && w != engine::Screen::width;
    auto at = [&](glm::vec2 v) {
        int x = int(v.x) + (whole ? engine::Screen::viewportX : 0);
        int y = h - 1 - (int(v.y) + (whole ? engine::Screen::viewportY : 0));
        return px + (size_t(y) * size_t(w) + size_t(x)) * 4;
    };
    glm::vec2 side = centre + glm::vec2(0.4f * engine::Screen::width * 840.0f / 1080.0f, 0.0f);
    unsigned char* b = at(side);
    EXPECT_NEAR(b[0], 0x3C, 24);
    EXPECT_NEAR(b[1], 0xCB, 24);
    EXPECT_NEAR(b[2], 0x5A, 24);
    unsigned char* s = at({5.0f, float(engine::Screen::height) - 5.0f});
    EXPECT_NEAR(s[2], 0xF5, 24);  // the sky fills the viewport's top-left corner
    stbi_image_free(px);
    std::remove(file.c_str());

    UISystem::Shutdown();
    engine::Display::Close();
    engine::Engine::Reset();
}
