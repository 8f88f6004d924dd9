// Anchored layout at different window sizes, canvas scaling, and local scale around the pivot.
#include "UiFixture.h"
#include "platform/ui/Factory.h"
#include <cmath>

using namespace engine::ui;

namespace {

// Elements are built on a canvas and their final rectangles are compared with positions worked out
// by hand, to within 0.01. An element's place comes from its parent's rectangle, its anchors,
// pivot, offset and size, and then the canvas scale turns canvas units into screen pixels. The
// scaler is also tested alone, because each screen rectangle depends on it. Y grows upwards
// throughout.
void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 0.01f);
    EXPECT_NEAR(r.min.y, min.y, 0.01f);
    EXPECT_NEAR(r.max.x, max.x, 0.01f);
    EXPECT_NEAR(r.max.y, max.y, 0.01f);
}

}  // namespace

using LayoutTest = UiFixture;

TEST_F(LayoutTest, AnchoredRectsFollowTheViewportSize) {
    Canvas* canvas = MakeCanvas("canvas");
    // Top-right corner badge with the screen margin, a bottom bar stretched across, and a child
    // centred in the badge.
    Image* badge = MakePanel(canvas, "badge", {{1, 1}, {1, 1}, {1, 1}, {-48, -48}, {200, 100}});
    // Stretched anchors add the size to the parent's width: 1080 - 96 = 984, centred on 540, which
    // leaves 48 on either side.
    Image* bar = MakePanel(canvas, "bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 48}, {-96, 160}});
    Image* dot = MakeImage(badge, "dot", Shape::Circle, Placing::At({0.5f, 0.5f}, {10, 0}, {40, 40}));

    struct Case {
        int w, h;
        float s;
    };
    // The second viewport is exactly half the first, so every screen rectangle halves while rect()
    // stays the same.
    for (Case c : {Case{1080, 1920, 1.0f}, Case{540, 960, 0.5f}}) {
        SetScreen(c.w, c.h, 0, 0, c.w, c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.s, 1e-5f);
        auto* rt = badge->GetComponent<RectTransform>();
        // The pivot sits at 1080 - 48 = 1032 and 1920 - 48 = 1872. The 200x100 badge extends left
        // and down from it, to 832 and 1772.
        ExpectRect(rt->screenRect(), glm::vec2(832, 1772) * c.s, glm::vec2(1032, 1872) * c.s);
        ExpectRect(rt->rect(), {-200, -100}, {0, 0});  // relative to the top-right pivot, in canvas units
        ExpectRect(bar->GetComponent<RectTransform>()->screenRect(), glm::vec2(48, 48) * c.s, glm::vec2(1032, 208) * c.s);
        // The badge's centre is (932, 1822). Adding the offset of 10 gives (942, 1822), and the
        // dot reaches 20 to each side.
        ExpectRect(dot->GetComponent<RectTransform>()->screenRect(), glm::vec2(922, 1802) * c.s, glm::vec2(962, 1842) * c.s);
    }
}

// The match value is an exponent weight between the two ratios. At 1080x1440 the width ratio is 1
// and the height ratio 0.75, so a match of 0.5 gives their geometric mean, about 0.866.
TEST_F(LayoutTest, ScalerBlendsWidthAndHeightMatch) {
    struct Case {
        glm::vec2 viewport;
        float match, expected;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.0f, 0.5f},
        {{1080, 1440}, 0.0f, 1.0f},                  // width decides
        {{1080, 1440}, 1.0f, 0.75f},                 // height decides
        {{1080, 1440}, 0.5f, std::sqrt(0.75f)},      // geometric blend
    };
    for (const Case& c : cases) {
        CanvasScaler s;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ScaleFor(c.viewport), c.expected, 1e-5f) << c.viewport.x << "x" << c.viewport.y << " m=" << c.match;
    }
    CanvasScaler broken;
    broken.referenceResolution = {0, 0};
    EXPECT_EQ(broken.ScaleFor({1080, 1920}), 1.0f);  // a zero reference must not divide by zero
}

TEST_F(LayoutTest, CanvasSizeFollowsAChangedReferenceResolution) {
    Canvas* canvas = MakeCanvas("canvas");
    canvas->scaler.referenceResolution = {1350, 1920};
    canvas->scaler.matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(canvas->size().x, 1080.0f, 0.01f);
    EXPECT_NEAR(canvas->size().y, 1920.0f, 0.01f);
    canvas->scaler.matchWidthOrHeight = 0.0f;
    EXPECT_NEAR(canvas->size().x, 1350.0f, 0.01f);
    // With width deciding, the scale is 1080/1350 = 0.8, so the canvas is 1920/0.8 = 2400 units
    // high.
    EXPECT_NEAR(canvas->size().y, 2400.0f, 0.01f);
}

TEST_F(LayoutTest, LocalScaleAndPositionMoveTheElementAndItsChildren) {
    Canvas* canvas = MakeCanvas("canvas");
    Image* panel = MakePanel(canvas, "panel", Placing::At({0.5f, 0.5f}, {0, 0}, {400, 200}));
    Image* child = MakeImage(panel, "child", Shape::Rect, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}});
    panel->transform().setLocalScale({0.5f, 0.5f, 1});
    ExpectRect(panel->GetComponent<RectTransform>()->screenRect(), {440, 910}, {640, 1010});
    // The child shares the panel's top-right corner and inherits the half scale, so its 100 units
    // cover 50 pixels back from (640, 1010).
    ExpectRect(child->GetComponent<RectTransform>()->screenRect(), {590, 960}, {640, 1010});
    // A move tween drives the Transform; it shifts the element on top of its anchored position.
    panel->transform().setLocalPosition({100, 0, 0});
    // The whole 100 is added to x, since the panel's own half scale does not shrink its position.
    ExpectRect(panel->GetComponent<RectTransform>()->screenRect(), {540, 910}, {740, 1010});
}

TEST_F(LayoutTest, StretchLeavesTheMargins) {
    Canvas* canvas = MakeCanvas("canvas");
    Image* img = MakeImage(canvas, "full", Shape::Rect, Placing::At({0, 0}, {0, 0}, {10, 10}));
    // The margins run left, bottom, right, top: the far corner is 1080 - 30 = 1050 and 1920 - 40 =
    // 1880. The earlier 10x10 size no longer counts.
    img->GetComponent<RectTransform>()->Stretch({10, 20, 30, 40});
    ExpectRect(img->GetComponent<RectTransform>()->screenRect(), {10, 20}, {1050, 1880});
}
