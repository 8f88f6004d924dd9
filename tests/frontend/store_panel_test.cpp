// The skin store's panel: the price of the last normal skin and its one-step draw, the locked button on a full
// page, taps during a draw, a gorgeous page without prices, the 100-coin video with its five coins, the view.
#include "../progression/ResultsFixture.h"
#include "common/ItemManager.h"
#include "common/Store.h"
#include "common/StoreUtil.h"
#include "frontend/ReviewItems.h"
#include "frontend/StorePanel.h"
#include "progression/UICoin.h"

// Runs the skin store through the panel's own methods and checks the balance, the saved skins, the
// logged events and the 3D view. Own() and the balance come before Open(), since the price depends
// on how many skins of the page are owned. A draw lasts several frames, during which AnimRunning
// is true, so tests wait for it to drop before they read the result. The panel's methods are
// called directly, which also tests their own guards where a disabled or hidden button would
// swallow the press.
class StorePanelTest : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        Facade();
    }
    // The two frames let the panel's components start before onShow() fills the page.
    StorePanel* Open() {
        store = StorePanel::Build(Canvas(), Canvas());
        Frames(2);
        store->onShow();
        return store;
    }
    static void Own(int n) {  // the first n normal skins
        // The order matters: the last skin granted is left worn, so Own(3) ends with Top3 on. The
        // looked-up item is dereferenced, so n must stay within the existing normal skins.
        for (int i = 1; i <= n; ++i)
            StoreUtil::AddNewSlot(*ItemManager::GetItemByItemID("Top" + std::to_string(i)), Store::NameOfFirstTab);
    }
    static size_t Owned() {
        auto owned = StoreUtil::getJsonData(Store::NameOfFirstTab);
        return owned ? owned->size() : 0;
    }
    // Without a key every event of that name counts; with one, an event that lacks the key is no
    // match.
    int Count(const std::string& event, const std::string& key = "", const std::string& value = "") const {
        int n = 0;
        for (const auto& e : Events(event)) n += key.empty() || (e.contains(key) && e[key] == value);
        return n;
    }
    StorePanel* store = nullptr;
};

TEST_F(StorePanelTest, EightOfNineCostTwoThousandAndTheLastIsDrawnInOneStepThenTheButtonLocks) {
    Own(8);
    Data::CurrentCoin(5000);
    Open();
    EXPECT_EQ(store->CurrentItemPrice, 2000);
    EXPECT_TRUE(store->ButtonUnlock->interactable);
    store->UnlockRandomItem();
    EXPECT_TRUE(store->AnimRunning);
    // One 0.15 s wait instead of ten steps: done within a dozen 60 Hz frames.
    EXPECT_TRUE(FramesUntil([&] { return !store->AnimRunning; }, 12));
    ASSERT_EQ(Count("store_draw"), 1);
    EXPECT_EQ(Events("store_draw")[0]["item"], "Top9");
    EXPECT_EQ(Data::CurrentCoin(), 3000);
    EXPECT_EQ(Store::getSelectedItem(Store::NameOfFirstTab), "Top9");

    // -1 is the price of a page that has nothing to sell.
    EXPECT_EQ(store->CurrentItemPrice, -1);
    EXPECT_FALSE(store->ButtonUnlock->interactable);
    // Must refuse by itself: no second event, and the balance stays at 5000 - 2000 = 3000.
    store->UnlockRandomItem();
    Frames(30);
    EXPECT_EQ(Count("store_draw"), 1);
    EXPECT_EQ(Data::CurrentCoin(), 3000);
}

TEST_F(StorePanelTest, TapsDuringTheDrawBuyOnceAndTheDrawCannotBeLeft) {
    Own(1);
    Data::CurrentCoin(5000);
    Open();
    store->UnlockRandomItem();
    // Five rounds, 6 frames apart, try to buy again, turn the page and close while the draw is
    // still running.
    for (int i = 0; i < 5; ++i) {
        Frames(6);
        store->UnlockRandomItem();
        store->NextPage();
        store->onClose();
    }
    EXPECT_TRUE(store->isOpenStore) << "closing waits for the draw";
    EXPECT_EQ(store->curPageIndex, 1);
    ASSERT_TRUE(FramesUntil([&] { return !store->AnimRunning; }, 200));
    Frames(30);
    EXPECT_EQ(Count("store_draw"), 1);
    EXPECT_EQ(Owned(), 2u);
    // One purchase at the second skin's price: 5000 - 1300.
    EXPECT_EQ(Data::CurrentCoin(), 3700);
}

