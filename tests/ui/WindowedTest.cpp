// The windowed path: the ImGui renderer starts on the display's GL context and draws where layout says.
#include "UiFixture.h"
#include "platform/render/Display.h"
#include "platform/ui/Factory.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stb_image.h>
#include <string>

using namespace engine::ui;

namespace {

bool OpenWindow(int w, int h, std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a driver the caller chose (x11 under xvfb-run) is kept
    engine::Engine::Reset();
    engine::Input::Reset();
    engine::Display::vsync = false;
    if (!engine::Display::Open(w, h, "ui test", error)) return false;
    engine::Input::Install();
    UISystem::Install(false);
    return true;
}

void CloseWindow() {
    UISystem::Shutdown();
    engine::Display::Close();
    engine::Engine::Reset();
}

// Draws a frame that takes a screenshot and returns its pixels (the caller frees them), null without one.
unsigned char* Shoot(const std::string& name, int channels, int& w, int& h, std::string& file) {
    engine::Engine::RunFrame(1.0f / 60.0f);
    file = (std::filesystem::temp_directory_path() / (name + std::to_string(getpid()) + ".png")).string();
    engine::Display::RequestScreenshot(file);
    engine::Engine::RunFrame(1.0f / 60.0f);
    int n = 0;
    return stbi_load(file.c_str(), &w, &h, &n, channels);
}

}  // namespace

TEST(WindowedUiTest, ButtonIsDrawnAtItsLaidOutPlace) {
    std::string error;
    // A window wider than 9:16 so the viewport is letterboxed and the offset matters.
    if (!OpenWindow(700, 960, error)) GTEST_SKIP() << "no display: " << error;

    Canvas* canvas = MakeCanvas("canvas");
    MakeImage(canvas, "sky", Shape::Rect, Placing::Fill(), Hex(0x7EC8F5));
    MakeButton(canvas, "defaultStartButton", "Start", ButtonStyle::Primary, {0, -600});
    int w = 0, h = 0;
    std::string file;
    unsigned char* px = Shoot("qv_ui_", 4, w, h, file);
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
    CloseWindow();
}

TEST(WindowedUiTest, AnOpaqueCardsShadowLooksAsIfDrawnWhole) {
    // Under an opaque card the shadow is left out; around it, it must come out as under a card that lets
    // the whole shadow show through (one step short of opaque), pixel for pixel. Both shapes that take the
    // short cut, and a circle with a big offset whose body sticks out of its shadow.
    std::string error;
    if (!OpenWindow(540, 960, error)) GTEST_SKIP() << "no display: " << error;

    Canvas* canvas = MakeCanvas("canvas");
    MakeImage(canvas, "sky", Shape::Rect, Placing::Fill(), Hex(0x7EC8F5));
    struct Card {
        Shape shape;
        float y;
        glm::vec2 size;
        glm::vec2 offset;
    };
    const Card cards[] = {{Shape::RoundedRect, 500, {420, 300}, {0, -10}},
                          {Shape::Rect, 0, {420, 200}, {6, -10}},
                          {Shape::Circle, -500, {260, 260}, {0, -40}}};
    for (const Card& c : cards)
        for (int side = 0; side < 2; ++side) {
            Image* img = MakePanel(canvas, "card", Placing::At({0.5f, 0.5f}, {side == 0 ? -260.0f : 260.0f, c.y}, c.size),
                                   Hex(0xFFFFFF, side == 0 ? 1.0f : 254.0f / 255.0f));
            img->shape = c.shape;
            img->shadowOffset = c.offset;
        }
    int w = 0, h = 0;
    std::string file;
    unsigned char* px = Shoot("qv_ui_shadow_", 3, w, h, file);
    ASSERT_NE(px, nullptr) << "no screenshot at " << file;
    // The halves mirror each other by a shift of 520 canvas units.
    const int shift = int(std::lround(520.0f * float(w) / 1080.0f));
    int worst = 0, shadowed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x + shift < w && x < w / 2; ++x) {
            const unsigned char* a = px + (size_t(y) * size_t(w) + size_t(x)) * 3;
            const unsigned char* b = a + size_t(shift) * 3;
            for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(a[k]) - int(b[k])));
            if (a[2] < 0xE0 && a[0] < 0x70) ++shadowed;  // darker than the sky: shadow
        }
    EXPECT_LE(worst, 2) << "the shadow around an opaque card differs";
    EXPECT_GT(shadowed, 200) << "no shadow drawn at all";
    stbi_image_free(px);
    std::remove(file.c_str());
    CloseWindow();
}

TEST(WindowedUiTest, AShadowUnderATranslucentCardIsAsDarkAsThreeLayers) {
    // Where the three shadow layers overlap they are blended once, at the darkness of the three; around the
    // card the shadow matches an opaque card's.
    std::string error;
    if (!OpenWindow(540, 960, error)) GTEST_SKIP() << "no display: " << error;
    Canvas* canvas = MakeCanvas("canvas");
    MakeImage(canvas, "sky", Shape::Rect, Placing::Fill(), Hex(0x7EC8F5));
    const float sheet = 0.6f;
    Image* translucent = MakePanel(canvas, "card", Placing::At({0.5f, 0.5f}, {-260.0f, 0.0f}, {420, 600}), Hex(0xFFFFFF, sheet));
    MakePanel(canvas, "card", Placing::At({0.5f, 0.5f}, {260.0f, 0.0f}, {420, 600}), Hex(0xFFFFFF));
    int w = 0, h = 0;
    std::string file;
    unsigned char* px = Shoot("qv_ui_sheet_", 3, w, h, file);
    ASSERT_NE(px, nullptr) << "no screenshot at " << file;
    auto at = [&](int x, int y) { return px + (size_t(y) * size_t(w) + size_t(x)) * 3; };
    // The sheet's middle: sky under three layers of shadow, under the sheet.
    const float a = std::round(translucent->shadowColor.a / 3.0f * 255.0f) / 255.0f;
    const float under = std::pow(1.0f - a, 3.0f);
    const unsigned char sky[3] = {0x7E, 0xC8, 0xF5};
    const unsigned char* mid = at(w / 2 - int(std::lround(260.0f * float(w) / 1080.0f)), h / 2);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(mid[k], 255.0f * sheet + float(sky[k]) * under * (1.0f - sheet), 3.0f) << "channel " << k;
    // Around the cards (outside their boxes) the two shadows are the same.
    const int shift = int(std::lround(520.0f * float(w) / 1080.0f));
    const int halfW = int(std::lround(210.0f * float(w) / 1080.0f)), halfH = int(std::lround(300.0f * float(h) / 1920.0f));
    const int cx = w / 2 - shift / 2, cy = h / 2;
    int worst = 0;
    for (int y = cy - halfH - 20; y <= cy + halfH + 20; ++y)
        for (int x = cx - halfW - 20; x <= cx + halfW + 20; ++x) {
            if (std::abs(x - cx) < halfW + 2 && std::abs(y - cy) < halfH + 2) continue;
            for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(at(x, y)[k]) - int(at(x + shift, y)[k])));
        }
    EXPECT_LE(worst, 2) << "the shadow around the translucent card differs from the opaque one's";
    stbi_image_free(px);
    std::remove(file.c_str());
    CloseWindow();
}
