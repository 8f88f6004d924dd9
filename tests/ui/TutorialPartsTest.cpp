// The tutorials' pieces: the tap detector's states, a touch area without a shape, the mask fade, when they show.
#include "UiFixture.h"
#include "common/FreshRun.h"
#include "common/RunSettings.h"
#include "state/Data.h"
#include "platform/ui/Factory.h"
#include "ui/TapObserver.h"
#include "ui/TutorialMask.h"
#include "ui/TutorialTop.h"
#include "ui/TutorialTouch.h"

// Checks the tutorials' parts one by one: a TapObserver over a fixed area, TutorialTouch handing
// its area and callback to a detector, the mask fade, and the rule for when tutorials are due. The
// last test builds the whole top-screen tutorial and follows the lock on the menu's buttons. The
// fixture's detector counts its calls in taps and ends, and pointer steps run a frame each, so
// states are read after the detector has seen the input.
class TutorialPartsTest : public UiFixture {
protected:
    void SetUp() override {
        FreshRun(QV_TEST_ASSETS);
        UiFixture::SetUp();
        auto* go = engine::GameObject::Create("area");
        tap = go->AddComponent<TapObserver>();
        // The area spans x 100..400 and y 100..300, so the tests' point (200, 150) is inside and
        // (600, 900) is outside.
        tap->x = 100, tap->y = 100, tap->w = 300, tap->h = 200;
        tap->callbackFunctionTap = [this] { ++taps; };
        tap->callbackFunctionEnd = [this] { ++ends; };
        Frame();
    }
    void TearDown() override {
        UiFixture::TearDown();
        // Tests here write levels into Data and a mode into RunSettings, so a fresh run is asked
        // for on the way out as well as on the way in.
        FreshRun(QV_TEST_ASSETS);
    }
    TapObserver* tap = nullptr;
    int taps = 0, ends = 0;
};

TEST_F(TutorialPartsTest, APressInsideTapsAndItsReleaseEnds) {
    Press({200, 150});
    EXPECT_EQ(tap->tapStatus, TapObserver::TAP_STATUS::TAP);
    EXPECT_EQ(taps, 1);
    Release({200, 150});
    EXPECT_EQ(ends, 1);
    Frame();
    EXPECT_EQ(tap->tapStatus, TapObserver::TAP_STATUS::UP);
}

TEST_F(TutorialPartsTest, APressFromOutsideThatEndsInsideTriggersNothing) {
    Press({600, 900});
    // DOWN marks a press that began outside. It keeps that mark while the finger moves into the
    // area, so neither callback fires on release.
    EXPECT_EQ(tap->tapStatus, TapObserver::TAP_STATUS::DOWN);
    MoveTo({200, 150});
    Release({200, 150});
    Frame();
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(tap->tapStatus, TapObserver::TAP_STATUS::UP);
    // The next press inside counts again.
    Press({200, 150});
    EXPECT_EQ(taps, 1);
}

TEST_F(TutorialPartsTest, AnAreaWithNoShapeOrNoDetectorNeverCalls) {
    int calls = 0;
    auto* bare = engine::GameObject::Create("noDetector")->AddComponent<TutorialTouch>();
    // The area is the whole screen, so only the lack of a detector keeps the press below from
    // calling.
    bare->area = [] { return std::optional<glm::vec4>(glm::vec4(0, 0, 1, 1)); };
    bare->touchTapFunc = [&calls] { ++calls; };
    bare->TapObserberSetup();
    auto* shapeless = engine::GameObject::Create("noShape");
    auto* detector = shapeless->AddComponent<TapObserver>();
    auto* touch = shapeless->AddComponent<TutorialTouch>();
    touch->touchTapFunc = [&calls] { ++calls; };
    touch->TapObserberSetup();  // no area at all
    touch->area = [] { return std::optional<glm::vec4>(); };
    touch->TapObserberSetup();  // an area not placed yet
    Frame();
    Press({540, 960});
    Release({540, 960});
    Frame();
    EXPECT_EQ(calls, 0);
    // Without a shape the callback is not even handed to the detector.
    EXPECT_FALSE(detector->callbackFunctionTap);
    // Given a shape, the same area works, in screen pixels of the viewport.
    touch->area = [] { return std::optional<glm::vec4>(glm::vec4(0.25f, 0.5f, 0.5f, 0.25f)); };
    touch->TapObserberSetup();
    // The shape is x, y, width and height as fractions of the 1080 x 1920 screen: 0.25 x 1080 =
    // 270, 0.5 x 1920 = 960, 0.5 x 1080 = 540 and 0.25 x 1920 = 480.
    EXPECT_EQ(detector->x, 270);
    EXPECT_EQ(detector->y, 960);
    EXPECT_EQ(detector->w, 540);
    EXPECT_EQ(detector->h, 480);
    Press({540, 1100});
    EXPECT_EQ(calls, 1);
}

