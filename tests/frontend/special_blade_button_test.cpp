// The menu's special-blade button: first free uses, the refill video, declined videos, the start stage, the counters.
#include "../progression/ResultsFixture.h"
#include "frontend/SpecialBlade.h"
#include "frontend/TopSceneController.h"
#include "platform/core/Services.h"
#include "platform/ui/Controls.h"
#include "tops/SpecialBladeIcons.h"
#include "tops/SpecialBladeRules.h"

// Presses the menu's special-blade button and follows the run flag, the stored count and the event
// counters. SetUp() grants 2 first uses but 3 per refill, so the two sources of a count can be
// told apart. The count outlives the button, and Visit() makes a new button that reads it. With
// uses left a press takes effect at once; at zero it has to wait for a rewarded video.
class SpecialBladeButton : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        LocalParam("Quorvane_SpecialBlade_FreeCount", 2);
        LocalParam("Quorvane_SpecialBlade_Count", 3);
        Facade();
    }
    // One visit of the menu: a fresh controller and button, as each scene load makes them.
    SpecialBlade* Visit() {
        for (engine::GameObject* old : {controllerObj, buttonObj})
            if (old) engine::GameObject::Destroy(old);
        controllerObj = engine::GameObject::Create("TopSceneController");
        auto* controller = controllerObj->AddComponent<TopSceneController>();
        controller->uiCanvasScreenSpace = Canvas();
        SpecialBlade* b = SpecialBlade::Create(Canvas(), controller);
        buttonObj = &b->gameObject();
        Frames(1);
        return b;
    }
    engine::GameObject* controllerObj = nullptr;
    engine::GameObject* buttonObj = nullptr;
};

TEST_F(SpecialBladeButton, TwoFreeUsesThenAVideoRefillsAndStartsTheBlade) {
    SpecialBlade* b = Visit();
    EXPECT_EQ(b->textLabel->text, "2");
    // A press disables the button, so the second one needs a new visit. The count goes from 2 to 1
    // and then to 0, without any video.
    for (int press = 1; press <= 2; ++press) {
        if (press > 1) b = Visit();
        EXPECT_FALSE(Data::IsSpecialBlade) << "a visit clears the last run's flag";
        Click(b->button);
        EXPECT_TRUE(Data::IsSpecialBlade);
        EXPECT_FALSE(b->button->interactable);
        EXPECT_EQ(special_blade::Count(), 2 - press);
        EXPECT_EQ(Rewarded(), 0);
    }
    b = Visit();
    EXPECT_FALSE(b->textLabel->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(b->icon->icon, BladeBadgeIcon::Video);
    Click(b->button);
    // The press at zero only asks for the video; the flag is set after the video has ended.
    EXPECT_FALSE(Data::IsSpecialBlade);
    // Both waits are needed: without the first, the second would be met before the video has even
    // opened.
    ASSERT_TRUE(FramesUntil([] { return engine::Ads::IsShowing(); }, 10));
    ASSERT_TRUE(FramesUntil([] { return !engine::Ads::IsShowing(); }, 600));
    Frames(2);
    EXPECT_TRUE(Data::IsSpecialBlade);
    EXPECT_EQ(special_blade::Count(), 2);  // refilled to the parameter's 3, one used
    EXPECT_EQ(Rewarded(), 1);

    const SpecialBladeEvent& e = Data::SpecialBladeEvent();
    EXPECT_EQ(e.TotalCount, 3);
    EXPECT_EQ(e.FreeCount, 2);
    EXPECT_EQ(e.RewardCount, 1);
}

TEST_F(SpecialBladeButton, AVideoClosedEarlyGrantsNothingAndLeavesTheButtonUsable) {
    // Stores a real 0, because a count that was never stored would bring the first free uses.
    special_blade::SetCount(0);
    SpecialBlade* b = Visit();
    Click(b->button);
    ASSERT_TRUE(FramesUntil([] { return engine::Ads::IsShowing(); }, 10));
    engine::Ads::CloseEarly();
    Frames(2);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(b->button->interactable);
    EXPECT_FALSE(Data::IsSpecialBlade);
    EXPECT_EQ(special_blade::Count(), 0);
    EXPECT_EQ(Data::SpecialBladeEvent().TotalCount, 0);
}

TEST_F(SpecialBladeButton, OfferedFromTheStartStageOnly) {
    struct Case {
        const char* start;
        int level, subLevel;
        bool shown;
    };
    // Start stages are written from 1 while the saved level and sub-level count from 0, so "1-3"
    // begins at level 0, sub-level 2. "2" names no sub-level and begins at level 1, sub-level 0,
    // which makes 0-3 still too early.
    const Case cases[] = {{"1-3", 0, 1, false}, {"1-3", 0, 2, true}, {"2", 0, 3, false}, {"2", 1, 0, true}};
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(Quorvane::DataConfig::SetLocalFromText("Quorvane_SpecialBladeStartStage", c.start, error)) << error;
        Data::CurrentLevel(c.level);
        Data::CurrentSubLevel(c.subLevel);
        EXPECT_EQ(Visit()->gameObject().activeSelf(), c.shown) << c.start << " at " << c.level << "-" << c.subLevel;
    }
}

TEST_F(SpecialBladeButton, ADamagedStoredCountIsMendedOnTheButton) {
    engine::KeyValueStore::SetInt(special_blade::kCountKey, -40);
    SpecialBlade* b = Visit();
    EXPECT_EQ(b->icon->icon, BladeBadgeIcon::Video);  // read as none left, not as never given
    // Far more than a button may hold; the label shows the limit instead of the stored number.
    engine::KeyValueStore::SetInt(special_blade::kCountKey, 1 << 30);
    b = Visit();
    EXPECT_EQ(b->textLabel->text, std::to_string(special_blade::kMaxCount));
}
