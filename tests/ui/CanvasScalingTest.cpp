// Reference widths by aspect ratio, and a panel fading in that never blocks presses while invisible.
#include "UiFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Factory.h"
#include "ui/CanvasResolution.h"
#include "ui/UICanvasGroupFade.h"

using CanvasScalingTest = UiFixture;

// Reference widths are picked from the viewport's width divided by its height, and a canvas group
// fades in from transparent. The width tests first query the table alone, then apply it to live
// canvases and read their scalers back. The fade tests stack two canvases, so that a tap reveals
// whether the transparent upper one lets it through to the button below.
TEST_F(CanvasScalingTest, TheReferenceWidthFollowsTheAspectTable) {
    struct Case {
        float w, h;
        std::optional<float> width;
    } cases[] = {
        {1080, 1920, 1350.0f},  // 9:16 phone
        {900, 1950, 1200.0f},   // 9:19.5 phone
        {1536, 2048, 1800.0f},  // 3:4 tablet
        {1920, 1080, 1920.0f},  // landscape
        {800, 1000, 1920.0f},   {1000, 1400, 1600.0f}, {1000, 1500, 1500.0f}, {600, 1000, 1400.0f},
        {500, 1000, 1300.0f},   {400, 1000, 1150.0f},  {399, 1000, std::nullopt}, {300, 1000, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CanvasResolution::ReferenceWidth(c.w / c.h), c.width) << c.w << "x" << c.h;
}

TEST_F(CanvasScalingTest, EveryCanvasTakesItAndNarrowScreensKeepTheirOwn) {
    auto* a = engine::ui::MakeCanvas("A");
    auto* b = engine::ui::MakeCanvas("B");
    EXPECT_EQ(CanvasResolution::Apply({900, 1950}), 2);
    EXPECT_EQ(a->scaler.referenceResolution, glm::vec2(1200, 1920));
    EXPECT_EQ(b->scaler.referenceResolution, glm::vec2(1200, 1920));
    b->scaler.referenceResolution = {1080, 1920};
    // An aspect of 0.3 has no width in the table, so no canvas is touched and the width set by
    // hand just above must survive.
    EXPECT_EQ(CanvasResolution::Apply({300, 1000}), 0);
    EXPECT_EQ(b->scaler.referenceResolution, glm::vec2(1080, 1920));
    // The authored 9:16 picture keeps its size on screen.
    CanvasResolution::Apply({1080, 1920});
    // The reference is now 1350x1920. Width alone would give 1080/1350 = 0.8, so a scale of
    // exactly 1 means that height decides.
    EXPECT_FLOAT_EQ(a->scaler.ScaleFor({1080, 1920}), 1.0f);
}

class FadeTest : public UiFixture {
protected:
    // The pressed flag is captured as a pointer, so the caller's bool must outlive the button.
    engine::ui::CanvasGroup* MakePanel(float speed, float delay, bool* pressed) {
        auto* canvas = engine::ui::MakeCanvas("Fading");
        auto* group = canvas->gameObject().AddComponent<engine::ui::CanvasGroup>();
        auto* fade = canvas->gameObject().AddComponent<UICanvasGroupFade>();
        fade->speed = speed;
        fade->delay = delay;
        auto* b = engine::ui::MakeButton(canvas, "behindIt", "", engine::ui::ButtonStyle::Primary, {0, 0}, {1080, 1920});
        (void)b;
        auto* under = engine::ui::MakeCanvas("Under", -1);
        auto* button = engine::ui::MakeButton(under, "under", "", engine::ui::ButtonStyle::Primary, {0, 0}, {400, 400});
        button->onClick.Add([pressed] { *pressed = true; });
        return group;
    }
};

TEST_F(FadeTest, APanelFadesInAfterItsDelay) {
    bool pressed = false;
    auto* group = MakePanel(2.0f, 0.5f, &pressed);
    Frame(2);
    EXPECT_EQ(group->alpha, 0.0f);
    Frame(30);  // the delay
    Frame(15);
    // About 17 frames have run since the delay. If 30 frames make the half second, that is 0.28 s
    // at speed 2, or an alpha near 0.57.
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 0.8f);
    Frame(40);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->blocksRaycasts);
}

TEST_F(FadeTest, AtSpeedZeroItStaysTransparentAndPressesReachWhatIsUnder) {
    bool pressed = false;
    auto* group = MakePanel(0.0f, 0.0f, &pressed);
    Frame(30);
    EXPECT_EQ(group->alpha, 0.0f);
    // The upper canvas has a full-size button here too, so the press arrives below only if the
    // invisible group is skipped.
    Tap({540, 960});
    EXPECT_TRUE(pressed);
}
