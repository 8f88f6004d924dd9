// The settings panel: the battle clock, the click and the buzz of the switches, the links, one panel a scene.
#include "../progression/ResultsFixture.h"
#include "platform/services/Device.h"
#include "ui/UISettings.h"
#include "ui/UiTemplates.h"

// Drives the settings panel through its own Create, Close, switches and links, and checks what
// comes out in the engine's clock, in Data and in the recorded events. A test first enters a
// scene, because the panel treats the clock differently in InGame and TopScene, and then opens the
// panel. Sounds, buzzes and opened links are judged by counting events by name, so a step that
// must do nothing is one whose count stays put.
class SettingsPanelTest : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        RegisterUiTemplates();
        // The scenes load nothing: the tests need only their names, and the panel itself comes
        // from Open.
        for (const char* name : {"InGame", "TopScene"}) engine::SceneManager::Register(name, [] {});
    }
    void Enter(const char* scene) {
        engine::SceneManager::LoadScene(scene);
        Frames(1);
    }
    // Runs one frame after Create so that the panel has started before a test reads its switches.
    // The result is null when Create makes nothing, hence the ASSERT_NE in the tests before they
    // use it.
    UISettings* Open() {
        engine::GameObject* go = UISettings::Create();
        Frames(1);
        return go ? go->GetComponent<UISettings>() : nullptr;
    }
    // The key must be one the config already knows, since what IndexOf returns is dereferenced
    // directly.
    static void LocalText(const std::string& key, const std::string& value) {
        Quorvane::DataConfig::DataConfigMode(1);
        Quorvane::DataConfig::SetLocal(*Quorvane::DataConfig::IndexOf(key), Quorvane::ParamValue(value));
    }
    size_t Count(const std::string& name) const { return Events(name).size(); }
};

TEST_F(SettingsPanelTest, InBattleTheClockStopsWhileOpenAndRunsAtOneAfter) {
    Enter("InGame");
    engine::Time::timeScale = 0.35f;  // a bot breaking in slow motion
    UISettings* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    panel->Close();
    // Closing sets the clock to 1 and does not bring back the 0.35 it ran at before; the odd
    // starting value tells the two apart.
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(SettingsPanelTest, OnTheMenuTheClockIsLeftAlone) {
    Enter("TopScene");
    engine::Time::timeScale = 0.35f;
    UISettings* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(engine::Time::timeScale, 0.35f);
    panel->Close();
    EXPECT_EQ(engine::Time::timeScale, 0.35f);
}

TEST_F(SettingsPanelTest, SwitchesShowTheStoreAndOpeningMakesNoSound) {
    Enter("TopScene");
    // The two settings differ, so a panel that mixed up its switches would fail.
    Data::IsSoundOn(false);
    Data::IsVibrationOn(true);
    UISettings* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->toggleSound->isOn);
    EXPECT_TRUE(panel->toggleVibration->isOn);
    // Vibration is on in the store, so a switch that reported being set while the panel opens
    // would show up here as a buzz.
    EXPECT_EQ(Count("sound"), 0u);
    EXPECT_EQ(Count("vibration"), 0u);
}

TEST_F(SettingsPanelTest, SoundOnClicksOnceAndSoundOffIsSilent) {
    Enter("TopScene");
    UISettings* panel = Open();
    ASSERT_NE(panel, nullptr);
    panel->toggleSound->SetIsOn(false);
    EXPECT_FALSE(Data::IsSoundOn());
    EXPECT_EQ(Count("sound"), 0u);
    panel->toggleSound->SetIsOn(true);
    EXPECT_TRUE(Data::IsSoundOn());
    ASSERT_EQ(Count("sound"), 1u);
    EXPECT_EQ(Events("sound")[0]["clip"], "btn_click");
}

TEST_F(SettingsPanelTest, VibrationOffNeverBuzzesAndOnBuzzesOnce) {
    Enter("TopScene");
    UISettings* panel = Open();
    ASSERT_NE(panel, nullptr);
    panel->toggleVibration->SetIsOn(false);
    EXPECT_FALSE(Data::IsVibrationOn());
    EXPECT_EQ(Count("vibration"), 0u);
    panel->toggleVibration->SetIsOn(true);
    EXPECT_TRUE(Data::IsVibrationOn());
    EXPECT_EQ(Count("vibration"), 1u);
}

TEST_F(SettingsPanelTest, LinksOpenTheConfiguredAddressesAndNothingElse) {
    Enter("TopScene");
    UISettings* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The address is set after the panel was opened, so the panel has to look it up when the link
    // is pressed.
    LocalText("Quorvane_Settings_PrivacyPolicyUrl", "https://example.org/privacy");
    panel->OpenAppPrivacy();
    ASSERT_EQ(Count("open_url"), 1u);
    EXPECT_EQ(Events("open_url")[0]["url"], "https://example.org/privacy");
    // A configured address that is not a web page is never handed to the desktop.
    LocalText("Quorvane_Settings_TermsUrl", "file:///etc/passwd");
    panel->OpenAppTerms();
    // The one event is still the privacy link's; the terms link added none.
    EXPECT_EQ(Count("open_url"), 1u);
}

TEST_F(SettingsPanelTest, OnlyWebAddressesAreOpened) {
    // The scheme may be in capitals but must stand at the very start and be followed by a host; a
    // space or a line break anywhere refuses the address.
    struct Case {
        const char* url;
        bool web;
    } cases[] = {
        {"https://example.org/terms", true}, {"HTTP://example.org", true},  {"http://", false},
        {"file:///etc/passwd", false},       {"javascript:alert(1)", false}, {"example.org", false},
        {"https://a b", false},              {"https://a\nb", false},        {"", false},
        {"-https://x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Device::IsWebAddress(c.url), c.web) << c.url;
}

TEST_F(SettingsPanelTest, ThePanelIsMadeOnceAndShownAgain) {
    Enter("TopScene");
    UISettings* first = Open();
    ASSERT_NE(first, nullptr);
    first->Close();
    EXPECT_FALSE(first->gameObject().activeSelf());
    UISettings* again = Open();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->gameObject().activeSelf());
    // A new scene has no panel yet: the next Create makes one there.
    Enter("InGame");
    // The static reference reads as empty once the scene that held the panel is gone, which is how
    // Create knows to build a new one.
    EXPECT_FALSE(UISettings::uiSettings);
    EXPECT_NE(Open(), nullptr);
}
