// The menu's conductor: advert start stage, the end-of-league sequence, start-button reveal, brush uses, popups.
#include "frontend/MenuFeatures.h"
#include "platform/core/Services.h"
#include "../progression/ResultsFixture.h"
#include "frontend/GameStartButton.h"
#include "frontend/PopupController.h"
#include "frontend/TopSceneController.h"

// The store's answer to "is a challenger skin still to win?", set by the test.
struct ChallengerStock : ChallengerSkinStock {
    // False stands for a player who already owns every challenger skin.
    bool left = true;
    bool SkinLeft() const override { return left; }
};

// Holds a controller with nothing but its canvas connected; tests add the buttons, templates and
// services they need. What the controller decided is read from the league_sequence events,
// lastStep and Data.
class TopSceneTest : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        ThirdPartySDK::Create();
        Frames(1);
        controller = engine::GameObject::Create("TopSceneController")->AddComponent<TopSceneController>();
        controller->uiCanvasScreenSpace = Canvas();
    }
    // The league index just won (0-based) with its rewards already taken.
    void WonLeague(int level) {
        // Sub-level 3 without open rewards is a finished league, and both flags are armed so that
        // the sequence may look at the offers. The level counts from 0, so level 4 is the player's
        // league 5.
        Data::CurrentLevel(level);
        Data::CurrentSubLevel(3);
        Data::NumRewards(0);
        Data::CanCheckShowVipChallenger = true;
        Data::CanCheckShowBonusStage = true;
    }
    // Collects the steps of the whole test in the order they were logged, so a second call of the
    // sequence adds to the first one's step instead of replacing it.
    std::vector<std::string> Steps() const {
        std::vector<std::string> v;
        for (auto& e : Events("league_sequence")) v.push_back(e["step"]);
        return v;
    }
    TopSceneController* controller = nullptr;
};

TEST_F(TopSceneTest, AdStartStageText) {
    struct Case { const char* text; std::array<int, 2> expected; };
    // A part that cannot be read becomes 0. A missing second part takes the fallback's 9, so "4"
    // gives {4, 9}, while the first part does not fall back to 7: the empty text gives {0, 9}.
    const Case cases[] = {{"3-2", {3, 2}}, {"x-2", {0, 2}}, {"4", {4, 9}}, {"2-y", {2, 0}}, {"", {0, 9}}};
    for (const Case& c : cases) EXPECT_EQ(TopSceneController::ParseAdStartStage(c.text, {7, 9}), c.expected) << c.text;
}

TEST_F(TopSceneTest, SequenceWaitsForTheChampion) {
    // One sub-level short of a finished league, so even the waiting reward must not start the
    // sequence.
    Data::CurrentSubLevel(2);
    Data::NumRewards(1);
    controller->TournamentMoveCompleted();
    EXPECT_TRUE(Steps().empty());
}

TEST_F(TopSceneTest, RewardPanelComesFirstAndArmsTheOffers) {
    WonLeague(0);
    // Puts back an open reward and switches off both flags that WonLeague() has set, so the checks
    // below prove that the reward step itself arms the offers.
    Data::NumRewards(1);
    Data::CanCheckShowVipChallenger = Data::CanCheckShowBonusStage = false;
    controller->TournamentMoveCompleted();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"reward"}));
    EXPECT_TRUE(Data::CanCheckShowVipChallenger);
    EXPECT_TRUE(Data::CanCheckShowBonusStage);
}

TEST_F(TopSceneTest, OffersNotBuiltYetAreNotDue) {
    // By interval alone the VIP offer would be due after every league, but no template or skin
    // stock is provided here, so the sequence has to pass on to the next league.
    LocalParam("Quorvane_VipChallengerInterval", 1);
    LocalParam("Quorvane_BonusStage_Interval", 1);
    LocalFlag("Quorvane_Enable_InfiniteLeague", true);
    WonLeague(4);
    controller->TournamentMoveCompleted();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"next_league"}));
    // Both flags are used up although no offer was opened, so a further call does not look at the
    // offers again.
    EXPECT_FALSE(Data::CanCheckShowVipChallenger);
    EXPECT_FALSE(Data::CanCheckShowBonusStage);
}

