// Win, loss and reward panels on a headless engine: payouts happen once, adverts take both paths.
#include "ResultsFixture.h"
#include "frontend/TopSceneController.h"
#include "progression/UICoin.h"
#include "progression/UILose.h"
#include "progression/UIButtonNoThanks.h"
#include "progression/UIReward.h"
#include "progression/UIWin.h"

namespace {

// Drives the win, loss and reward panels through their buttons and checks what reaches the coin
// balance, the event log and the buttons. The win and reward fixtures seed the stored player data
// before a panel opens, because the expected totals are worked out from those starting figures. A
// test then opens the panel, runs frames until a button shows, and clicks it. Payouts are read
// back both as the balance in Data and as logged coins_paid events, so a double payment shows up
// in either. Tests in which a video has to run to its end call Facade() before they open the
// panel.
UIWin* OpenWin(engine::Transform* canvas) {
    engine::GameObject* g = engine::Instantiate("Prefabs/UI/UIWin", canvas);
    return g ? g->GetComponent<UIWin>() : nullptr;
}

}  // namespace

// Starts at 100 coins with a win worth 70, so one plain payout reads 170 and a multiplied one 100
// + multiple * 70. Any other total means a missing or doubled payment.
class WinPanel : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        Data::CurrentCoin(100);
        Data::CoinWin = 70;
        Data::CurrentSubLevel(1);  // the first battle was just won
    }
};

// The buttons share one payout. After the first press on next, further presses on next and on ads
// must leave the balance at 170 and a single coins_paid event in the log.
TEST_F(WinPanel, PlainRewardPaysOnceHoweverOftenTapped) {
    UIWin* win = OpenWin(Canvas());
    ASSERT_NE(win, nullptr);
    EXPECT_FALSE(Shown(win->buttonNext)) << "nothing to press before the panel has decided its offer";
    ASSERT_TRUE(FramesUntil([&] { return Shown(win->buttonNext); }, 30));
    EXPECT_TRUE(Shown(win->buttonAds));
    EXPECT_FALSE(Shown(win->buttonClaim));
    Click(win->buttonClaim);  // hidden and without a watched video: pays nothing
    EXPECT_EQ(Data::CurrentCoin(), 100);
    Click(win->buttonNext);
    Click(win->buttonNext);
    Click(win->buttonAds);
    Frames(5);
    // Pressed once more after five frames, so a guard that only held during the frame of the first
    // press would be caught.
    Click(win->buttonNext);
    EXPECT_EQ(Data::CurrentCoin(), 170);
    EXPECT_EQ(Events("coins_paid").size(), 1u);
    // The counter ends exactly on the balance once the coins have landed.
    EXPECT_TRUE(FramesUntil([] { return Data::CurrentUICoin == 170; }, 600));
}

// Follows the video path from press to claim. With the multiple caught at 8, the claim adds 8 * 70
// = 560 and takes the balance from 100 to 660.
TEST_F(WinPanel, CompletedVideoPaysTheMultipleShownWhenItStarted) {
    Facade();
    UIWin* win = OpenWin(Canvas());
    ASSERT_TRUE(FramesUntil([&] { return Shown(win->buttonAds); }, 60));
    // Let the roulette run down from x10 to x8.
    ASSERT_TRUE(FramesUntil([&] { return win->rewardMultiple == 8; }, 400));
    Click(win->buttonAds);
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the roulette holds still under the video";
    EXPECT_FALSE(win->buttonNext->interactable);
    Click(win->buttonAds);  // a second press while the video is up requests nothing
    // The wait starts with timeScale at 0, so the video has to finish without relying on scaled
    // time.
    ASSERT_TRUE(FramesUntil([&] { return Shown(win->buttonClaim); }, 600));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(win->rewardMultiple, 8);
    EXPECT_FALSE(Shown(win->buttonAds));
    EXPECT_FALSE(Shown(win->buttonNext));
    // Time runs at normal speed again by now, so a countdown that was still alive would lower the
    // multiple during these frames.
    Frames(120);
    EXPECT_EQ(win->rewardMultiple, 8) << "the roulette stays stopped";
    Click(win->buttonClaim);
    Click(win->buttonClaim);
    Click(win->buttonNext);
    EXPECT_EQ(Data::CurrentCoin(), 100 + 8 * 70);
    ASSERT_EQ(Events("coins_paid").size(), 1u);
    EXPECT_EQ(Events("coins_paid")[0]["source"], "level_end_ad");
    // Two presses on the ads button, one rewarded video.
    EXPECT_EQ(Rewarded(), 1);
}

