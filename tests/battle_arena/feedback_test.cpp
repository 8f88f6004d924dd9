// Battle feedback: haptic presets and vibration patterns, hit sounds by brush, the level label,
// the bonus clock, the special-blade offer and the result host.
#include "battle/BattleFlow.h"
#include "platform/core/Services.h"
#include "services/RewardedVideo.h"
#include <optional>
#include "ArenaTestKit.h"
#include "common/Global.h"
#include "common/HandleVibrations.h"
#include "common/InGameSoundManager.h"
#include "battle/UICanvasInGame.h"
#include "battle/UILevel.h"
#include "battle/UIResult.h"
#include "battle/UISpecialButton.h"
#include "platform/ui/Factory.h"
#include "common/GameObjectManager.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/core/SceneManager.h"
#include "services/ThirdPartySDK.h"

using arenatest::ArenaTest;

namespace {

class Feedback : public ArenaTest {
protected:
    // The assertion leaves only this helper when the text is rejected. The calling test records
    // the failure and still runs on with the old setting.
    static void Param(const char* key, const char* value) {
        std::string error;
        ASSERT_TRUE(Quorvane::DataConfig::SetLocalFromText(key, value, error)) << error;
    }
    // Clips come back in the order they were played. A sound event without a clip name still adds
    // an empty string, so the size equals the number of sound events.
    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (const nlohmann::json& f : Events("sound")) out.push_back(f.value("clip", ""));
        return out;
    }
};

// The numbers 0 to 6 each have a preset of their own; 7 and -1 lie outside that range and fall
// back to selection instead of failing.
TEST_F(Feedback, HapticTypeNumbersPickTheirPresets) {
    const std::pair<int, const char*> cases[] = {{0, "selection"},    {1, "success"},       {2, "warning"},
                                                 {3, "failure"},      {4, "light_impact"},  {5, "medium_impact"},
                                                 {6, "heavy_impact"}, {7, "selection"},     {-1, "selection"}};
    for (auto [num, preset] : cases) Global::VibrationHaptic(num);
    std::vector<std::string> seen = Presets();
    // The size has to match before the loop, because the loop indexes cases by the position in
    // seen.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cases[i].second) << cases[i].first;
}

TEST_F(Feedback, NothingVibratesWithVibrationOff) {
    Data::IsVibrationOn(false);
    Global::VibrationHaptic(1);
    HandleVibrations::Onetime();
    HandleVibrations::StartVibration(0.1f, 0.5f);
    HandleVibrations::VibrateConfetti0();
    // At 60 frames a second this is two seconds, long enough for the repeating buzz and the
    // confetti pulses to fire if the switch did not hold them back.
    Frames(120);
    EXPECT_TRUE(Presets().empty());
}

// The fallback differs from Global::VibrationHaptic: an out-of-range 7 gives light_impact here and
// selection there. The value 0 is a valid choice and yields selection, so it must not be treated
// as unset.
TEST_F(Feedback, HitBuzzUsesTheTunablePresetAndFallsBackToLightImpact) {
    const std::pair<const char*, const char*> cases[] = {{"4", "light_impact"}, {"6", "heavy_impact"},
                                                         {"0", "selection"},    {"7", "light_impact"}};
    for (auto [value, preset] : cases) {
        // Events pile up over the rows, so they are cleared to let the check for exactly one
        // preset count this row's buzz alone.
        events.clear();
        Param("Quorvane_HapticTypes_Hit", value);
        HandleVibrations::Onetime();
        ASSERT_EQ(Presets().size(), 1u) << value;
        EXPECT_EQ(Presets()[0], preset) << value;
    }
}

TEST_F(Feedback, BreakPulsesRepeatUntilTheirTimeOutAndOnlyOneRunsAtATime) {
    // A pulse every 0.125 s with a time-out of 0.375 s gives 0.375 / 0.125 = 3 pulses. The 90
    // frames run for 1.5 s, so the time-out has passed and IsStart must be false again. Had the
    // second call taken over, its 0.05 s interval would have given far more than three pulses and
    // it would still be running.
    HandleVibrations::StartVibration(0.125f, 0.375f);
    HandleVibrations::StartVibration(0.05f, 5.0f);  // ignored: one is running
    Frames(90);
    std::vector<std::string> seen = Presets();
    EXPECT_EQ(seen.size(), 3u);
    for (const std::string& p : seen) EXPECT_EQ(p, "light_impact");
    ASSERT_NE(HandleVibrations::instance, nullptr);
    EXPECT_FALSE(HandleVibrations::instance->IsStart);
}

