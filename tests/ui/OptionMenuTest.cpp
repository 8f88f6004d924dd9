// The template's options menu: hidden at start, shown and hidden by its buttons, its switches over the template flags.
#include "../progression/ResultsFixture.h"
#include "platform/audio/Audio.h"
#include "state/HyperCasualTemplate.h"
#include "ui/OptionMenu.h"

// An options menu is assembled by hand from a canvas group, two buttons and two switches, with a
// separate audio source that follows the sound switch. Clicks drive whether the menu is shown, and
// the switches write the template's stored flags. Tests that need a starting flag set it before
// the first frame, because the switches and the source pick it up from there.
class OptionMenuTest : public ResultsFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, and all the links are made before any frame runs, so
        // the components start fully wired.
        ResultsFixture::SetUp();
        auto* canvas = engine::ui::MakeCanvas("Options");
        menu = canvas->gameObject().AddComponent<OptionMenu>();
        menu->canvasGroup = canvas->gameObject().AddComponent<engine::ui::CanvasGroup>();
        auto button = [&](const char* name) { return engine::ui::MakeButton(canvas, name, "", engine::ui::ButtonStyle::Primary, {0, 0}); };
        menu->buttonOpen = button("buttonOpen");
        menu->buttonClose = button("buttonClose");
        menu->toggleSound = engine::GameObject::Create("toggleSound", &canvas->transform())->AddComponent<engine::ui::Toggle>();
        menu->toggleVibration = engine::GameObject::Create("toggleVibration", &canvas->transform())->AddComponent<engine::ui::Toggle>();
        // The speaker is no child of the canvas, so the optionMenu link is what ties its source to
        // the switch.
        auto* speaker = engine::GameObject::Create("speaker");
        source = speaker->AddComponent<engine::AudioSource>();
        speaker->AddComponent<ToggleSound>()->optionMenu = menu;
    }
    OptionMenu* menu = nullptr;
    engine::AudioSource* source = nullptr;
};

TEST_F(OptionMenuTest, HiddenAtStartThenOpenAndCloseByItsButtons) {
    Frames(1);
    EXPECT_FALSE(menu->IsShow());
    EXPECT_EQ(menu->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(menu->canvasGroup->blocksRaycasts);
    Click(menu->buttonOpen.get());
    EXPECT_TRUE(menu->IsShow());
    EXPECT_TRUE(menu->canvasGroup->blocksRaycasts);
    Click(menu->buttonClose.get());
    EXPECT_FALSE(menu->IsShow());
}

TEST_F(OptionMenuTest, TheSoundSwitchStoresTheFlagAndMutesTheSourcesThatFollowIt) {
    HyperCasualTemplate::Data::IsSoundOn(false);
    Frames(3);
    EXPECT_TRUE(source->mute);  // at start, from the flag
    EXPECT_FALSE(menu->toggleSound->isOn);
    menu->toggleSound->SetIsOn(true);
    // No frame runs between the switch and these checks, so the flag and the mute must change
    // within SetIsOn itself.
    EXPECT_TRUE(HyperCasualTemplate::Data::IsSoundOn());
    EXPECT_FALSE(source->mute);
    menu->toggleSound->SetIsOn(false);
    EXPECT_TRUE(source->mute);
}

TEST_F(OptionMenuTest, VibrationBuzzesOnlyWhenItGoesFromOffToOn) {
    HyperCasualTemplate::Data::IsVibrationOn(true);
    Frames(1);
    menu->toggleVibration->SetIsOn(false);
    // Being empty here covers two cases: starting with the flag already on, and switching it off.
    EXPECT_TRUE(Events("vibration").empty());
    EXPECT_FALSE(HyperCasualTemplate::Data::IsVibrationOn());
    menu->toggleVibration->SetIsOn(true);
    EXPECT_EQ(Events("vibration").size(), 1u);
}