// Closing the video before its end has to undo what the press did: the time scale returns to 1,
// both buttons can be pressed, the countdown is not stopped, and neither a claim button nor coins
// appear.
TEST_F(WinPanel, VideoClosedEarlyLeavesTheOfferAsItWas) {
    Facade();
    UIWin* win = OpenWin(Canvas());
    ASSERT_TRUE(FramesUntil([&] { return Shown(win->buttonAds); }, 60));
    Click(win->buttonAds);
    Frames(3);
    ASSERT_TRUE(engine::Ads::IsShowing());
    engine::Ads::CloseEarly();
    Frames(2);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(win->buttonAds->interactable);
    EXPECT_TRUE(win->buttonNext->interactable);
    EXPECT_FALSE(Shown(win->buttonClaim));
    EXPECT_FALSE(win->stopCountdown);
    EXPECT_EQ(Data::CurrentCoin(), 100);
    // Has to stop the test when there is no event, because back() on an empty container is
    // undefined behaviour.
    ASSERT_FALSE(Events("ad").empty());
    EXPECT_EQ(Events("ad").back()["result"], "closed");
}

// An end multiple of 1 means no countdown: the multiple still reads 3 after 200 frames, and the
// claim adds 3 * 70 = 210 for a balance of 310.
TEST_F(WinPanel, NoRouletteWhenTheEndMultipleIsOne) {
    // Set before the panel opens, so the value is in place whenever the panel reads it.
    LocalParam("Quorvane_CoinReward_EndMultiple", 1);
    Facade();
    UIWin* win = OpenWin(Canvas());
    ASSERT_TRUE(FramesUntil([&] { return Shown(win->buttonAds); }, 60));
    Frames(200);
    EXPECT_EQ(win->rewardMultiple, 3);
    Click(win->buttonAds);
    ASSERT_TRUE(FramesUntil([&] { return Shown(win->buttonClaim); }, 600));
    Click(win->buttonClaim);
    EXPECT_EQ(Data::CurrentCoin(), 100 + 3 * 70);
}

// With no advert to show, the outcome is checked right after the click without running a frame.
// The plain reward has to stay open, so next still pays 70 on top of 100.
TEST_F(WinPanel, UnfilledVideoReportsFalseAndPaysNothingExtra) {
    // Comes before the SDK is created, so a request made at start-up already meets the no-fill
    // mode.
    engine::Ads::SetFill(engine::AdFillMode::NoFill);
    ThirdPartySDK::Create();
    Frames(30);
    UIWin* win = OpenWin(Canvas());
    ASSERT_TRUE(FramesUntil([&] { return Shown(win->buttonAds); }, 60));
    Click(win->buttonAds);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(win->buttonNext->interactable);
    EXPECT_FALSE(Shown(win->buttonClaim));
    ASSERT_FALSE(Events("ad").empty());
    EXPECT_EQ(Events("ad").back()["result"], "not_ready");
    engine::Transform* note = win->transform().Find("card/toast/toastText");
    ASSERT_NE(note, nullptr) << "the tap says why nothing happened";
    EXPECT_EQ(note->gameObject().GetComponent<engine::ui::Text>()->text, "No video right now");
    Frames(180);
    EXPECT_EQ(win->transform().Find("card/toast"), nullptr) << "and the note goes away by itself";
    Click(win->buttonNext);
    EXPECT_EQ(Data::CurrentCoin(), 170);
}

// The balance is 10 below INT_MAX and the win is worth 70. A plain sum would overflow a signed
// int, so the payout has to stop at the limit.
TEST_F(WinPanel, BalanceNearTheLimitSaturates) {
    Data::CurrentCoin(INT_MAX - 10);
    UIWin* win = OpenWin(Canvas());
    ASSERT_TRUE(FramesUntil([&] { return Shown(win->buttonNext); }, 30));
    Click(win->buttonNext);
    EXPECT_EQ(Data::CurrentCoin(), INT_MAX);
}

// Leaves the battle position to the tests, which put CurrentSubLevel at 0 before each Open(), as
// it stands after a lost battle.
class LosePanel : public ResultsFixture {
protected:
    UILose* Open() {
        engine::GameObject* g = engine::Instantiate("Prefabs/UI/UILose", Canvas());
        return g ? g->GetComponent<UILose>() : nullptr;
    }
};

