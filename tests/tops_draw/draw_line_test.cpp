// The drawing panel: strokes from touches, ink metering, markers, clearing, fitting and auto drawing.
#include "platform/core/Services.h"
#include "DrawFixture.h"
#include "common/RunSettings.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UISystem.h"
#include "tops/DrawArea.h"
#include "tops/DrawLine.h"
#include "tops/DrawLinePanel.h"
#include "tops/PlayerMovement.h"
#include "tops/UIInk.h"
#include "platform/ui/Controls.h"
#include <cmath>

using engine::GameObject;
using engine::TouchPhase;

namespace {
// Drives the drawing panel as a player would: touches are injected one frame at a time, and the
// result is read from the shared Data, the ink bar, the logged vibrations and the live line
// objects. Open loads a scene and must run before any helper that uses the panel. Stroke and Line
// turn panel units into pixels and hand them to StrokePx, which sends the press, the moves and the
// release. Later tests cover fitting stored shapes, automatic drawing, the tutorial hand, the
// battle scene and the ink slider.
int LiveLines() {
    int n = 0;
    for (GameObject* o : engine::World::Objects())
        if (o->name == "Line" && !o->destroyed()) ++n;
    return n;
}
}  // namespace

class DrawLineTest : public DrawTest {
protected:
    // Belongs to the scene loaded last. A second Open replaces it, so pointers taken from the
    // earlier panel must not be used after that.
    DrawLine* dl = nullptr;
    std::vector<float> bar;  // every value the bar raised

    // The name "InGame" builds the battle variant of the panel; other names build the menu one. A
    // failed assertion here leaves only this helper, and the test itself goes on.
    void Open(const std::string& scene = "TopScene") {
        engine::SceneManager::Register(scene, [scene] { DrawLinePanel::Build({scene == "InGame"}); });
        engine::SceneManager::LoadScene(scene);
        Frames(2);
        GameObject* panel = GameObject::FindWithTag("DrawLine");
        ASSERT_NE(panel, nullptr);
        dl = panel->GetComponent<DrawLine>();
        ASSERT_NE(dl, nullptr);
        dl->OnPRBar.Add([this](float f) { bar.push_back(f); });
    }
    // Panel units start at the area's lower left corner and run to 1 across and 0.5 up, so {0.5,
    // 0.25} is its centre. One unit is 864 pixels on both axes.
    glm::vec2 Screen(glm::vec2 panel) const { return *dl->PanelToScreen(panel); }
    // One point a frame, as a finger (and the automation's stroke) delivers them.
    void StrokePx(const std::vector<glm::vec2>& px, int finger = 0) {
        // The frame after each injection lets the panel handle that point by itself. The release
        // repeats the last position, so a list of one point is a tap. The list must not be empty.
        for (size_t i = 0; i < px.size(); ++i) {
            engine::Input::InjectPointer(finger, i == 0 ? TouchPhase::Began : TouchPhase::Moved, px[i]);
            Frames();
        }
        engine::Input::InjectPointer(finger, TouchPhase::Ended, px.back());
        Frames();
    }
    void Stroke(const std::vector<glm::vec2>& panel) {
        std::vector<glm::vec2> px;
        for (auto& p : panel) px.push_back(Screen(p));
        StrokePx(px);
    }
    // A straight stroke in panel units, sampled every step.
    void Line(glm::vec2 from, glm::vec2 to, int steps = 10) {
        std::vector<glm::vec2> pts;
        // Both ends are included: 10 steps give 11 points, which become one press and ten moves.
        for (int i = 0; i <= steps; ++i) pts.push_back(from + (to - from) * (static_cast<float>(i) / steps));
        Stroke(pts);
    }
    // Returns -1 when there is no bar, which can't be mistaken for an empty bar at 0.
    float Fill() const { return dl->PRBar ? dl->PRBar->fillAmount : -1.0f; }
    bool ClearButtonShown() const {
        engine::Transform* t = dl->transform().Find("UICanvasDrawLine/ButtonClearLines");
        return t && t->gameObject().activeSelf();
    }
};

