// The real window under SDL's offscreen driver: a lit scene drawn, screenshotted and checked, and the letterbox.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

using namespace engine;

namespace {

std::vector<std::pair<std::string, nlohmann::json>> g_events;
void Record(std::string_view name, const nlohmann::json& f, void*) { g_events.emplace_back(std::string(name), f); }

class DisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Display::vsync = false;
        // The pictures here are the multisampled ones whatever GL runs them (a software one draws none by default).
        Renderer::SetMultisampling(4);
        opened_ = Display::Open(540, 960, "render test", openError_);
        if (!opened_) std::printf("display unavailable: %s\n", openError_.c_str());
        Renderer::Install(false);
    }
    static void TearDownTestSuite() {
        Display::Close();
        Renderer::SetMultisampling(Renderer::kAutomatic);
        Renderer::Install(true);
    }
    void SetUp() override {
        if (!opened_) GTEST_SKIP() << "the display cannot open: " << openError_;
        // A folder of its own: another user's run (or a parallel one) leaves nothing to collide with.
        std::string tmpl = (std::filesystem::temp_directory_path() / "qv-render-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr) << "cannot make a temporary folder";
        dir_ = tmpl;
        Engine::Reset();
        RenderSettings::Reset();
        Renderer::SetSettledLayers(true);
        g_events.clear();
        EventLog::SetListener(&Record, nullptr);
    }
    void TearDown() override {
        EventLog::SetListener(nullptr, nullptr);
        Engine::Reset();
        RenderSettings::Reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // Requests a screenshot, draws the frame that takes it and insists the file is there, so a
    // test never reads an image some earlier run left behind.
    std::string Shoot(const std::string& name) {
        const std::string path = (dir_ / name).string();
        g_events.clear();
        Display::RequestScreenshot(path);
        Engine::RunFrame(1.0f / 60.0f);
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << "no screenshot written at " << path;
        EXPECT_TRUE(!g_events.empty() && g_events.back().first == "screenshot") << "no screenshot event";
        return path;
    }
    std::filesystem::path dir_;
    static inline bool opened_ = false;
    static inline std::string openError_;
};

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    glm::ivec3 at(int x, int y) const {  // y from the top, as the PNG stores it
        const unsigned char* p = &rgb[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }
};

Image Load(const std::string& path) {
    Image img;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.w, &img.h, &n, 3);
    if (data) {
        img.rgb.assign(data, data + std::size_t(img.w) * std::size_t(img.h) * 3);
        stbi_image_free(data);
    }
    return img;
}

// A camera looking down at a flat table, as the tests below share it; returns the camera's object.
GameObject* CameraOverTable(std::shared_ptr<Material> tableMaterial) {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->transform().setPosition({0, 3.0f, -4.5f});
    camObj->transform().LookAt({0, 0.2f, 0});
    camObj->AddComponent<Camera>();
    GameObject* table = GameObject::Create("Table");
    table->transform().setLocalScale({4, 0.2f, 4});
    table->transform().setPosition({0, -0.6f, 0});
    table->AddComponent<MeshRenderer>(Primitives::Cylinder(), std::move(tableMaterial));
    return camObj;
}

GameObject* AddCube(std::shared_ptr<Material> material) {
    GameObject* cube = GameObject::Create("Cube");
    cube->transform().setPosition({0, 0.3f, 0});
    cube->AddComponent<MeshRenderer>(Primitives::Cube(), std::move(material))->castShadows = true;
    return cube;
}

}  // namespace

TEST(LetterboxTest, LargestPortraitRectangleCentred) {
    struct Case {
        int ww, wh;
        Display::Viewport expect;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},       // exact 9:16
        {1000, 960, {230, 0, 540, 960}},    // too wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},    // too tall: bars above and below
        {1920, 1080, {656, 0, 607, 1080}},  // a landscape monitor
        {0, 0, {0, 0, 1, 1}},               // a minimised window never gives an empty viewport
    };
    for (const Case& c : cases) {
        Display::Viewport v = Display::Letterbox(c.ww, c.wh);
        EXPECT_EQ(v.x, c.expect.x) << c.ww << "x" << c.wh;
        EXPECT_EQ(v.y, c.expect.y) << c.ww << "x" << c.wh;
        EXPECT_EQ(v.width, c.expect.width) << c.ww << "x" << c.wh;
        EXPECT_EQ(v.height, c.expect.height) << c.ww << "x" << c.wh;
    }
}