// The flag decides which pair of buttons appears. When it is off, leaving through no-thanks moves
// CurrentSubLevel from 0 back to PreviousSubLevel, 2. When it is on, next keeps 0 and brings
// PreviousSubLevel down to 0 as well.
TEST_F(LosePanel, ButtonSetFollowsReturnToFirstBattle) {
    // Lost battle 3 of league 1: the battle already reset the position to the first battle.
    Data::PreviousSubLevel = 2;
    Data::CurrentSubLevel(0);
    {
        UILose* lose = Open();
        Frames(2);
        EXPECT_TRUE(Shown(lose->buttonContinueMatch));
        EXPECT_TRUE(Shown(lose->buttonNoThanks2));
        EXPECT_FALSE(Shown(lose->buttonAds));
        EXPECT_FALSE(Shown(lose->buttonNext));
        Click(lose->buttonNoThanks2);
        Click(lose->buttonContinueMatch);  // the player has already left: no rematch on top
        EXPECT_EQ(Data::CurrentSubLevel(), 2) << "leaving keeps the player at the battle just lost";
        // Removed at once, so that the first panel does not share the canvas with the second one.
        engine::GameObject::DestroyImmediate(&lose->gameObject());
    }
    LocalFlag("Quorvane_Enable_ReturnTo1stBattle", true);
    // Needed again because leaving the first panel moved the position to 2.
    Data::CurrentSubLevel(0);
    UILose* lose = Open();
    Frames(2);
    EXPECT_TRUE(Shown(lose->buttonAds));
    EXPECT_TRUE(Shown(lose->buttonNext));
    EXPECT_FALSE(Shown(lose->buttonContinueMatch));
    // Gives next a value it has to change; if 0 were already stored, the check below would prove
    // nothing.
    Data::PreviousSubLevel = 2;
    Click(lose->buttonNext);
    EXPECT_EQ(Data::CurrentSubLevel(), 0) << "claiming leaves the reset to the first battle";
    EXPECT_EQ(Data::PreviousSubLevel, 0) << "and the bracket counts from there, so the next win is animated";
    EXPECT_TRUE(Events("coins_paid").empty()) << "an ordinary loss pays nothing";
}

// Once the video is up, neither next nor a later press on ads may add anything, so the analytics
// count and Rewarded() both end at 1.
TEST_F(LosePanel, RewardedRematchHappensOnce) {
    LocalFlag("Quorvane_Enable_ReturnTo1stBattle", true);
    Facade();
    Data::PreviousSubLevel = 1;
    Data::CurrentSubLevel(0);
    UILose* lose = Open();
    Frames(2);
    ASSERT_TRUE(Shown(lose->buttonAds));
    Click(lose->buttonAds);
    Click(lose->buttonNext);  // ignored while the video is up
    ASSERT_TRUE(FramesUntil([&] { return lose->leaving(); }, 600));
    int continues = 0;
    // Matches the placement as well as the name, because other placements report under the same
    // event name.
    for (auto& e : Events("analytics")) continues += e["name"] == "dad_play_reward" && e["params"]["ad_type"] == "level_continue";
    EXPECT_EQ(continues, 1);
    Click(lose->buttonAds);
    Frames(300);
    EXPECT_EQ(Rewarded(), 1) << "one rematch, one video";
}

// Starts with no coins, one key and an allowance of three chests, so the balance equals whatever
// the chests have paid.
class RewardPanel : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        Data::CurrentCoin(0);
        Data::NumRewards(1);
        Data::MaxNumRewards(3);
    }
    UIReward* Open() {
        engine::GameObject* g = UIReward::Create(Canvas());
        return g ? g->GetComponent<UIReward>() : nullptr;
    }
    static std::vector<UIChest*> Chests(UIReward* r) { return r->GetComponentsInChildren<UIChest>(true); }
};

