// The mystery bonus in the result flow: it is skipped when no secret skin is left, a full gauge reveals a skin,
// the video unlocks it, a decline or an unfinished reveal costs the gauge.
#include "ResultsFixture.h"
#include "common/ItemManager.h"
#include "common/Store.h"
#include "common/StoreUtil.h"
#include "platform/core/Services.h"
#include "progression/GoalPanels.h"
#include "progression/MysteryBonusPanel.h"

namespace {
class MysteryBonusFlow : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        RegisterGoalPanels();
        Facade();
    }
    MysteryBonus* Feature() { return engine::Services::Find<MysteryBonus>(); }
    // Runs the bonus and returns the panel once it is up (null when the bonus called back at once).
    MysteryBonusPanel* Open(bool& done) {
        done = false;
        Feature()->Show([&done] { done = true; });
        FramesUntil([&] { return done || engine::GameObject::FindObjectOfType<MysteryBonusPanel>() != nullptr; }, 120);
        return engine::GameObject::FindObjectOfType<MysteryBonusPanel>();
    }
    static void OwnAllSecretSkins() {
        for (const ItemInfo& item : StoreUtil::GetListItemInfo(Store::NameOfFirstTab, ItemType::secret))
            StoreUtil::AddNewSlot(item, Store::NameOfFirstTab);
    }
};
}  // namespace

TEST_F(MysteryBonusFlow, NoSecretSkinLeftCallsBackAtOnceAndLeavesTheGauge) {
    ASSERT_NE(Feature(), nullptr);
    OwnAllSecretSkins();
    Data::MysteryBonusPercent(68);
    bool done = false;
    Feature()->Show([&done] { done = true; });
    EXPECT_TRUE(done);
    Frames(120);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<MysteryBonusPanel>(), nullptr);
    EXPECT_EQ(Data::MysteryBonusPercent(), 68);
}

TEST_F(MysteryBonusFlow, AWinAddsToTheGaugeAndThePanelClosesByItself) {
    Data::MysteryBonusPercent(0);
    bool done = false;
    ASSERT_NE(Open(done), nullptr);
    EXPECT_EQ(Data::MysteryBonusPercent(), 34);  // stored before the animation
    EXPECT_EQ(Data::levelPlayCount(), 1);
    EXPECT_TRUE(FramesUntil([&] { return done; }, 600));
}

TEST_F(MysteryBonusFlow, AFullGaugeRevealsASecretSkinThatTheVideoUnlocks) {
    Data::MysteryBonusPercent(80);
    bool done = false;
    MysteryBonusPanel* panel = Open(done);
    ASSERT_NE(panel, nullptr);
    engine::Ref<engine::ui::Button> unlock(panel->buttonMysteryUnlock.get());
    ASSERT_TRUE(FramesUntil([&] { return unlock && unlock->gameObject().activeInHierarchy(); }, 600));
    const std::string id = panel->itemInfo.ID;
    EXPECT_EQ(panel->itemInfo.itemType, ItemType::secret);
    Click(unlock.get());
    ASSERT_TRUE(FramesUntil([&] { return done; }, 600));
    EXPECT_TRUE(StoreUtil::Owns(Store::NameOfFirstTab, id));
    EXPECT_EQ(Store::getSelectedItem(Store::NameOfFirstTab), id);
    EXPECT_EQ(Data::countTimeUnlockMysteryItem(), 1);
    EXPECT_EQ(Data::MysteryBonusPercent(), 0);
    EXPECT_EQ(Data::levelPlayCount(), 0);
}

TEST_F(MysteryBonusFlow, ADeclinedOrUnwatchedRevealGrantsNothingAndEmptiesTheGauge) {
    engine::Ads::SetFill(engine::AdFillMode::NoFill);
    Data::MysteryBonusPercent(90);
    bool done = false;
    MysteryBonusPanel* panel = Open(done);
    ASSERT_NE(panel, nullptr);
    engine::Ref<MysteryBonusPanel> p(panel);
    ASSERT_TRUE(FramesUntil([&] { return p && p->buttonMysteryUnlock && p->buttonMysteryUnlock->gameObject().activeInHierarchy(); }, 600));
    const std::string id = p->itemInfo.ID;
    Click(p->buttonMysteryUnlock.get());  // no video: nothing unlocked, the panel stays
    Frames(5);
    EXPECT_FALSE(done);
    EXPECT_FALSE(StoreUtil::Owns(Store::NameOfFirstTab, id));
    Click(p->buttonMysteryNoThanks.get());
    EXPECT_TRUE(done);
    EXPECT_FALSE(StoreUtil::Owns(Store::NameOfFirstTab, id));
    EXPECT_EQ(Data::MysteryBonusPercent(), 0);
    EXPECT_EQ(Data::countTimeUnlockMysteryItem(), 0);
}

TEST_F(MysteryBonusFlow, ARevealLeftOpenByAKillIsEmptiedWhenThePanelNextOpens) {
    Data::MysteryBonusPercent(100);  // the game was closed on the reveal
    bool done = false;
    ASSERT_NE(Open(done), nullptr);
    EXPECT_EQ(Data::MysteryBonusPercent(), 34);  // emptied, then this win's share
}