TEST_F(DisplayTest, DrawsALitSceneAndScreenshotsIt) {
    EXPECT_FALSE(Screen::headless);
    EXPECT_EQ(Screen::width, 540);
    EXPECT_EQ(Screen::height, 960);
    ASSERT_NE(Display::Window(), nullptr);
    ASSERT_NE(Display::GLContext(), nullptr);

    RenderSettings::skybox = Material::Create("Sky");
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().setPosition({0, 3.0f, -4.5f});
    camObj->transform().LookAt({0, 0.2f, 0});
    camObj->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().setEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();

    GameObject* table = GameObject::Create("Table");
    table->transform().setLocalScale({4, 0.2f, 4});
    table->transform().setPosition({0, -0.6f, 0});
    table->AddComponent<MeshRenderer>(Primitives::Cylinder(), Material::Create("Lit", ColorFromHex(0xE8B27A)));
    GameObject* cube = GameObject::Create("Cube");
    cube->transform().setPosition({0, 0.3f, 0});
    cube->transform().setEulerAngles({0, 40, 0});
    cube->AddComponent<MeshRenderer>(Primitives::Cube(), Material::Create("Lit", ColorFromHex(0xE8413C)))->castShadows = true;
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-1.2f, 0.9f, 0}, {0, 1.2f, 0}, {1.2f, 0.9f, 0}});
    line->startWidth = line->endWidth = 0.08f;
    line->numCapVertices = 4;
    auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    sparks->startColorMin = sparks->startColorMax = ColorFromHex(0xFFC83D);
    sparks->Play();

    Engine::RunFrame(1.0f / 60.0f);  // first frame uploads everything
    const std::string path = Shoot("lit.png");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    EXPECT_GE(Renderer::lastFrame().cameras, 1);
    EXPECT_GE(Renderer::lastFrame().drawCalls, 5) << "sky, table, cube, shadow, line, particles";
    EXPECT_EQ(Renderer::lastFrame().shadows, 1) << "the cube casts onto the table";
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.back().first, "screenshot");
    EXPECT_EQ(g_events.back().second.value("file", ""), path);

    Image img = Load(path);
    ASSERT_EQ(img.w, 540);
    ASSERT_EQ(img.h, 960);
    std::set<int> colours;
    for (int y = 0; y < img.h; y += 3)
        for (int x = 0; x < img.w; x += 3) {
            glm::ivec3 c = img.at(x, y);
            colours.insert((c.r << 16) | (c.g << 8) | c.b);
        }
    EXPECT_GT(colours.size(), 50u) << "a blank or flat frame";
    glm::ivec3 top = img.at(270, 5), centre = img.at(270, 480);
    EXPECT_GT(top.b, top.r) << "sky at the top";
    EXPECT_GT(centre.r, centre.g + 40) << "the red cube in the middle";
    // Shading: the cube is not one flat colour.
    std::set<int> cubeReds;
    for (int y = 380; y < 580; y += 4)
        for (int x = 170; x < 370; x += 4) {
            glm::ivec3 c = img.at(x, y);
            if (c.r > c.g + 60) cubeReds.insert(c.r);
        }
    EXPECT_GT(cubeReds.size(), 3u);

    // The blob follows the surface: none once the cube has left the table, none for a hovering
    // cube far above it, and the table never shadows itself.
    const struct {
        glm::vec3 pos;
        int shadows;
    } moves[] = {{{3.0f, 0.3f, 0}, 0}, {{0, 6.0f, 0}, 0}, {{1.0f, 1.0f, 0.5f}, 1}};
    for (const auto& m : moves) {
        cube->transform().setPosition(m.pos);
        Engine::RunFrame(1.0f / 60.0f);
        EXPECT_EQ(Renderer::lastFrame().shadows, m.shadows) << "cube at " << m.pos.x << "," << m.pos.y << "," << m.pos.z;
    }
}