// Opening a chest spends the key, 1 to 0, and lowers the allowance from 3 to 2. The repeated press
// on the same chest and the press on another one must change nothing.
TEST_F(RewardPanel, OneKeyOpensOneChestThenOffersAVideo) {
    UIReward* reward = Open();
    Frames(3);
    auto chests = Chests(reward);
    ASSERT_EQ(chests.size(), 3u);
    EXPECT_EQ(reward->maxNumRewards, 3);
    EXPECT_TRUE(Shown(reward->textChooseReward->GetComponent<engine::ui::RectTransform>()));
    chests[1]->OpenChest();
    chests[1]->OpenChest();
    chests[0]->OpenChest();  // no key left: nothing
    EXPECT_TRUE(chests[1]->opened);
    EXPECT_FALSE(chests[0]->opened);
    EXPECT_EQ(Data::NumRewards(), 0);
    EXPECT_EQ(Data::MaxNumRewards(), 2);
    // The amount is random, so it is held to its range here and the balance is then compared with
    // the figure the chest recorded.
    EXPECT_GE(chests[1]->coins, 150);
    EXPECT_LE(chests[1]->coins, 210);
    EXPECT_EQ(Data::CurrentCoin(), chests[1]->coins);
    EXPECT_EQ(Events("coins_paid").size(), 1u);
    Frames(2);
    EXPECT_FALSE(chests[0]->button->interactable);
    ASSERT_TRUE(FramesUntil([&] { return Shown(reward->buttonAds); }, 600));
    EXPECT_TRUE(Shown(reward->buttonNoThanks));
}

// Once the only key is spent the panel offers a video, and completing it brings the key count back
// to 1, hides the offer and lets another chest open.
TEST_F(RewardPanel, VideoGrantsAKeyAndCountsThePlacement) {
    Facade();
    UIReward* reward = Open();
    Frames(3);
    auto chests = Chests(reward);
    chests[0]->OpenChest();
    ASSERT_TRUE(FramesUntil([&] { return Shown(reward->buttonAds); }, 600));
    Click(reward->buttonAds);
    ASSERT_TRUE(FramesUntil([&] { return reward->numRewards == 1; }, 600));
    // The panel keeps its own count beside the stored one, and the two have to agree.
    EXPECT_EQ(Data::NumRewards(), 1);
    EXPECT_FALSE(Shown(reward->buttonAds));
    chests[2]->OpenChest();
    EXPECT_TRUE(chests[2]->opened);
    bool placement = false;
    for (auto& e : Events("analytics"))
        if (e["name"] == "dad_play_reward" && e["params"]["ad_type"] == "champion_1") placement = true;
    EXPECT_TRUE(placement);
}

// If the panel were created again on each pass, the ten frames would log more than one reward step
// and the sequence would not reach next_league.
TEST_F(RewardPanel, PanelWithoutChestsIsNotCreatedAgainAndAgain) {
    // A league won with the chest allowance already used up: the sequence must move on.
    Facade();
    Data::MaxNumRewards(0);
    Data::CurrentSubLevel(3);  // champion position
    auto* controller = engine::GameObject::Create("TopSceneController")->AddComponent<TopSceneController>();
    controller->uiCanvasScreenSpace = Canvas();
    LocalFlag("Quorvane_Enable_InfiniteLeague", true);
    controller->TournamentMoveCompleted();
    Frames(10);
    int rewards = 0;
    for (auto& e : Events("league_sequence")) rewards += e["step"] == "reward";
    EXPECT_EQ(rewards, 1);
    // The fixture stored one key, so 0 shows that a key no chest could use is cleared.
    EXPECT_EQ(Data::NumRewards(), 0);
    EXPECT_EQ(controller->lastStep, "next_league");
    EXPECT_FALSE(UIReward::uiReward);
}

// Ties being pressable to being visible: in each frame checked, the group takes presses only with
// alpha at kPressableAlpha or above, and refuses them only below it, with 1e-6 of slack for
// rounding.
TEST_F(RewardPanel, NoThanksTakesPressesOnlyOnceItCanBeSeen) {
    Data::NumRewards(0);  // no key: the video offer and the decline show at once
    UIReward* reward = Open();
    ASSERT_TRUE(FramesUntil([&] { return Shown(reward->buttonNoThanks); }, 30));
    auto* group = reward->buttonNoThanks->GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    bool pressable = false;
    for (int f = 0; f < 240 && !pressable; ++f) {
        Frames(1);
        pressable = group->interactable;
        if (pressable) EXPECT_GE(group->alpha, UIButtonNoThanks::kPressableAlpha) << "frame " << f;
        else EXPECT_LT(group->alpha, UIButtonNoThanks::kPressableAlpha + 1e-6f) << "frame " << f;
    }
    // The loop also ends after 240 frames without success, so this catches a button that never
    // opens up.
    EXPECT_TRUE(pressable) << "it does become pressable";
}