TEST_F(StorePanelTest, AGorgeousPageWithoutPricesIsNotForSale) {
    LocalFlag("Quorvane_Enable_GorgeousTop", true);
    // This text yields no prices, so the page exists but cannot sell; the large balance rules out
    // a lack of coins as the reason.
    Quorvane::DataConfig::SetLocal(*Quorvane::DataConfig::IndexOf("Quorvane_GorgeousTopPriceId"), Quorvane::ParamValue(std::string("closed")));
    Own(1);
    Data::CurrentCoin(99999);
    Open();
    store->NextPage();
    ASSERT_EQ(store->CurrentPageType(), PageType::gorgeous);
    EXPECT_EQ(store->CurrentItemPrice, -1);
    EXPECT_TRUE(Shown(store->NotForSalePage.get() ? store->NotForSalePage->GetComponent<engine::ui::Text>() : nullptr));
    EXPECT_FALSE(store->ButtonUnlock->gameObject().activeSelf());
    store->UnlockRandomItem();
    Frames(120);
    EXPECT_EQ(Count("store_draw"), 0);
    EXPECT_EQ(Data::CurrentCoin(), 99999);
}

TEST_F(StorePanelTest, TheVideoPaysAHundredWithFiveFlyingCoins) {
    Data::CurrentCoin(40);
    UICoin::Build(Canvas());  // the coins fly to the menu's counter
    Open();
    // Earlier coin sounds are taken off, so that only those of this payout count.
    const int before = Count("sound", "clip", "coin_fly");
    store->WatchAds();
    ASSERT_TRUE(FramesUntil([&] { return Data::CurrentCoin() == 140; }, 1200));
    // The balance reaches 40 + 100 = 140 first; these frames let the coins finish flying and show
    // that they add nothing more.
    Frames(240);
    EXPECT_EQ(Data::CurrentCoin(), 140);
    EXPECT_EQ(Count("sound", "clip", "coin_fly") - before, 5);
    EXPECT_TRUE(store->ButtonWatchAds->interactable);
}

TEST_F(StorePanelTest, TheViewShowsTheWornSkinThenEachOneWornAndEndsWithTheStore) {
    Own(3);  // the last one granted is worn
    Open();
    Frames(1);
    auto* review = store->GetComponent<ReviewItems>();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->shown(), "Top3");
    ASSERT_TRUE(review->view && review->view->activeSelf());
    store->onClickItem(0);
    EXPECT_EQ(review->shown(), "Top1");
    store->onClose();
    EXPECT_EQ(review->shown(), "");
    EXPECT_FALSE(review->view->activeSelf());
    EXPECT_FALSE(review->WhirligigClone);
}

TEST_F(StorePanelTest, ASkinIsForSaleWhenTheBalanceBuysTheNextOfAPageAndTheBadgeFollowsTheBalance) {
    struct Case { int owned; bool gorgeous; int coins; bool forSale; };
    const Case cases[] = {
        {1, false, 1299, false}, {1, false, 1300, true},   // the second normal skin costs 1300
        {9, false, 99999, false},                           // a full page sells nothing
        {9, true, 2499, false}, {9, true, 2500, true},      // the gorgeous page's first price
    };
    for (const Case& c : cases) {
        // Own() adds to what is saved, so each case needs a fresh run, and the facade has to be
        // set up again after it.
        FreshRun(QV_TEST_ASSETS, 3);
        Facade();
        LocalFlag("Quorvane_Enable_GorgeousTop", c.gorgeous);
        Own(c.owned);
        EXPECT_EQ(StorePanel::SkinForSale(c.coins), c.forSale) << c.owned << " owned, " << c.coins << " coins";
    }
    FreshRun(QV_TEST_ASSETS, 3);
    Facade();
    Own(1);
    Data::CurrentCoin(100);
    Open();
    store->onClose();
    engine::GameObject* badge = engine::GameObject::Find("ButtonCustomizeBadge");
    // Searches below the store button, which also reaches an inactive badge; the global Find()
    // above returns null for it.
    auto shown = [&] { return store->buttonStore->gameObject().transform().Find("ButtonCustomizeBadge")->gameObject().activeSelf(); };
    EXPECT_EQ(badge, nullptr) << "hidden while nothing is affordable";
    EXPECT_FALSE(shown());
    // The store stays closed here: the badge has to follow the balance by itself within one frame.
    Data::CurrentCoin(1300);
    Frames(1);
    EXPECT_TRUE(shown());
}