TEST_F(DrawLineTest, AStrokeBecomesTheWingDrawingAndFillsTheBar) {
    Open();
    ASSERT_NE(dl->PRBar, nullptr);
    EXPECT_NEAR(dl->ratioWidth, 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(dl->maxInk, 1.0f);
    Line({0.2f, 0.25f}, {0.5f, 0.25f});
    ASSERT_TRUE(Data::WingPoints);
    ASSERT_EQ(Data::WingPoints->size(), 1u);
    // A stroke holds its side marker at index 0 and the points from index 1 on. The press is
    // stored as the origin, so the end at 0.5 becomes 0.5 - 0.2 = 0.3. The path is equally long,
    // which makes the ink 0.3 and, with a budget of 1, the bar 0.3 too.
    const Data::Stroke& s = (*Data::WingPoints)[0];
    EXPECT_EQ(s[0], glm::vec3(1, 0, 0));
    EXPECT_NEAR(glm::length(s[1]), 0.0f, 1e-4f);  // relative to the press
    EXPECT_NEAR(s.back().x, 0.3f, 1e-3f);
    EXPECT_NEAR(s.back().y, 0.0f, 1e-3f);
    EXPECT_NEAR(dl->currInk, 0.3f, 1e-3f);
    EXPECT_FLOAT_EQ(Data::CurrInk, dl->currInk);
    EXPECT_NEAR(Fill(), 0.3f, 1e-3f);
    ASSERT_FALSE(bar.empty());
    EXPECT_FLOAT_EQ(bar.back(), Fill());
    EXPECT_TRUE(ClearButtonShown());
    EXPECT_EQ(Count("vibration", "success"), 1);
}

TEST_F(DrawLineTest, OneDrawingAtATimeUnlessMultipleDraws) {
    Open();
    Line({0.2f, 0.25f}, {0.5f, 0.25f});
    Line({0.3f, 0.1f}, {0.3f, 0.3f});
    EXPECT_EQ(Data::WingPoints->size(), 1u);  // replaced, and the ink given back
    // Only the second stroke counts, 0.3 - 0.1 = 0.2. Had the first one's ink been kept, this
    // would be 0.5.
    EXPECT_NEAR(dl->currInk, 0.2f, 1e-3f);
    Frames();
    EXPECT_EQ(LiveLines(), 1);

    // A tap in the area erases the wing, and the bar says the ink is back.
    StrokePx({Screen({0.5f, 0.25f})});
    EXPECT_FALSE(Data::WingPoints);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    Frames();
    EXPECT_EQ(LiveLines(), 0);
}

TEST_F(DrawLineTest, MultipleDrawsAccumulateFromTheLeftMiddlePoint) {
    Param("Quorvane_Enable_MultipleDraws", "true");
    Open();
    Line({0.2f, 0.25f}, {0.4f, 0.25f});
    Line({0.6f, 0.1f}, {0.5f, 0.1f});  // drawn leftward, still marked "right"
    StrokePx({Screen({0.5f, 0.25f})});  // a tap keeps the drawing
    ASSERT_TRUE(Data::WingPoints);
    ASSERT_EQ(Data::WingPoints->size(), 2u);
    for (auto& s : *Data::WingPoints) EXPECT_EQ(s[0], glm::vec3(1, 0, 0));
    // With several strokes the points can't each be relative to their own press, or the strokes
    // would lose their places. They are measured from the panel's left middle, {0, 0.25}: the
    // first press gives (0.2, 0) and the second has y = 0.1 - 0.25 = -0.15. Ink adds up over both
    // strokes, 0.2 + 0.1.
    EXPECT_NEAR((*Data::WingPoints)[0][1].x, 0.2f, 1e-3f);
    EXPECT_NEAR((*Data::WingPoints)[0][1].y, 0.0f, 1e-3f);
    EXPECT_NEAR((*Data::WingPoints)[1][1].y, -0.15f, 1e-3f);
    EXPECT_NEAR(dl->currInk, 0.3f, 1e-3f);
}

TEST_F(DrawLineTest, TheMarkerFollowsTheSideTheStrokeReachesFarther) {
    Open();
    const float cx = 540.0f, y = Screen({0.5f, 0.25f}).y;  // the panel is centred on the screen
    struct Case {
        const char* name;
        std::vector<float> xs;  // screen x, the first is the press
        float marker;
    };
    // Reach is measured from the press to each side. In the second case 67.5 pixels to the right
    // lose against 135 to the left, so the marker is -1. A tie of 135 each way must give -1 as
    // well.
    const Case cases[] = {
        {"rightward", {cx, cx + 135}, 1},
        {"mostly leftward", {cx, cx + 67.5f, cx - 135}, -1},
        {"exactly symmetric goes left", {cx, cx + 135, cx - 135}, -1},
    };
    for (const Case& c : cases) {
        std::vector<glm::vec2> px;
        for (float x : c.xs) px.push_back({x, y});
        StrokePx(px);
        ASSERT_TRUE(Data::WingPoints) << c.name;
        EXPECT_EQ((*Data::WingPoints)[0][0].x, c.marker) << c.name;
    }
}

TEST_F(DrawLineTest, AStrokeThatLeavesTheAreaRunsAlongItsBorder) {
    Open();
    // The third point is clamped to (1, 0.35), which is (0.2, 0.1) from the press. The fourth and
    // fifth both clamp to the corner (1, 0.5), so the fifth adds no new point.
    Stroke({{0.8f, 0.25f}, {0.9f, 0.3f}, {1.3f, 0.35f}, {1.3f, 0.9f}, {1.2f, 1.0f}});
    ASSERT_TRUE(Data::WingPoints);
    const Data::Stroke& s = (*Data::WingPoints)[0];
    ASSERT_EQ(s.size(), 5u);  // marker, press, three moves: the last stays in the clamped corner
    EXPECT_NEAR(s[3].x, 0.2f, 1e-3f);   // the right edge, relative to the press
    EXPECT_NEAR(s[3].y, 0.1f, 1e-3f);
    EXPECT_NEAR(s[4].x, 0.2f, 1e-3f);   // the top-right corner
    EXPECT_NEAR(s[4].y, 0.25f, 1e-3f);
}

TEST_F(DrawLineTest, PressesOutsideTheAreaOrOnTheUIDrawNothing) {
    Open();
    // Where the press lands decides the whole stroke. Moving into the area later must not start a
    // line.
    Line({0.5f, 0.8f}, {0.5f, 0.2f});  // starts above the panel, ends inside
    EXPECT_FALSE(Data::WingPoints);
    EXPECT_EQ(LiveLines(), 0);
    EXPECT_EQ(Count("vibration", "success"), 1);  // the release still answers the finger

    Line({0.2f, 0.25f}, {0.4f, 0.25f});
    ASSERT_TRUE(ClearButtonShown());
    glm::vec2 button;
    engine::ui::UISystem::Frame();
    ASSERT_TRUE(engine::ui::UISystem::ScreenCenterOf("ButtonClearLines", button));
    int raised = 0;
    EventDispatcher::AddListener<ClearDrawLineEvent>([&](const ClearDrawLineEvent&) { ++raised; });
    // A tap on the button counts as a press on the UI and not as ink: the clear event is raised
    // once, and the drawing, the button and the bar all go.
    StrokePx({button});
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(Data::WingPoints);
    EXPECT_FALSE(ClearButtonShown());
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

TEST_F(DrawLineTest, OtherFingersNeverDraw) {
    Open();
    glm::vec2 a = Screen({0.2f, 0.25f}), b = Screen({0.5f, 0.25f});
    // The second finger goes down first and stays down during the stroke of finger 0. It must
    // neither start a line nor keep finger 0 from drawing, and the ink is finger 0's path alone,
    // 0.5 - 0.2.
    engine::Input::InjectPointer(1, TouchPhase::Began, Screen({0.6f, 0.1f}));
    Frames();
    engine::Input::InjectPointer(1, TouchPhase::Moved, Screen({0.9f, 0.1f}));
    Frames();
    EXPECT_FALSE(dl->pressed);
    StrokePx({a, (a + b) * 0.5f, b});
    engine::Input::InjectPointer(1, TouchPhase::Ended, Screen({0.9f, 0.1f}));
    Frames();
    ASSERT_TRUE(Data::WingPoints);
    EXPECT_NEAR(dl->currInk, 0.3f, 1e-3f);
}

TEST_F(DrawLineTest, InkRunsOutAndTheBudgetFollowsUpgradesAndBrushes) {
    Open();
    std::vector<glm::vec2> zig;
    // Each segment is 0.8 long. The first leaves ink below the budget of 1, the second takes it to
    // 1.6, and then drawing stops. That makes four entries: marker, press and two moves.
    for (int i = 0; i < 40; ++i) zig.push_back({i % 2 ? 0.9f : 0.1f, 0.25f});
    Stroke(zig);
    // Drawing stops once the budget is spent; the last segment may overshoot it by itself.
    EXPECT_GE(dl->currInk, dl->maxInk);
    EXPECT_LT(dl->currInk, dl->maxInk + 0.81f);
    EXPECT_LE((*Data::WingPoints)[0].size(), 4u);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);

    Data::UpgradeInkLevel(2);
    Frames();
    EXPECT_NEAR(dl->maxInk, 1.2f, 1e-5f);  // 1 + 0.1 per level
    EXPECT_FLOAT_EQ(Data::MaxInk, dl->maxInk);
    EXPECT_EQ(Data::WingPoints->size(), 1u);  // nothing drawn is lost
    // The ink already spent stays at 1.6, above the new budget of 1.2, so the bar has to be capped
    // at 1.
    EXPECT_NEAR(Fill(), std::min(1.0f, dl->currInk / 1.2f), 1e-5f);

    // Brush ink is a percentage: 50 halves the upgraded budget, 1.2 x 0.5 = 0.6. The flag asks for
    // the budget to be worked out again, and the panel takes it down once that is done.
    Data::CurrBrushConfig.ink = 50;
    Data::InkUpgradeChanged = true;
    Frames();
    EXPECT_NEAR(dl->maxInk, 0.6f, 1e-5f);
    EXPECT_FALSE(Data::InkUpgradeChanged);

    // A budget of nothing must not turn the bar into NaN.
    Param("Quorvane_Upgrade_InitialInkAmount", "0");
    Data::InkUpgradeChanged = true;
    Frames();
    // The upgrade level and the brush are still in force, so the upgrade has to scale the initial
    // amount. Added on top, it would leave a budget above zero.
    EXPECT_FLOAT_EQ(dl->maxInk, 0.0f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    for (float f : bar) EXPECT_FALSE(std::isnan(f));
}

TEST_F(DrawLineTest, TheLineBuzzesOnEverySecondPointFromTheThird) {
    Open();
    Line({0.2f, 0.25f}, {0.3f, 0.25f}, 5);  // five moves: 3 .. 7 positions
    // The first move makes three positions and each later one adds another, so the line passes 3,
    // 4, 5, 6 and 7. It buzzes at 3, 5 and 7.
    EXPECT_EQ(Count("vibration", "selection"), 3);
    auto* lr = dl->lines.back()->GetComponent<engine::LineRenderer>();
    EXPECT_EQ(lr->positionCount(), 7);
    EXPECT_NEAR(lr->startWidth, WingLook::Get().lineWidth, 1e-6f);

    // Thickness is a percentage too, so 200 doubles the width of the next line drawn.
    Data::CurrBrushConfig.lineThickness = 200;
    Line({0.2f, 0.25f}, {0.3f, 0.25f}, 2);
    EXPECT_NEAR(dl->lines.back()->GetComponent<engine::LineRenderer>()->startWidth, 2 * WingLook::Get().lineWidth, 1e-6f);
}

TEST_F(DrawLineTest, FittingAStoredShapeNeverDividesByZero) {
    const glm::vec3 R{1, 0, 0};
    struct Case {
        const char* name;
        WingStrokes shape;
        float scale;  // expected h
    };
    // The scale brings the larger of the width and twice the height to 0.6. "Tall" has max(0.1, 2
    // x 1) = 2, hence 0.3, and "vertical line" has 2 x 0.2 = 0.4, hence 1.5. A single point has no
    // extent to divide by and keeps a scale of 1.
    const Case cases[] = {
        {"wide", {{R, {0, 0, 0}, {2, 0.1f, 0}}}, 0.3f},
        {"tall", {{R, {0, 0, 0}, {0.1f, 1, 0}}}, 0.3f},
        {"flat line", {{R, {0.2f, 0.1f, 0}, {0.7f, 0.1f, 0}}}, 1.2f},
        {"vertical line", {{R, {0.2f, 0.1f, 0}, {0.2f, 0.3f, 0}}}, 1.5f},
        {"single point", {{R, {0.2f, 0.1f, 0}, {0.2f, 0.1f, 0}}}, 1.0f},
    };
    for (bool multiple : {false, true}) {
        Param("Quorvane_Enable_MultipleDraws", multiple ? "true" : "false");
        for (const Case& c : cases) {
            WingStrokes s = c.shape;
            glm::vec3 r = DrawLine::FixedDataPoints(s);
            ASSERT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z)) << c.name;
            for (auto& p : s[0]) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.name;
            // Wherever the offset lives, the shape ends up centred at (0.5, 0) of the left-middle frame.
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (size_t i = 1; i < s[0].size(); ++i) {
                // The result holds the scale in x and the offset in y and z. Applying it to the
                // points gives the same picture whether the fit was returned or already written
                // into the strokes.
                glm::vec2 q = glm::vec2(r.y, r.z) + r.x * glm::vec2(s[0][i]);
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
            }
            EXPECT_NEAR((lo.x + hi.x) / 2, 0.5f, 1e-4f) << c.name;
            EXPECT_NEAR((lo.y + hi.y) / 2, 0.0f, 1e-4f) << c.name;
            // Height counts double because the area is twice as wide as it is high.
            float extent = std::max(hi.x - lo.x, 2.0f * (hi.y - lo.y));
            if (std::string(c.name) != "single point") {
                EXPECT_NEAR(extent, 0.6f, 1e-4f) << c.name;
            }
            if (multiple) {
                // With multiple draws the fit is written into the points themselves, so what is
                // returned must change nothing further.
                EXPECT_EQ(r, glm::vec3(1, 0, 0)) << c.name;
            }
            EXPECT_EQ(s[0][0], R) << "markers are never moved";
        }
    }
    WingStrokes empty;
    EXPECT_EQ(DrawLine::FixedDataPoints(empty), glm::vec3(1, 0, 0));
}