TEST_F(TopSceneTest, VipChallengerIsOfferedAfterEveryNthLeagueWhileASkinIsLeft) {
    ChallengerStock stock;
    // The service keeps a pointer to this local object, so it has to be unbound before the test
    // returns.
    engine::Services::Bind<ChallengerSkinStock>(&stock);
    int offers = 0;
    // Stands in for the offer panel and counts how often the sequence builds it.
    engine::Templates::Register(controller->VipChallengerGroupPrefab, [&offers](engine::Transform* p) {
        ++offers;
        return engine::GameObject::Create("VipChallengerGroup", p);
    });
    // 0 switches the bonus offer off, so that it cannot mix with the VIP offer under test.
    LocalParam("Quorvane_BonusStage_Interval", 0);
    LocalFlag("Quorvane_Enable_InfiniteLeague", true);
    struct Case { int interval; bool skinLeft; int league; bool offered; };
    // Leagues count from 1 here. Interval 2 offers after leagues 2, 4 and 6 but not after 1 and 3;
    // interval 1 offers after each, so league 5 is due.
    const Case cases[] = {
        {2, true, 1, false}, {2, true, 2, true}, {2, true, 3, false}, {2, true, 4, true}, {2, true, 6, true},
        {0, true, 2, false}, {-1, true, 1, false},  // 0 or less: never
        {2, false, 2, false},                       // every challenger owned
        {1, true, 5, true},
    };
    for (const Case& c : cases) {
        LocalParam("Quorvane_VipChallengerInterval", c.interval);
        stock.left = c.skinLeft;
        // The counter runs on through all cases, so each one looks only at the difference.
        const int before = offers;
        WonLeague(c.league - 1);
        controller->TournamentMoveCompleted();
        EXPECT_EQ(offers - before, c.offered ? 1 : 0) << "interval " << c.interval << ", league " << c.league;
        EXPECT_FALSE(Data::CanCheckShowVipChallenger);  // checked once a league's end, offered or not
    }
    engine::Services::Unbind<ChallengerSkinStock>(&stock);
}

TEST_F(TopSceneTest, DecliningTheVipOfferLeadsStraightToTheBonusCheck) {
    ChallengerStock stock;
    engine::Services::Bind<ChallengerSkinStock>(&stock);
    for (const std::string& prefab : {controller->VipChallengerGroupPrefab, controller->BonusStageGroupPrefab})
        engine::Templates::Register(prefab, [](engine::Transform* p) { return engine::GameObject::Create("Offer", p); });
    // Level 1 is league 2, a multiple of both intervals and past the bonus start stage. Both
    // offers are therefore due at once, and the steps show which comes first.
    LocalParam("Quorvane_VipChallengerInterval", 2);
    LocalParam("Quorvane_BonusStage_Interval", 2);
    LocalParam("Quorvane_BonusStage_StartStage", 1);
    LocalFlag("Quorvane_Enable_InfiniteLeague", true);
    WonLeague(1);
    controller->TournamentMoveCompleted();
    // NOT NOW clears the VIP check and calls the sequence again, as the offer panel does.
    Data::CanCheckShowVipChallenger = false;
    controller->TournamentMoveCompleted();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"vip_challenger", "bonus_stage"}));
    engine::Services::Unbind<ChallengerSkinStock>(&stock);
}

TEST_F(TopSceneTest, DeclinedBonusOfferMovesOnToTheNextLeague) {
    // League 5 won, bonus every 5 leagues from league 3, no VIP challenger.
    LocalParam("Quorvane_VipChallengerInterval", 0);
    // League 5 is a multiple of 5 and not before league 3, so the bonus offer is due.
    LocalParam("Quorvane_BonusStage_Interval", 5);
    LocalParam("Quorvane_BonusStage_StartStage", 3);
    LocalFlag("Quorvane_Enable_InfiniteLeague", true);
    int offers = 0;
    engine::Templates::Register(controller->BonusStageGroupPrefab, [&offers](engine::Transform* p) {
        ++offers;
        return engine::GameObject::Create("BonusStageGroup", p);
    });
    WonLeague(4);
    controller->TournamentMoveCompleted();
    EXPECT_EQ(offers, 1);
    controller->TournamentMoveCompleted();  // the decline button calls the sequence again
    // The first call has already used up the bonus check, so declining needs no further change for
    // the sequence to move on.
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"bonus_stage", "next_league"}));
}