TEST_F(DisplayTest, OnlyChangedGeometryIsUploaded) {
    // Drivers that never block in the swap queue every upload; a still frame must send nothing.
    GameObject* camObj = CameraOverTable(Material::Create("Lit"));
    GameObject* cube = AddCube(Material::Create("Lit"));
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-1.2f, 0.9f, 0}, {0, 1.2f, 0}, {1.2f, 0.9f, 0}});

    Engine::RunFrame(1.0f / 60.0f);
    EXPECT_GT(Renderer::lastFrame().uploadedBytes, 0u) << "the first frame uploads the scene";
    Engine::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Renderer::lastFrame().uploadedBytes, 0u) << "nothing changed";

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a line point moved", [&] { line->SetPosition(1, {0, 1.4f, 0}); }},
        {"the cube moved, so its shadow did", [&] { cube->transform().setPosition({0.4f, 0.3f, 0}); }},
        {"the camera moved, so the line turned to face it", [&] { camObj->transform().setPosition({1, 3, -4.5f}); }},
    };
    for (const auto& c : changes) {
        c.change();
        Engine::RunFrame(1.0f / 60.0f);
        EXPECT_GT(Renderer::lastFrame().uploadedBytes, 0u) << c.what;
        Engine::RunFrame(1.0f / 60.0f);
        EXPECT_EQ(Renderer::lastFrame().uploadedBytes, 0u) << "still again after: " << c.what;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DisplayTest, ConversionsLandOnTheDrawnPixels) {
    // A marker drawn where the camera says it is, and a second camera confined to its rect:
    // ties the screen origin (bottom-left) and the rect to what actually reaches the screen.
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().setPosition({0, 1, -6});
    camObj->transform().setEulerAngles({10, 0, 0});
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    GameObject* marker = GameObject::Create("Marker");
    marker->transform().setPosition({-1.2f, -1.5f, 2});
    marker->transform().setLocalScale(glm::vec3(0.4f));
    marker->AddComponent<MeshRenderer>(Primitives::Sphere(), Material::Create("Unlit", {1, 0, 1, 1}));
    GameObject* insetObj = GameObject::Create("Inset");
    insetObj->transform().setPosition({0, 0, -100});
    auto* inset = insetObj->AddComponent<Camera>();
    inset->depth = 1;
    inset->rect = {0.5f, 0.75f, 0.5f, 0.25f};  // top-right quarter strip
    inset->clearFlags = Camera::ClearFlags::SolidColor;
    inset->backgroundColor = {0, 1, 0, 1};

    Image img = Load(Shoot("marks.png"));
    ASSERT_EQ(img.w, Screen::width);
    glm::vec3 s = cam->WorldToScreenPoint(marker->transform().position());
    ASSERT_LT(s.x, img.w / 2) << "the marker sits left of centre";
    ASSERT_LT(s.y, img.h / 2) << "and below it";
    glm::ivec3 atMarker = img.at(int(s.x), img.h - 1 - int(s.y));
    EXPECT_EQ(atMarker, glm::ivec3(255, 0, 255)) << "at screen point " << s.x << "," << s.y;
    EXPECT_EQ(img.at(img.w - 10, 10), glm::ivec3(0, 255, 0)) << "inside the inset rect";
    EXPECT_EQ(img.at(img.w / 2 - 10, 10), glm::ivec3(0, 0, 0)) << "just left of the inset rect";
    EXPECT_EQ(img.at(img.w - 10, img.h / 4 + 10), glm::ivec3(0, 0, 0)) << "just below the inset rect";
}

TEST_F(DisplayTest, ResizeKeepsThePortraitViewport) {
    SDL_SetWindowSize(Display::Window(), 800, 900);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    Display::OnWindowEvent(e);
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(Display::Window(), &ww, &wh);
    Display::Viewport v = Display::Letterbox(ww, wh);
    EXPECT_EQ(Screen::windowWidth, ww);
    EXPECT_EQ(Screen::windowHeight, wh);
    EXPECT_EQ(Screen::width, v.width);
    EXPECT_EQ(Screen::height, v.height);
    EXPECT_EQ(Screen::viewportX, v.x);
    // A frame at the new size draws and shoots the game viewport only, without GL errors.
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->AddComponent<Camera>()->clearFlags = Camera::ClearFlags::SolidColor;
    const std::string path = Shoot("resize.png");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    Image img = Load(path);
    EXPECT_EQ(img.w, Screen::width);
    EXPECT_EQ(img.h, Screen::height);
    SDL_SetWindowSize(Display::Window(), 540, 960);
    Display::UpdateViewport();
}

