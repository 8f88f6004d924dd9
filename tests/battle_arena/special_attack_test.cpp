// The battle's special-attack control: the gauge's animation, the burst's doubled levels and its limits, the rematch bar.
#include "ArenaTestKit.h"
#include "battle/BattleFlow.h"
#include "battle/SpecialGauge.h"
#include "battle/UISpecialButton.h"
#include "platform/core/Services.h"
#include "platform/ui/Factory.h"
#include "services/ThirdPartySDK.h"
#include "tops/SpecialAttackBar.h"
#include "tops/Upgrade.h"

using arenatest::ArenaTest;

namespace {

// Checks the special-attack control from a lone gauge calculation up to whole bursts run frame by
// frame. The fixture stands in for the battle: it is bound as the BattleFlow service, supplies the
// player top and lets a test end the battle through a flag. Hits fill the bar, a full bar offers
// the button, and a burst spends the bar and doubles the top's levels for a while. The stored
// levels and the service must be in place before the control is created and shown.
TEST(SpecialGaugeValue, RisesPastTheTargetThenSettlesOnIt) {
    struct Case {
        float progress, value;
    };
    // From 0.2 to 0.5 with an overshoot of 0.1, rising for the first 35 %.
    const Case cases[] = {{0.0f, 0.2f}, {0.175f, 0.4f}, {0.35f, 0.6f}, {0.675f, 0.55f}, {1.0f, 0.5f}, {1.7f, 0.5f}};
    // Halfway through the rise (0.175 of 0.35) the value is halfway from 0.2 to the peak 0.6, so
    // 0.4. At 0.675 half of the remaining 0.65 has passed, giving 0.55 on the way down to 0.5.
    // Progress beyond 1 stays on the target.
    for (const Case& c : cases)
        EXPECT_NEAR(UISpecialButton::GaugeValue(0.2f, 0.5f, 0.1f, c.progress, 0.35f), c.value, 1e-5f) << c.progress;
}

class SpecialAttack : public ArenaTest, public BattleFlow {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        ThirdPartySDK::Create();
        engine::Services::Bind<BattleFlow>(this);
        player = engine::GameObject::Create("PlayerTop");
        player->tag = "Player";
        upgrade = player->AddComponent<Upgrade>();
        // Different levels, 2 and 3, keep the doubled values 4 and 6 from being mistaken for each
        // other.
        Data::UpgradeSpeedLevel(2);
        Data::UpgradePowerLevel(3);
        control = UISpecialButton::Create(&engine::ui::MakeCanvas("UICanvas", 0)->transform());
        Frames(2);
        control->Show();
    }
    MapController* Stage() const override { return nullptr; }
    int ReadyMs() const override { return 0; }
    void ShowFight() override {}
    engine::Transform* PlayerTop() const override { return &player->transform(); }
    void TimeUp() override {}
    bool isEnded() const override { return ended; }

    // False also when a parent of the button is inactive.
    bool ButtonShown() const { return control->UISPButton->gameObject().activeInHierarchy(); }

    engine::GameObject* player = nullptr;
    Upgrade* upgrade = nullptr;
    UISpecialButton* control = nullptr;
    bool ended = false;
};

TEST_F(SpecialAttack, AFullBarOffersTheButtonAndABurstDoublesTheLevelsForThreeSeconds) {
    EXPECT_FALSE(ButtonShown());
    for (int i = 0; i < 10; ++i) control->AddSpecialBar(0.1f);
    Frames(1);
    ASSERT_TRUE(ButtonShown());
    EXPECT_EQ(upgrade->speedLevel, 2);
    EXPECT_EQ(upgrade->powerLevel, 3);

    control->playSpecialTime();
    Frames(1);
    EXPECT_TRUE(control->SpecialTime);
    EXPECT_EQ(upgrade->speedLevel, 4);
    EXPECT_EQ(upgrade->powerLevel, 6);
    EXPECT_FLOAT_EQ(special_attack::Fill(), 0.0f);
    EXPECT_FALSE(ButtonShown());
    ASSERT_EQ(Events("special_attack").size(), 1u);

    Frames(170);  // 2.85 s in
    EXPECT_EQ(upgrade->speedLevel, 4);
    // 191 frames after the start make about 3.18 s, just past the burst's three seconds.
    Frames(20);
    EXPECT_FALSE(control->SpecialTime);
    EXPECT_EQ(upgrade->speedLevel, 2);
    EXPECT_EQ(upgrade->powerLevel, 3);
    EXPECT_EQ(Events("special_attack").back().value("phase", ""), "end");
}

TEST_F(SpecialAttack, NoBurstFromAPartBarOrOnceTheBattleIsDecided) {
    control->AddSpecialBar(0.9f);
    control->playSpecialTime();
    Frames(1);
    EXPECT_FALSE(control->SpecialTime);

    // The bar is now full, so only the decided battle can refuse the burst.
    control->AddSpecialBar(0.1f);
    ended = true;
    control->playSpecialTime();
    Frames(1);
    EXPECT_FALSE(control->SpecialTime);
    EXPECT_EQ(upgrade->speedLevel, 2);
    EXPECT_FLOAT_EQ(special_attack::Fill(), 1.0f);  // the full bar waits for the next battle
}

TEST_F(SpecialAttack, HitsDuringABurstKeepFillingAndARematchStartsFull) {
    control->AddSpecialBar(1.0f);
    control->playSpecialTime();
    Frames(1);
    control->AddSpecialBar(0.2f);
    EXPECT_FLOAT_EQ(special_attack::Fill(), 0.2f);
    // Called mid-burst, this must both end the burst and replace the 0.2 gathered so far.
    control->RevertBattle(1.0f, true);
    EXPECT_FALSE(control->SpecialTime);
    EXPECT_FLOAT_EQ(special_attack::Fill(), 1.0f);
}

TEST_F(SpecialAttack, WithTheFeatureOffTheBarNeitherShowsNorFills) {
    std::string error;
    ASSERT_TRUE(Quorvane::DataConfig::SetLocalFromText("Quorvane_Enable_SpecialAttack", "0", error)) << error;
    // Switched off by hand first, so the check proves that Show does not bring it back.
    control->Popup->SetActive(false);
    control->Show();
    EXPECT_FALSE(control->Popup->activeSelf());
    control->AddSpecialBar(0.5f);
    EXPECT_FLOAT_EQ(special_attack::Fill(), 0.0f);
}

}  // namespace