TEST_F(TutorialPartsTest, AMaskFadeNeverPassesItsTarget) {
    struct Case {
        float value, rate, target, dt, want;
    } cases[] = {
        {0.0f, 1.0f, 1.0f, 0.5f, 0.5f}, {0.9f, 1.0f, 1.0f, 0.5f, 1.0f}, {1.0f, -5.0f, 0.0f, 0.1f, 0.5f},
        {0.2f, -5.0f, 0.0f, 0.1f, 0.0f}, {0.4f, 0.0f, 0.4f, 0.1f, 0.4f},
    };
    // A step adds rate x dt and stops at the target: 0.9 + 0.5 would be 1.4 and gives 1, while 0.2
    // - 0.5 would be -0.3 and gives 0. A rate of zero leaves the value alone.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MaskFadeStep(c.value, c.rate, c.target, c.dt), c.want) << c.value;
}

TEST_F(TutorialPartsTest, TheFadeReachesItsTargetAfterItsTime) {
    auto* mask = engine::GameObject::Create("mask")->AddComponent<TutorialMask>();
    mask->StartRoutine(MaskAlphaChanger(mask, &TutorialMask::baseAlpha, 0.5f, 1.0f, 0.25f));
    // At 60 frames a second the checks fall at about 0.17 s, 0.5 s and 1 s; the wait and the fade
    // together end at 0.75 s.
    Frame(10);  // inside the wait
    EXPECT_EQ(mask->baseAlpha, 0.0f);
    Frame(20);
    EXPECT_GT(mask->baseAlpha, 0.0f);
    EXPECT_LT(mask->baseAlpha, 1.0f);
    Frame(30);
    EXPECT_EQ(mask->baseAlpha, 1.0f);
}

TEST_F(TutorialPartsTest, TutorialsShowOnlyAtTheFirstBattleUntilFinished) {
    struct Case {
        int level, sub;
        bool ended;
        const char* autoplay;
        bool due;
    } cases[] = {
        {0, 0, false, "", true}, {0, 1, false, "", false}, {1, 0, false, "", false},
        {0, 0, true, "", false}, {0, 0, false, "skilled", false},
    };
    // The first row is the one case that is due; the others each change a single condition of it.
    for (const Case& c : cases) {
        Data::CurrentLevel(c.level);
        Data::CurrentSubLevel(c.sub);
        Data::IsTutorialEnded(c.ended);
        RunSettings::autoplay = c.autoplay;
        EXPECT_EQ(TutorialLoader::Due(), c.due) << c.level << "-" << c.sub << " ended " << c.ended << " " << c.autoplay;
    }
}

namespace {
// A feature of the menu that, like the store and the challenge switch, sets its button's state at its own start.
struct OpensItsButton : engine::Component {
    engine::Ref<engine::ui::Button> button;
    // Start runs in the frame after the component is added, so here it opens the button when the
    // tutorial has already locked it.
    void Start() override {
        if (button) button->interactable = true;
    }
};
}  // namespace

TEST_F(TutorialPartsTest, TheMenuButtonsStayLockedUntilTheFirstStrokeWhateverTheirFeaturesDo) {
    Data::CurrentLevel(0);
    Data::CurrentSubLevel(0);
    Data::IsTutorialEnded(false);
    engine::GameObject* menu = engine::GameObject::Create("menu");
    auto* button = engine::ui::MakeButton(menu, "buttonFeature", "", engine::ui::ButtonStyle::Secondary, {0, 0}, {100, 100});
    engine::GameObject* root = TutorialTopManager::Build(nullptr);
    Frame();
    Frame();
    // A feature that starts once the tutorial has locked the menu.
    menu->AddComponent<OpensItsButton>()->button = button;
    Frame();
    auto* manager = root->GetComponentInChildren<TutorialTopManager>(true);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->gameObject().activeInHierarchy());
    EXPECT_FALSE(button->interactable);
    // Called directly in place of a drawn first stroke. The 240 frames that follow give the
    // unlocking four seconds to finish.
    manager->afterDraw();
    for (int i = 0; i < 60 * 4; ++i) Frame();
    EXPECT_TRUE(button->interactable);
}