TEST_F(DisplayTest, FullScreenToggleKeepsThePortraitViewport) {
    ASSERT_FALSE(Display::IsFullscreen());
    for (bool want : {true, false}) {
        Display::ToggleFullscreen();
        EXPECT_EQ(Display::IsFullscreen(), want);
        int ww = 0, wh = 0;
        SDL_GL_GetDrawableSize(Display::Window(), &ww, &wh);
        Display::Viewport v = Display::Letterbox(ww, wh);
        EXPECT_EQ(Screen::width, v.width) << "full screen " << want;
        EXPECT_EQ(Screen::height, v.height) << "full screen " << want;
        EXPECT_EQ(Screen::width * 16 / 9, Screen::height) << "full screen " << want;
    }
}

TEST_F(DisplayTest, StillMeshesComeFromTheSettledLayerAndLookTheSame) {
    // A still table and a turning cube: once the table has kept still it is copied in, not drawn, and
    // the picture must be the one every mesh drawn afresh gives; a change to a still mesh shows at once.
    RenderSettings::skybox = Material::Create("Sky");
    auto tableMat = Material::Create("Lit", ColorFromHex(0xE8B27A));
    GameObject* camObj = CameraOverTable(tableMat);
    GameObject* cube = AddCube(Material::Create("Lit", ColorFromHex(0xE8413C)));
    float angle = 0.0f;
    auto frame = [&] {
        angle += 7.0f;
        cube->transform().setEulerAngles({0, angle, 0});
    };
    auto shoot = [&](const std::string& name, bool layers) {
        Renderer::SetSettledLayers(layers);
        frame();
        return Load(Shoot(name));
    };
    auto maxDiff = [](const Image& a, const Image& b) {
        int d = 0;
        for (std::size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) d = std::max(d, std::abs(int(a.rgb[i]) - int(b.rgb[i])));
        return a.rgb.size() == b.rgb.size() ? d : 999;
    };

    int builds = 0;
    for (int i = 0; i < 12; ++i) {
        frame();
        Engine::RunFrame(1.0f / 60.0f);
        builds += Renderer::lastFrame().layerBuilds;
    }
    EXPECT_EQ(builds, 1) << "one build once the table had settled, copies after it";
    EXPECT_EQ(Renderer::lastFrame().settled, 1) << "the table";
    const float cubeAngle = angle + 7.0f;
    Image withLayer = shoot("layer.png", true);
    EXPECT_EQ(Renderer::lastFrame().settled, 1);
    angle = cubeAngle - 7.0f;  // the same cube turn for the picture drawn afresh
    Image fresh = shoot("fresh.png", false);
    EXPECT_EQ(Renderer::lastFrame().settled, 0);
    EXPECT_LE(maxDiff(withLayer, fresh), 1) << "the settled layer changed the picture";

    // A still mesh's colour changes: the very next frame shows it, as a fresh drawing does.
    Renderer::SetSettledLayers(true);
    for (int i = 0; i < 12; ++i) {
        frame();
        Engine::RunFrame(1.0f / 60.0f);
    }
    ASSERT_EQ(Renderer::lastFrame().settled, 1);
    tableMat->color = ColorFromHex(0x3A7BD5);
    const float next = angle + 7.0f;
    Image recoloured = shoot("recoloured.png", true);
    angle = next - 7.0f;
    Image recolouredFresh = shoot("recoloured_fresh.png", false);
    EXPECT_LE(maxDiff(recoloured, recolouredFresh), 1) << "a stale layer showed the old table";
    const glm::ivec3 tablePixel = recoloured.at(60, 700);
    EXPECT_GT(tablePixel.b, tablePixel.r) << "the table is blue now";

    // A moving camera gets no layer at all.
    Renderer::SetSettledLayers(true);
    for (int i = 0; i < 12; ++i) {
        camObj->transform().setPosition({0.01f * float(i), 3.0f, -4.5f});
        Engine::RunFrame(1.0f / 60.0f);
        EXPECT_EQ(Renderer::lastFrame().layerBuilds, 0) << "frame " << i;
        EXPECT_EQ(Renderer::lastFrame().settled, 0) << "frame " << i;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