TEST_F(DrawLineTest, AutoDrawingNeverPicksTheSameShapeTwiceInARow) {
    Open();
    std::optional<WingStrokes> previous;
    int previousIndex = -1;
    for (int i = 0; i < 12; ++i) {
        dl->AutoDrawing();
        ASSERT_TRUE(Data::WingPoints);
        EXPECT_NE(dl->prevAutoDrawingIndex, previousIndex);
        previousIndex = dl->prevAutoDrawingIndex;
        // Ink is taken from the shape after fitting, because scaling changes its length.
        EXPECT_FLOAT_EQ(dl->currInk, DrawLine::CalculateInk(*Data::WingPoints));  // the fitted shape's ink
        EXPECT_EQ(dl->listPoints.size(), Data::WingPoints->size());
        EXPECT_EQ(dl->lines.size(), Data::WingPoints->size());
        EXPECT_TRUE(ClearButtonShown());
        Frames();
    }
    Frames();
    // Only the last drawing's lines may remain. Leftovers from the eleven before it would raise
    // this count.
    EXPECT_EQ(LiveLines(), static_cast<int>(Data::WingPoints->size()));
}

TEST_F(DrawLineTest, TheTutorialHandGivesWayToTheFirstTouch) {
    for (bool multiple : {false, true}) {
        Param("Quorvane_Enable_MultipleDraws", multiple ? "true" : "false");
        Open();
        dl->ShowTutorial();
        ASSERT_TRUE(dl->isShowTutorial) << multiple;
        ASSERT_TRUE(dl->finger->gameObject().activeSelf());
        const glm::vec3 p0 = dl->finger->localPosition();
        Frames(20);
        EXPECT_NE(dl->finger->localPosition(), p0) << "the hand draws its demonstration";
        // The hand's demonstration has a line of its own while no wing is stored. The first real
        // stroke must remove that line even when multiple draws would otherwise keep earlier ones.
        EXPECT_EQ(dl->lines.size(), 1u);
        EXPECT_FALSE(Data::WingPoints);  // a demonstration is not a drawing
        Line({0.2f, 0.25f}, {0.4f, 0.25f});
        EXPECT_FALSE(dl->isShowTutorial);
        EXPECT_FALSE(dl->finger->gameObject().activeSelf());
        EXPECT_EQ(dl->lines.size(), 1u) << "the player's stroke, not the hand's";
        ASSERT_TRUE(Data::WingPoints);

        dl->ResetDrawLine();  // a brush change clears the drawing and the bar
        EXPECT_FALSE(Data::WingPoints);
        EXPECT_TRUE(dl->lines.empty());
        EXPECT_FLOAT_EQ(Fill(), 0.0f);
    }
}

