// The treasure box: when the win panel reveals a skin, and that opening the box grants it once, owned and worn.
#include "ResultsFixture.h"
#include "common/SkinRewardReveal.h"
#include "common/Store.h"
#include "common/StoreUtil.h"
#include "platform/core/Services.h"
#include "progression/GoalPanels.h"
#include "progression/TopVipRewardPanel.h"
#include "progression/VipChallenge.h"

namespace {
// Checks when a win is due to reveal a skin, and what opening the box does to the store.
// TopVipReward answers the first through Due(), from static VIP state; SkinRewardReveal::Present()
// brings up a TopVipRewardPanel and calls back when it is done. SetUp registers the goal panels
// before a test looks up these services. TearDown clears the VIP and stage state, which is static
// and would otherwise carry over into later tests.
class TreasureBox : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        RegisterGoalPanels();
        Facade();
    }
    void TearDown() override {
        VipChallenge::TopVipID.clear();
        VipChallenge::TopVipInfo.reset();
        Data::IsVipChallengerAccepted = false;
        Data::IsChallengeStage = false;
        ResultsFixture::TearDown();
    }
};
}  // namespace

TEST_F(TreasureBox, OnlyAWonVipBattleWithAnOfferedTopRevealsOutsideChallengeStages) {
    struct Case { bool vip; bool offered; bool due; };
    for (const Case& c : {Case{false, false, false}, Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.vip) + std::to_string(c.offered));
        Data::IsVipChallengerAccepted = c.vip;
        // Cleared for each row, or the offer made in the second row would still stand in the
        // third.
        VipChallenge::TopVipInfo.reset();
        if (c.offered) VipChallenge::TopVipInfo = ItemInfo("Top_Vip4", "Top_Vip4", ItemType::challenger);
        EXPECT_EQ(engine::Services::Find<TopVipReward>()->Due(), c.due);
    }
}

TEST_F(TreasureBox, OpeningTheBoxGrantsTheSkinOnceAndCallsBackAfterItCloses) {
    SkinRewardReveal* reveal = engine::Services::Find<SkinRewardReveal>();
    ASSERT_NE(reveal, nullptr);
    for (int round = 0; round < 2; ++round) {  // the second time the skin is owned already
        SCOPED_TRACE(round);
        int done = 0;
        reveal->Present("Top_Vip2", [&done] { ++done; });
        TopVipRewardPanel* panel = nullptr;
        ASSERT_TRUE(FramesUntil([&] { return (panel = engine::GameObject::FindObjectOfType<TopVipRewardPanel>()) != nullptr; }, 10));
        engine::Ref<TopVipRewardPanel> p(panel);
        // The panel can go away while frames run, so p is tested on each pass before it is used.
        ASSERT_TRUE(FramesUntil([&] { return p && p->buttonGetIt && p->buttonGetIt->gameObject().activeInHierarchy(); }, 300));
        if (round == 0) {
            EXPECT_FALSE(StoreUtil::Owns(Store::NameOfFirstTab, "Top_Vip2"));  // not before the box opens
        }
        Click(p->buttonGetIt.get());
        Click(p->buttonGetIt.get());  // a second tap opens nothing more
        ASSERT_TRUE(FramesUntil([&] { return done > 0; }, 600));
        // Gives a second callback time to arrive before the count is compared with 1.
        Frames(30);
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(StoreUtil::Owns(Store::NameOfFirstTab, "Top_Vip2"));
        EXPECT_EQ(Store::getSelectedItem(Store::NameOfFirstTab), "Top_Vip2");
    }
    int granted = 0;
    // A collection that grants nothing adds 0, so the two rounds together have to sum to 1.
    for (auto& e : Events("treasure_box"))
        if (e["step"] == "collected") granted += e["granted"].get<bool>();
    EXPECT_EQ(granted, 1);
}