TEST_F(TopSceneTest, LastLeagueRaisesTheEventUnlessInfinite) {
    int raised = 0;
    // The handler counts, so the second half can show that the infinite league leaves the event
    // alone.
    controller->OnLastLeagueFinish.Add([&] { ++raised; });
    LocalFlag("Quorvane_Enable_InfiniteLeague", false);
    // Level 27 is the last league. With the infinite league off the sequence ends there; with it
    // on, the same win leads to level 28.
    WonLeague(27);
    controller->TournamentMoveCompleted();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(controller->lastStep, "last_league");
    LocalFlag("Quorvane_Enable_InfiniteLeague", true);
    WonLeague(27);
    controller->TournamentMoveCompleted();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(controller->lastStep, "next_league");
    EXPECT_EQ(Data::CurrentLevel(), 28);
}

TEST_F(TopSceneTest, StartButtonFollowsTheInkAfterAClearToo) {
    auto* g = engine::GameObject::Create("GameStartButton");
    auto* starter = g->AddComponent<GameStartButton>();
    engine::Transform* canvas = Canvas();
    starter->defaultStartButton = engine::ui::MakeButton(canvas, "defaultStartButton", "START", engine::ui::ButtonStyle::Primary, {0, 0});
    starter->defaultCanvasGroup = starter->defaultStartButton->gameObject().AddComponent<engine::ui::CanvasGroup>();
    starter->allHideCanvasGroup = engine::GameObject::Create("hint", canvas)->AddComponent<engine::ui::CanvasGroup>();
    // The references are filled before the first frame, in which the component starts and hides
    // START.
    starter->controller = controller;
    Frames(1);
    EXPECT_EQ(starter->defaultCanvasGroup->alpha, 0.0f);
    // The bar's fill after each step of a visit, and whether START may be pressed then.
    struct Step { float fill; bool pressable; const char* what; };
    // The threshold is 0.3: 0.29 is too little, 0.3 itself is enough. Falling back to 0 hides
    // START again, and the new drawing has to reach the threshold once more, so 0.1 fails and 0.45
    // passes.
    const Step steps[] = {
        {0.29f, false, "not enough ink yet"}, {0.3f, true, "enough ink"},     {0.8f, true, "more ink"},
        {0.0f, false, "the clear button"},    {0.1f, false, "a fresh stroke"}, {0.45f, true, "drawn again"},
    };
    for (const Step& st : steps) {
        starter->DrawAction(st.fill);
        const auto* group = starter->defaultCanvasGroup.get();
        EXPECT_EQ(starter->isShow, st.pressable) << st.what;
        // All three values have to change together: a visible group that ignores touches cannot be
        // pressed, and an invisible one that blocks raycasts would swallow touches meant for what
        // lies behind it.
        EXPECT_EQ(group->interactable && group->blocksRaycasts && group->alpha == 1.0f, st.pressable) << st.what;
        EXPECT_EQ(starter->allHideCanvasGroup->alpha, st.pressable ? 0.0f : 1.0f) << st.what << ": the hint stands in";
    }
    EXPECT_TRUE(starter->defaultStartButton->interactable);
    // This state acts on the button's own interactable flag, whereas the ink acts on its canvas
    // group; the button can therefore be refused even with enough ink.
    Data::CurrentSubLevel(3);
    starter->SwitchButton();
    EXPECT_FALSE(starter->defaultStartButton->interactable) << "the champion first finishes the league";

    // Leaves the champion state first, so that only the forced switch and the empty bar are
    // compared.
    Data::CurrentSubLevel(0);
    starter->ForceSwitchButton();  // the special blade needs no ink
    starter->DrawAction(0.0f);
    EXPECT_TRUE(starter->isShow) << "a chosen special blade keeps START whatever the bar says";
}