TEST_F(DrawLineTest, InBattleTheHiddenPanelLeavesTheWholeScreenToSteering) {
    Open("TopScene");
    const DrawingPanelArea* area = engine::Services::Find<DrawingPanelArea>();
    ASSERT_EQ(area, dl) << "on the menu the panel's area draws";
    EXPECT_TRUE(area->IsScreenPointInArea(Screen({0.5f, 0.25f})));
    EXPECT_FALSE(area->IsScreenPointInArea({540.0f, 1500.0f}));

    // Opening again points dl at the battle panel. It is disabled and no longer offered as a
    // drawing area, yet it can still be found as a DrawLine and still converts panel units.
    Open("InGame");
    EXPECT_FALSE(dl->enabled());
    EXPECT_EQ(dl->PRBar, nullptr);
    EXPECT_EQ(engine::Services::Find<DrawingPanelArea>(), nullptr) << "no dead zone where the hidden panel sits";
    Line({0.2f, 0.25f}, {0.5f, 0.25f});
    EXPECT_FALSE(Data::WingPoints);  // touches there neither draw nor crash

    // The automation's panel units land on the area's corners.
    ASSERT_EQ(engine::Services::Find<DrawLine>(), dl);
    // The expected corner comes from the collider's bounds seen through the panel's own camera,
    // which checks the conversion by a separate route.
    DrawArea::Box b = dl->GetCollider()->bounds();
    glm::vec3 bl = dl->GetCamera()->WorldToScreenPoint(b.min);
    glm::vec2 got = *dl->PanelToScreen({0.0f, 0.0f});
    EXPECT_NEAR(got.x, bl.x, 0.5f);
    EXPECT_NEAR(got.y, bl.y, 0.5f);
    glm::vec2 tr = *dl->PanelToScreen({1.0f, 0.5f});
    EXPECT_NEAR(tr.x - got.x, 864.0f, 0.5f);  // 0.8 of the 1080-pixel screen
    EXPECT_NEAR(tr.y - got.y, 432.0f, 0.5f);

    engine::GameObject::Destroy(&dl->gameObject());
    Frames(1);
    // After the destroy and its frame, dl points at a panel that is gone and must not be used
    // again.
    EXPECT_EQ(engine::Services::Find<DrawLine>(), nullptr) << "a destroyed panel is no longer found";
}