TEST_F(Feedback, AStoppedVibrationIsNotCutShortByTheOldTimeOut) {
    // The first vibration would time out after 0.3 s, about frame 18. It is stopped at frame 3 and
    // the second starts at frame 13, so a time-out left pending would strike some five frames into
    // the second one.
    HandleVibrations::StartVibration(0.1f, 0.3f);
    Frames(3);
    HandleVibrations::StopVibration();
    Frames(10);
    HandleVibrations::StartVibration(0.1f);  // open-ended
    Frames(30);                               // the first one's time-out has passed meanwhile
    EXPECT_TRUE(HandleVibrations::instance->IsStart);
    // Started without a time-out, this vibration does not end by itself and has to be stopped by
    // hand.
    HandleVibrations::StopVibration();
}

TEST_F(Feedback, ConfettiPlaysSevenMediumPulsesAndStopsARepeatingOne) {
    // The repeating vibration is still running when the confetti starts. Clearing the events drops
    // its early pulses; if it carried on, its light impacts would mix with the medium ones and
    // push the count above seven.
    HandleVibrations::StartVibration(0.1f);
    Frames(2);
    events.clear();
    HandleVibrations::VibrateConfetti0();
    Frames(120);
    std::vector<std::string> seen = Presets();
    ASSERT_EQ(seen.size(), 7u);
    for (const std::string& p : seen) EXPECT_EQ(p, "medium_impact");
}

TEST_F(Feedback, HitSoundsComeFromTheBrushOrItsFallbackGroup) {
    using G = InGameSoundManager::HitGroup;
    // The second argument says whether the player made the hit. Glass gets its own group only
    // then, and a name without a group of its own, such as Normal, falls back to Attack.
    EXPECT_EQ(InGameSoundManager::GroupFor("Rainbow", true), G::Razer);
    EXPECT_EQ(InGameSoundManager::GroupFor("Glass", true), G::Glasses);
    EXPECT_EQ(InGameSoundManager::GroupFor("Glass", false), G::Attack);  // bots hit plainly
    EXPECT_EQ(InGameSoundManager::GroupFor("Normal", true), G::Attack);

    InGameSoundManager* sounds = InGameSoundManager::Create();
    Frames(1);
    ASSERT_EQ(engine::Services::Find<InGameSoundManager>(), sounds);
    sounds->PlaySound_TOP_HIT("Glass", true);
    sounds->PlaySound_TOP_HIT("Rainbow", true);
    sounds->PlaySound_TOP_HIT("Normal", false);
    std::vector<std::string> clips = Clips();
    ASSERT_EQ(clips.size(), 3u);
    // A result of 0 from rfind with start 0 means the clip begins with that prefix. Glass is
    // checked by prefix because the number at the end is left open, while Rainbow is expected to
    // give exactly hit_metal_1.
    EXPECT_EQ(clips[0].rfind("hit_glass_", 0), 0u);
    EXPECT_EQ(clips[1], "hit_metal_1");
    EXPECT_TRUE(clips[2].rfind("hit_normal_", 0) == 0 || clips[2].rfind("hit_metal_", 0) == 0);

    // A brush with its own hit sounds never reaches the groups.
    events.clear();
    // The service is bound to this object's address, so changing clips later in the test takes
    // effect on the next hit without binding again.
    struct Brush : BrushHitSounds {
        std::vector<std::string> clips;
        std::vector<std::string> HitSounds() const override { return clips; }
    } brush;
    brush.clips = {"hit_star_1", "hit_star_2"};
    engine::Services::Bind<BrushHitSounds>(&brush);
    // Ten hits give a varying pick several chances to go wrong. Glass is passed on purpose: had
    // the group been used, the clips would start with hit_glass_ instead of hit_star_.
    for (int i = 0; i < 10; ++i) sounds->PlaySound_TOP_HIT("Glass", true);
    for (const std::string& c : Clips()) EXPECT_EQ(c.rfind("hit_star_", 0), 0u) << c;
    EXPECT_EQ(Clips().size(), 10u);

    // ... unless its clip is missing: then the group plays.
    events.clear();
    brush.clips = {"no_such_clip"};
    // Rainbow is used because its group is expected to give hit_metal_1, which lets the fallback
    // be compared as a whole list. It also shows that the missing clip adds no sound event of its
    // own.
    sounds->PlaySound_TOP_HIT("Rainbow", true);
    EXPECT_EQ(Clips(), std::vector<std::string>{"hit_metal_1"});

    events.clear();
    Data::IsSoundOn(false);
    sounds->PlaySound_TOP_HIT("Normal", true);
    EXPECT_TRUE(Clips().empty());
}