TEST_F(TopSceneTest, ClearAndAutoDrawingButtonsFollowTheMenusRules) {
    engine::Transform* canvas = Canvas();
    controller->ButtonClearLines = engine::ui::MakeButton(canvas, "ButtonClearLines", "Clear", engine::ui::ButtonStyle::Secondary, {0, 0});
    controller->ButtonAutoDrawing = engine::ui::MakeButton(canvas, "ButtonAutoDrawing", "Auto", engine::ui::ButtonStyle::Secondary, {0, 0});
    controller->ButtonBrush = engine::ui::MakeButton(canvas, "ButtonBrush", "Brush", engine::ui::ButtonStyle::Secondary, {0, 0});
    ClearLinesButton* host = engine::Services::Find<ClearLinesButton>();
    ASSERT_EQ(host, controller) << "the drawing panel reaches the menu's clear button through the service";
    struct Case { bool multipleDraws, autoDrawing, brushShown, clearShown, autoShown; };
    // Clear needs multiple draws and a visible brush button, Auto needs its own flag and the same
    // brush button. The last case has both flags on and still shows neither.
    const Case cases[] = {
        {true, false, true, true, false},   // the panel's say decides
        {false, false, true, false, false}, // one drawing at a time: nothing to clear separately
        {true, true, true, true, true},
        {true, true, false, false, false},  // no brush button: neither
    };
    for (const Case& c : cases) {
        LocalFlag("Quorvane_Enable_MultipleDraws", c.multipleDraws);
        LocalFlag("Quorvane_Enable_AutoDrawing", c.autoDrawing);
        controller->ButtonBrush->gameObject().SetActive(c.brushShown);
        // The request is true in each case, so a hidden clear button can only come from the flags
        // or the brush button. The frame after it lets the controller settle both buttons.
        host->SetActiveButtonClearLines(true);
        Frames(1);
        EXPECT_EQ(controller->ButtonClearLines->gameObject().activeSelf(), c.clearShown) << c.multipleDraws << c.autoDrawing << c.brushShown;
        EXPECT_EQ(controller->ButtonAutoDrawing->gameObject().activeSelf(), c.autoShown) << c.multipleDraws << c.autoDrawing << c.brushShown;
    }
}

TEST_F(TopSceneTest, BrushUseSpentOnlyForAPaidBrushWithADrawing) {
    LocalParam("Quorvane_BrushUsagesCount", 3);
    ::Brush_Data brushes;
    // Star has a single use, so one spent by mistake shows at once as 0. Thick is never current
    // and must keep its 2.
    brushes.brushData = {{"Thick", 2}, {"Star", 1}};
    Data::Brush_Data(brushes);
    auto uses = [](const char* name) {
        for (auto& b : Data::Brush_Data().brushData)
            if (b.name == name) return b.num;
        return -99;
    };
    struct Case { const char* brush; bool drawing; bool special; int starLeft; };
    // The cases share one saved list, so the one that spends comes last. No drawing, a special
    // blade and the unpaid Normal brush each leave Star at 1; a plain battle with a Star drawing
    // brings it to 0.
    const Case cases[] = {{"Star", false, false, 1}, {"Star", true, true, 1}, {"Normal", true, false, 1}, {"Star", true, false, 0}};
    for (const Case& c : cases) {
        Data::CurrentBrushName(c.brush);
        if (c.drawing) Data::WingPoints = std::vector<Data::Stroke>{{{1, 0, 0}, {0.1f, 0.2f, 0}}};
        else Data::WingPoints.reset();
        Data::IsSpecialBlade = c.special;
        TopSceneController::SpendBrushUse();
        EXPECT_EQ(uses("Star"), c.starLeft) << c.brush << c.drawing << c.special;
    }
    EXPECT_EQ(uses("Thick"), 2);
    Data::IsSpecialBlade = false;
}

TEST_F(TopSceneTest, AtMostOnePopupPerVisitInOrder) {
    LocalFlag("EnableStorePopup", true);
    LocalFlag("EnableDailyMission", true);
    LocalFlag("EnableDailyMissionPopup", true);
    auto* popups = engine::GameObject::Create("PopupController")->AddComponent<PopupController>();
    EXPECT_EQ(popups->CallPopup(), "") << "nothing plugged in: nothing due";
    // This popup and the next are due whenever asked and only count their openings, so what opens
    // depends on the controller alone.
    struct Mission : DailyMissionClearedPopup {
        int opened = 0;
        bool Due() const override { return true; }
        void Open() override { ++opened; }
    } missionPopup;
    struct Skin : SkinAffordablePopup {
        int opened = 0;
        bool Due() const override { return true; }
        void Open() override { ++opened; }
    } skinPopup;
    // Both popups are due at the same time, so the call below has to choose: the mission goes
    // first and the skin popup is not opened in the same visit.
    engine::Services::Bind<DailyMissionClearedPopup>(&missionPopup);
    engine::Services::Bind<SkinAffordablePopup>(&skinPopup);
    // References, not copies, so the checks see the counts as they stand after the call.
    const int& mission = missionPopup.opened;
    const int& skin = skinPopup.opened;
    EXPECT_EQ(popups->CallPopup(), "dailyMissionCleared");
    EXPECT_EQ(mission, 1);
    EXPECT_EQ(skin, 0);
    Data::CurrentSubLevel(3);  // the champion sees neither
    EXPECT_EQ(popups->CallPopup(), "");
}