TEST_F(DrawLineTest, TheInkSliderSnapsToANewBudgetAndEasesWhileDrawing) {
    GameObject* go = GameObject::Create("UIInk");
    auto* slider = go->AddComponent<engine::ui::Slider>();
    auto* ink = go->AddComponent<UIInk>();
    ink->slider = slider;
    ink->speed = 0.6f;  // slider units per second
    // This test opens no panel, so the ink values are set by hand. The slider shows what is left,
    // MaxInk - CurrInk.
    Data::MaxInk = 1.0f;
    Data::CurrInk = 0.0f;
    Frames();
    EXPECT_FLOAT_EQ(slider->maxValue, 1.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Data::CurrInk = 0.5f;
    Frames(15);  // a quarter second: 0.15 of the way down
    EXPECT_NEAR(slider->value(), 0.85f, 0.02f);
    // The whole way down is 0.5, which at 0.6 per second takes about 50 frames. The 75 run by now
    // are enough to arrive and to show that it stops there.
    Frames(60);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);  // arrives and stays, no overshoot
    Data::MaxInk = 2.0f;
    // One frame must be enough for the jump to 2 - 0.5 = 1.5. Easing would have moved the slider
    // by only 0.01.
    Frames();
    EXPECT_FLOAT_EQ(slider->maxValue, 2.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1.5f);
}
