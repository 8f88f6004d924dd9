// The upgrade row: MAX, advert offers and their limit, the missing-coins dialog and an advert at the maximum.
#include "../progression/ResultsFixture.h"
#include "frontend/UIModal.h"
#include "frontend/UIUpgrade.h"

// Checks an upgrade shop through what its buttons show and what a press changes in the stored
// data. SetUp enables upgrading before it builds the shop and lets two frames pass. The tests then
// set coins, levels or the offer limit in Data or on the shop and call Refresh, because the
// buttons show a change only after they are updated. An advert's reward arrives some frames after
// the press, so those tests wait with FramesUntil before they read the level.
class UpgradeShopPanel : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        Facade();
        Data::IsEnableUpgrade(true);
        shop = UIUpgrade::Build(Canvas(), Canvas());
        Frames(2);
    }
    void Refresh() {
        shop->UpdateButtonsAds();
        Frames(1);
    }
    UIUpgrade* shop = nullptr;
};

TEST_F(UpgradeShopPanel, MaximumShowsMaxAndTakesNoPress) {
    Data::CurrentCoin(0);
    // Prices are indexed by the current level, so with N prices the levels 0 to N - 1 can still
    // buy and level N is the maximum.
    Data::UpgradeInkLevel(static_cast<int>(shop->GetTypePrices(UpgradeType::INK).size()));
    Refresh();
    UIButtonUpgrade* ink = shop->uiButtonUpgradeInk.get();
    EXPECT_EQ(ink->textPrice[0]->text, "MAX");
    EXPECT_FALSE(ink->buttonUpgrade->interactable);
    // With 0 coins the button would otherwise qualify for an advert; being at the maximum takes
    // precedence.
    EXPECT_FALSE(ink->canShowIconAds);
    EXPECT_FALSE(ink->iconAds->activeSelf());
    // The stored level counts from 0, the label from 1.
    EXPECT_EQ(ink->textLevel[0]->text, "Ink:" + std::to_string(Data::UpgradeInkLevel() + 1));
}

TEST_F(UpgradeShopPanel, AdvertsGoToUnaffordableButtonsUpToTheLimit) {
    struct Case { int coins, limit, offers; };
    // Without coins the limit alone sets the number of offers; with 100000 coins everything is
    // affordable, so a limit of 3 still gives none.
    const Case cases[] = {{0, 3, 3}, {0, 2, 2}, {0, 0, 0}, {100000, 3, 0}};
    for (const Case& c : cases) {
        Data::CurrentCoin(c.coins);
        shop->maxNumButtonsAds = c.limit;
        Refresh();
        int offers = 0;
        for (UIButtonUpgrade* b : shop->Buttons()) {
            offers += b->canShowIconAds;
            EXPECT_EQ(b->iconAds->activeSelf(), b->canShowIconAds);
            EXPECT_EQ(b->textPrice[0]->gameObject().activeSelf(), !b->canShowIconAds);
        }
        EXPECT_EQ(offers, c.offers) << c.coins << " coins, limit " << c.limit;
    }
}

TEST_F(UpgradeShopPanel, BeforeTheFirstWinNothingCanBePressed) {
    Data::IsEnableUpgrade(false);
    // Plenty of coins, so only the disabled flag can block the buttons.
    Data::CurrentCoin(100000);
    Refresh();
    for (UIButtonUpgrade* b : shop->Buttons()) EXPECT_FALSE(b->buttonUpgrade->interactable);
}

TEST_F(UpgradeShopPanel, RefusedPurchaseOpensTheMissingCoinsDialog) {
    Data::CurrentCoin(0);
    // A limit of 0 keeps the button from becoming an advert offer, so the press is a purchase that
    // gets refused.
    shop->maxNumButtonsAds = 0;
    Refresh();
    Click(shop->uiButtonUpgradeSpeed->buttonUpgrade.get());
    EXPECT_TRUE(shop->alertDialog->shown());
    EXPECT_EQ(Data::UpgradeSpeedLevel(), 0);
    EXPECT_FALSE(shop->lastUIButtonUpgrade);
    Click(shop->alertDialog->buttonConfirm.get());
    EXPECT_FALSE(shop->alertDialog->shown());
}

TEST_F(UpgradeShopPanel, PaidPressBuysOneLevelAndAdvertPressOneFreeLevel) {
    const int price = shop->GetTypePrices(UpgradeType::POWER)[0];
    // Exactly the first price: the purchase leaves 0 coins, which makes the next level
    // unaffordable and brings up the advert offer used below.
    Data::CurrentCoin(price);
    Refresh();
    Click(shop->uiButtonUpgradePower->buttonUpgrade.get());
    EXPECT_EQ(Data::UpgradePowerLevel(), 1);
    EXPECT_EQ(Data::CurrentCoin(), 0);
    EXPECT_EQ(shop->lastUIButtonUpgrade.get(), shop->uiButtonUpgradePower.get());
    Frames(1);  // the coin change re-decides the offers
    UIButtonUpgrade* power = shop->uiButtonUpgradePower.get();
    ASSERT_TRUE(power->iconAds->activeSelf());
    power->Upgrade();
    power->Upgrade();  // a second press while the advert plays is not a second advert
    ASSERT_TRUE(FramesUntil([&] { return !Events("analytics").empty() && Data::UpgradePowerLevel() == 2; }));
    EXPECT_EQ(Rewarded(), 1);
    EXPECT_EQ(Data::CurrentCoin(), 0);
}

TEST_F(UpgradeShopPanel, AdvertAtTheMaximumGrantsNothingButIsReported) {
    Data::CurrentCoin(0);
    Refresh();
    UIButtonUpgrade* ink = shop->uiButtonUpgradeInk.get();
    ASSERT_TRUE(ink->iconAds->activeSelf());
    ink->Upgrade();
    const int max = static_cast<int>(shop->GetTypePrices(UpgradeType::INK).size());
    Data::UpgradeInkLevel(max);  // reached meanwhile (another offer, another device of the same save)
    auto reported = [&] {
        for (auto& e : Events("analytics"))
            if (e["name"] == "dad_play_reward" && e["params"]["ad_type"] == "upgrade") return true;
        return false;
    };
    // The report has to come first: before it, the level would equal max merely because the reward
    // had not arrived.
    ASSERT_TRUE(FramesUntil(reported));
    EXPECT_EQ(Data::UpgradeInkLevel(), max);
}