// Needs no menu: these tests talk to the advert service directly and check when an advert may
// show, how often a callback comes and that game time runs again afterwards.
class AdsFacade : public ResultsFixture {};

TEST_F(AdsFacade, InterstitialIsPacedOnGameTime) {
    ThirdPartySDK* sdk = Facade();
    std::vector<int> heard;
    // The listener hears 0 when a request is turned down and 4 when an interstitial has been shown
    // and closed.
    sdk->InterstitialAdListen([&](int s) { heard.push_back(s); });
    sdk->ShowInterstitialDelay(1.0f);
    EXPECT_EQ(heard, (std::vector<int>{0})) << "15 s have not passed since the launch";
    // 15 s at 60 frames a second, 900 frames, pass the interval counted from the launch.
    Frames(15 * 60);
    heard.clear();
    sdk->ShowInterstitialDelay(1.0f);
    // The requested delay of 1 s takes about 60 frames, so the advert cannot be up at once; 120
    // leaves room.
    ASSERT_TRUE(FramesUntil([] { return engine::Ads::IsShowing(); }, 120));
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    ASSERT_TRUE(FramesUntil([&] { return !heard.empty(); }, 600));
    EXPECT_EQ(heard, (std::vector<int>{4}));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    heard.clear();
    sdk->ShowInterstitialDelay(1.0f);
    EXPECT_EQ(heard, (std::vector<int>{0})) << "the interval restarts when an interstitial closes";
}

TEST_F(AdsFacade, RewardedCallbackPathsByFill) {
    struct Case { engine::AdFillMode mode; bool early; bool expected; const char* result; };
    // Only a video watched to its end pays. In the last two modes none can be watched, yet the
    // caller must still get its one answer, false.
    const Case cases[] = {
        {engine::AdFillMode::Fill, false, true, "rewarded"},
        {engine::AdFillMode::Fill, true, false, "closed"},
        {engine::AdFillMode::Fail, false, false, "failed"},
        {engine::AdFillMode::NoFill, false, false, "not_ready"},
    };
    for (const Case& c : cases) {
        // Each case starts from a reset engine and an empty event list, so exactly one "ad" event
        // may be found. The fill mode is set after the resets and before the service is created.
        engine::Engine::Reset();
        engine::Ads::Reset();
        events.clear();
        engine::Ads::SetFill(c.mode);
        ThirdPartySDK* sdk = ThirdPartySDK::Create();
        Frames(30);
        int calls = 0;
        // Starts as the opposite of the expected answer, so a callback that never comes cannot
        // pass for a right one.
        bool got = !c.expected;
        sdk->ShowRewardedAd([&](bool ok) { ++calls, got = ok; });
        if (c.early) {
            Frames(5);
            engine::Ads::CloseEarly();
        }
        // Waits for the answer and for the advert to be gone. A timeout is not checked here, since
        // the count of calls below reports it.
        FramesUntil([&] { return calls > 0 && !engine::Ads::IsShowing(); }, 600);
        Frames(2);
        EXPECT_EQ(calls, 1) << c.result;
        EXPECT_EQ(got, c.expected) << c.result;
        EXPECT_EQ(engine::Time::timeScale, 1.0f) << c.result;
        ASSERT_EQ(Events("ad").size(), 1u) << c.result;
        EXPECT_EQ(Events("ad")[0]["result"], c.result);
        EXPECT_EQ(Events("ad")[0]["kind"], "rewarded");
    }
}

TEST_F(AdsFacade, FillModeFromText) {
    std::string error;
    EXPECT_TRUE(engine::Ads::SetFillFromText("nofill", error));
    EXPECT_EQ(engine::Ads::Fill(), engine::AdFillMode::NoFill);
    // An unknown word is refused, and the error text repeats it so that the wrong setting can be
    // found.
    EXPECT_FALSE(engine::Ads::SetFillFromText("sometimes", error));
    EXPECT_NE(error.find("sometimes"), std::string::npos);
    EXPECT_EQ(engine::Ads::Fill(), engine::AdFillMode::NoFill) << "a bad mode changes nothing";
}