TEST_F(Feedback, ButtonClickAndNamedSoundsPlayOnlyWithSoundOn) {
    Global::PlayButtonClick();
    EXPECT_EQ(Clips(), std::vector<std::string>{"btn_click"});
    // The missing clip shows up as one error event, while the sound count stays at the one click
    // played before.
    Global::PlaySound("no_such_clip");  // logs, plays nothing, goes on
    EXPECT_EQ(Clips().size(), 1u);
    EXPECT_EQ(Events("error").size(), 1u);
    Data::IsSoundOn(false);
    Global::PlayButtonClick();
    EXPECT_EQ(Clips().size(), 1u);
}

TEST_F(Feedback, LevelLabelNamesTheKindOfBattle) {
    // The stored league is 0-based and shown one higher, so 6 reads League 7. The challenge level
    // and the endless battle number are shown as given. The challenge, bonus and endless rows also
    // carry level 6, which must not get into their text.
    struct Case {
        bool challenge;
        int challengeLevel;
        bool bonus;
        int level;
        bool endless;
        int endlessBattle;
        const char* text;
    };
    const Case cases[] = {
        {false, 0, false, 0, false, 0, "League 1"},
        {false, 0, false, 6, false, 0, "League 7"},
        {true, 4, false, 6, false, 0, "Challenge 4"},
        {false, 0, true, 6, false, 0, "Bonus Stage"},
        {false, 0, false, 6, true, 12, "Battle 12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UILevel::LevelText(c.challenge, c.challengeLevel, c.bonus, c.level, c.endless, c.endlessBattle), c.text);
}

TEST_F(Feedback, SpecialBladeOfferOpensFromItsStartStage) {
    // The start text counts from 1 and the stored position from 0, so "3-2" means level 2,
    // subLevel 1. The league is compared first: 3, 0 is open although its battle number is lower,
    // while 1, 2 is closed although its battle number is higher.
    struct Case {
        const char* start;
        int level, subLevel;  // 0-based, as stored
        bool open;
    };
    const Case cases[] = {
        {"3-2", 2, 1, true},  {"3-2", 3, 0, true},  {"3-2", 2, 0, false}, {"3-2", 1, 2, false},
        {"3", 2, 0, true},    // no battle part: from the league's first battle
        {"x-2", 0, 0, true},  // a league part that is not a number reads 0
        {"1-x", 0, 0, true},  // a battle part that is not a number reads 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(UICanvasInGame::SpecialBladeOpen(c.start, c.level, c.subLevel), c.open) << c.start << " " << c.level << "-" << c.subLevel;
}

// The canvas in front of a stand-in battle (the clock reports to it) and a stand-in rewarded video.
class BattleCanvas : public Feedback, public BattleFlow, public RewardedVideo {
protected:
    // Both services are bound before a test creates its canvas, so the clock and the advert button
    // find this fixture when they report or ask for a video.
    void SetUp() override {
        Feedback::SetUp();
        ThirdPartySDK::Create();
        engine::Services::Bind<BattleFlow>(this);
        engine::Services::Bind<RewardedVideo>(this, engine::Services::Scope::App);  // outlives the scene reloads it asks for
    }
    MapController* Stage() const override { return nullptr; }
    int ReadyMs() const override { return 0; }
    void ShowFight() override {}
    engine::Transform* PlayerTop() const override { return nullptr; }
    void TimeUp() override { ++timeUps; }
    // The battle counts as ended from the first TimeUp onwards, so the two cannot disagree.
    bool isEnded() const override { return timeUps > 0; }
    // With answer set, the callback runs before this call returns. Without it, the callback is
    // kept in pending, which lets a test look at the paused state and then finish the advert
    // itself by calling it.
    void ShowRewardedAd(std::function<void(bool)> done) override {
        if (answer) done(*answer);
        else pending = std::move(done);
    }

    int timeUps = 0;
    std::optional<bool> answer;        // answer at once; none: hold the callback in pending
    std::function<void(bool)> pending;
};

TEST_F(BattleCanvas, BonusClockRunsDownToZeroAndCallsTimeUpOnce) {
    // The flag is set before the canvas is created, because the canvas decides from it whether the
    // clock is shown. The other clock test leaves it unset and finds the clock hidden.
    Data::IsBonusStageAccepted = true;
    UICanvasInGame* hud = UICanvasInGame::Create();
    Frames(1);
    EXPECT_TRUE(hud->UITextTime->activeSelf());
    EXPECT_EQ(hud->TextTimeLabel->text, "20.00");
    hud->GameStart();
    // 600 frames are 10 s of the 20 s clock. Comparing just the first three characters leaves room
    // for rounding in the hundredths.
    Frames(600);
    EXPECT_EQ(timeUps, 0);
    EXPECT_EQ(hud->TextTimeLabel->text.substr(0, 3), "10.");
    Frames(602);  // 20 s of play and a frame of rounding
    EXPECT_EQ(timeUps, 1);
    EXPECT_EQ(hud->TextTimeLabel->text, "0.00");
    // One more second past zero checks that an expired clock neither reports again nor counts
    // below 0.00.
    Frames(60);
    EXPECT_EQ(timeUps, 1);
}

TEST_F(BattleCanvas, OutsideTheBonusStageTheClockStaysHidden) {
    UICanvasInGame* hud = UICanvasInGame::Create();
    Frames(1);
    EXPECT_FALSE(hud->UITextTime->activeSelf());
    EXPECT_FALSE(hud->UITextRockCount->activeSelf());
    EXPECT_EQ(hud->UITextLevel->TextLevel->text, "League 1");
}

TEST_F(BattleCanvas, SpecialBladeOfferPausesForTheAdvertAndRestoresTheBattleWhenItIsNotWatched) {
    Param("Quorvane_Enabled_BeforeBattle_SpecialBlade", "true");
    // "1-1" is the earliest position, stored as 0, 0, so a fresh player in League 1 already
    // qualifies for the offer.
    Param("Quorvane_SpecialBladeStartStage", "1-1");
    UICanvasInGame* hud = UICanvasInGame::Create();
    Frames(1);
    hud->ShowReady();
    ASSERT_TRUE(hud->buttonSpecialBlade->gameObject().activeSelf());

    // No answer is set, so the advert stays open after the click. Meanwhile the time scale of 0
    // holds the battle still and the button is locked, which is what makes the second tap
    // harmless.
    hud->specialBladeClick();
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_FALSE(hud->buttonSpecialBlade->interactable);
    hud->specialBladeClick();  // a second tap while the advert is up does nothing
    ASSERT_TRUE(pending);
    // False means the video was not watched to its end. Everything the click changed has to be
    // undone here, or the battle would stay frozen with a dead button.
    pending(false);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(hud->buttonSpecialBlade->interactable);
    EXPECT_FALSE(Data::IsSpecialBlade);

    hud->GameStart();
    EXPECT_FALSE(hud->buttonSpecialBlade->gameObject().activeSelf());
}

TEST_F(BattleCanvas, AWatchedSpecialBladeAdvertRestartsTheBattleWithTheSpecialWing) {
    // The watched advert reloads the scene, so a scene has to be registered and active first. An
    // empty builder is enough, as the test creates its canvas itself.
    engine::SceneManager::Register("InGame", [] {});
    engine::SceneManager::LoadScene("InGame");
    Frames(1);
    // The count is taken after the first load, so the check at the end sees just the reload caused
    // by the advert.
    std::int64_t loads = engine::SceneManager::LoadCount();
    Param("Quorvane_Enabled_BeforeBattle_SpecialBlade", "true");
    // A speed of 140 and cleared wing points put both values in a state the click has to change.
    // Otherwise the checks below could pass on leftovers.
    Data::CurrBrushConfig.speed = 140;
    Data::WingPoints.reset();
    UICanvasInGame* hud = UICanvasInGame::Create();
    Frames(1);
    hud->ShowReady();
    // With the answer ready, the whole reward runs inside the click. The Data checks can therefore
    // follow directly, while the scene load itself is counted after the next frame.
    answer = true;
    hud->specialBladeClick();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(Data::IsSpecialBlade);
    EXPECT_EQ(Data::CurrBrushConfig, Data::DefaultBrushConfig);
    ASSERT_TRUE(Data::WingPoints.has_value());
    EXPECT_FALSE(Data::WingPoints->empty());
    Frames(1);
    EXPECT_EQ(engine::SceneManager::LoadCount(), loads + 1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "InGame");
}

TEST_F(BattleCanvas, SpecialBladeOfferStaysAwayFromBattlesOutsideTheLeague) {
    Param("Quorvane_Enabled_BeforeBattle_SpecialBlade", "true");
    UICanvasInGame* hud = UICanvasInGame::Create();
    Frames(1);
    // The challenge flag is set after the canvas exists, so the decision has to be made when
    // ShowReady runs and not when the canvas is built.
    Data::IsChallengeStage = true;
    hud->ShowReady();
    EXPECT_FALSE(hud->buttonSpecialBlade->gameObject().activeSelf());
}

}  // namespace

namespace {

class ResultHost : public arenatest::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // The next buttons on the result panels load TopScene, which has to be registered for the
        // later scene checks to hold.
        engine::SceneManager::Register("TopScene", [] {});
        canvas = engine::GameObject::Create("UIResultCanvas");
        host = UIResult::Create(&canvas->transform());
        draw = engine::GameObject::Create("DrawPanel");
        draw->tag = "DrawLine";
    }
    // Returns the first button named buttonNext below the screen, or null if there is none, so
    // callers assert the result before clicking it.
    static engine::ui::Button* Next(engine::GameObject* screen) {
        for (auto* b : screen->GetComponentsInChildren<engine::ui::Button>(true))
            if (b->gameObject().name == "buttonNext") return b;
        return nullptr;
    }
    engine::GameObject* canvas = nullptr;
    engine::GameObject* draw = nullptr;
    UIResult* host = nullptr;
};

TEST_F(ResultHost, EachResultHidesTheDrawingPanelAndTheSpecialGaugeAndOpensItsScreenUnderTheHost) {
    UISpecialButton* gauge = UISpecialButton::Create(&engine::ui::MakeCanvas("UICanvas", 0)->transform());
    Frames(1);
    using Show = std::function<engine::GameObject*(UIResult&)>;
    // All four screens are opened on the same host, one after another. Each call returns the
    // screen it created, which is how the loop can check its name, parent and next button.
    const std::pair<Show, const char*> cases[] = {
        {[](UIResult& h) { return h.ShowWin(); }, "UIWin"}, {[](UIResult& h) { return h.ShowChampion(); }, "UIChampion"},
        {[](UIResult& h) { return h.ShowPerfect(); }, "UIPerfect"}, {[](UIResult& h) { return h.ShowLose(); }, "UILose"}};
    for (const auto& [show, name] : cases) {
        // The previous screen hid the panel and the gauge, so both are switched on again. Without
        // this, the later rows would pass even if their screen hid nothing.
        draw->SetActive(true);
        gauge->Show();
        ASSERT_TRUE(gauge->Popup->activeSelf());
        engine::GameObject* screen = show(*host);
        ASSERT_NE(screen, nullptr) << name;
        EXPECT_EQ(screen->name, name);
        EXPECT_EQ(screen->transform().parent(), &host->transform());
        EXPECT_FALSE(draw->activeSelf());
        EXPECT_FALSE(gauge->Popup->activeSelf()) << name;
        EXPECT_NE(Next(screen), nullptr) << name;
    }
    EXPECT_EQ(GameObjectManager::UIResult(), &host->gameObject());
}

TEST_F(ResultHost, TheWinPanelPaysTheCoinsOnceAndGoesBackToTheMenu) {
    Data::CurrentCoin(100);
    Data::CoinWin = 70;
    engine::ui::Button* next = Next(host->ShowWin());
    ASSERT_NE(next, nullptr);
    // Both clicks come before the next frame, while the panel is still there. Coins go from 100 to
    // 170; paying on each click would give 240.
    next->onClick();
    next->onClick();  // a second tap while the menu loads
    EXPECT_EQ(Data::CurrentCoin(), 170);
    Frames(1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "TopScene");
}

TEST_F(ResultHost, TheLossPanelLeavesWithoutPayingAnOrdinaryLoss) {
    Data::CurrentCoin(100);
    // CoinWin is left at a non-zero 70 so that a payment on a loss would show up as 170 instead of
    // the unchanged 100.
    Data::CoinWin = 70;
    engine::ui::Button* next = Next(host->ShowLose());
    ASSERT_NE(next, nullptr);
    next->onClick();
    EXPECT_EQ(Data::CurrentCoin(), 100);
    Frames(1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "TopScene");
}

}  // namespace
