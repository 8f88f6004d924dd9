// Skin ownership: the catalogue's visible pages, old-record moves, the equipped skin's fallbacks and grants.
#include "common/FreshRun.h"
#include "common/ItemManager.h"
#include "common/Store.h"
#include "common/StoreUtil.h"
#include "platform/core/Services.h"
#include "platform/store/KeyValueStore.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include <gtest/gtest.h>

using engine::KeyValueStore;
using Quorvane::DataConfig;

namespace {

// Checks which skins are visible, owned and worn, using the key-value store as the shared state
// behind the calls. Ownership is one JSON object per tab, mapping item ID to name, and the worn
// skin's ID is stored under a separate key. Tests write raw text to imitate earlier or damaged
// saves, call the store functions, then compare the raw text again. Each test starts from a fresh
// run with the SDK facade created, since visible pages and migration depend on it, and drops the
// services afterwards.
class StoreUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshRun(QV_TEST_ASSETS);
        ThirdPartySDK::Create();
    }
    void TearDown() override { engine::Services::ClearAll(); }
    static void Pages(bool gorgeous, bool missions) {
        DataConfig::DataConfigMode(1);
        DataConfig::Quorvane_Enable_GorgeousTop(gorgeous);
        DataConfig::EnableDailyMission(missions);
    }
    // The raw text, so tests compare the exact JSON; empty when the tab has no record.
    static std::string Record(const std::string& tab) { return KeyValueStore::GetString(tab, ""); }
    // Returns a copy, so the result does not depend on the pages' lifetime. An unknown ID gives a
    // default ItemInfo.
    static ItemInfo Item(const std::string& id) {
        for (const ItemPage& p : ItemManager::AllFirstTab())
            for (const ItemInfo& i : p)
                if (i.ID == id) return i;
        return {};
    }
    const std::string tab = Store::NameOfFirstTab;
};

TEST_F(StoreUtilTest, VisiblePagesFollowTheirSwitches) {
    struct Case { bool gorgeous, missions; std::vector<PageType> pages; };
    const Case cases[] = {
        {false, false, {PageType::normal, PageType::secret, PageType::challenger}},
        {true, false, {PageType::normal, PageType::gorgeous, PageType::secret, PageType::challenger}},
        {true, true, {PageType::normal, PageType::gorgeous, PageType::secret, PageType::mission, PageType::challenger}},
    };
    for (const Case& c : cases) {
        Pages(c.gorgeous, c.missions);
        EXPECT_EQ(ItemManager::PageTypeTab_1(), c.pages) << c.gorgeous << c.missions;
        ItemPages pages = ItemManager::FirstTab();
        // Must stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(pages.size(), c.pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].size(), 9u);
            for (const ItemInfo& item : pages[i]) EXPECT_EQ(item.itemType, c.pages[i]) << item.ID;
        }
    }
    // The last case left both switches on, so the gorgeous page counts for the lookups up to the
    // next switch.
    EXPECT_EQ(ItemManager::GetItemByItemID("Top_Vip9")->Name, "Top_Vip9");
    EXPECT_EQ(ItemManager::GetItemByItemName("top_skin4")->ID, "Top4");  // the normal page comes before the secret one
    // "none" is an entry of its own with its own type, not a failed lookup.
    EXPECT_EQ(ItemManager::GetItemByItemID("none")->itemType, ItemType::none);
    EXPECT_TRUE(ItemManager::GetItemByItemID("Top_D01"));
    // Lookup by ID covers only visible pages, so switching the page off makes the same ID unknown.
    Pages(false, false);
    EXPECT_FALSE(ItemManager::GetItemByItemID("Top_D01"));
}

TEST_F(StoreUtilTest, WithoutTheFacadeNothingIsVisibleAndOldRecordsWait) {
    // Undoes the facade made in SetUp, so the page switches cannot be consulted.
    engine::Services::ClearAll();
    KeyValueStore::SetString(tab, R"({"0":"x","3":"x"})");
    EXPECT_TRUE(ItemManager::FirstTab().empty());
    EXPECT_EQ(Store::getSelectedItem(tab), "Top1");
    ItemManager::MigrateOlderFormat();
    EXPECT_EQ(Record(tab), R"({"0":"x","3":"x"})");
    // The version stays at 0 so that a later run, with pages visible, can still move the record.
    // Marking it done here would strand the old indices.
    EXPECT_EQ(ItemManager::ItemDataVersion(), 0);
}

TEST_F(StoreUtilTest, OlderIndexRecordsMoveToIdsOnce) {
    // Indices 0 and 3 become IDs, with names taken from the catalogue instead of the old values.
    // Index 50 lies beyond even five pages of nine, and "x" is neither index nor ID, so both are
    // dropped. A key that is already an ID is kept.
    KeyValueStore::SetString(tab, R"({"0":"a","3":"b","50":"c","x":"d","Top_Vip2":"Top_Vip2"})");
    KeyValueStore::SetInt(tab + "SelectedIndex", 3);
    ItemManager::MigrateOlderFormat();
    EXPECT_EQ(Record(tab), R"({"Top1":"top_skin1","Top4":"top_skin4","Top_Vip2":"Top_Vip2"})");
    EXPECT_EQ(KeyValueStore::GetString(tab + "/Data/SelectedItem"), "Top4");
    EXPECT_EQ(Store::getSelectedItem(tab), "Top4");
    EXPECT_EQ(ItemManager::ItemDataVersion(), 1);
    // A tab without a record must not gain an empty one from the move.
    EXPECT_FALSE(KeyValueStore::HasKey(Store::NameOfSecondTab));
    // Version 1: an index-looking key written later is not moved again.
    KeyValueStore::SetString(tab, R"({"5":"e"})");
    ItemManager::MigrateOlderFormat();
    EXPECT_EQ(Record(tab), R"({"5":"e"})");
}

TEST_F(StoreUtilTest, OldIndicesCountTheVisiblePagesOnly) {
    // With the gorgeous page off, index 9 is the secret page's first skin.
    KeyValueStore::SetString(tab, R"({"9":"a","18":"b"})");
    // With nine skins a page, index 9 is page 1, slot 0, and index 18 is page 2, slot 0, counting
    // from zero.
    ItemManager::MigrateOlderFormat();
    EXPECT_EQ(Record(tab), R"({"Top_Secret1":"top_skin1","Top_Vip1":"Top_Vip1"})");
}

TEST_F(StoreUtilTest, EquippedSkinFallsBackToTheFirstWhenItCannotBeWorn) {
    StoreUtil::setJsonData(tab, OwnedItems{{"Top1", "top_skin1"}, {"Top4", "top_skin4"}, {"Top_D02", "Top_D02"}});
    struct Case { const char* stored; bool gorgeous; const char* expected; };
    const Case cases[] = {
        {"", false, "Top1"},         {"Top4", false, "Top4"},     {"Top5", false, "Top1"},  // not owned
        {"Top99", false, "Top1"},    {"Top_D02", false, "Top1"},  // owned, page switched off
        {"Top_D02", true, "Top_D02"},
    };
    for (const Case& c : cases) {
        Pages(c.gorgeous, false);
        // Rewritten for each case, so an answer given for one case cannot carry over into the
        // next.
        KeyValueStore::SetString(tab + "/Data/SelectedItem", c.stored);
        EXPECT_EQ(Store::getSelectedItem(tab), c.expected) << c.stored;
    }
    EXPECT_EQ(Store::getSelectedItem(Store::NameOfSecondTab), "none");
}

TEST_F(StoreUtilTest, FreeFirstSkinThenTwoChangesCountTwice) {
    Pages(false, true);  // skin changes only count while the daily missions run
    StoreUtil::GrantFirstItemIfNone(tab);
    EXPECT_EQ(Record(tab), R"({"Top1":"top_skin1"})");
    EXPECT_EQ(Store::getSelectedItem(tab), "Top1");
    // The version is set with the first grant, so the new record is not later taken for an index
    // record.
    EXPECT_EQ(ItemManager::ItemDataVersion(), 1);
    StoreUtil::GrantFirstItemIfNone(tab);  // a record exists: nothing more
    EXPECT_EQ(Record(tab), R"({"Top1":"top_skin1"})");

    ASSERT_TRUE(StoreUtil::AddNewSlot(Item("Top2"), tab));
    ASSERT_TRUE(StoreUtil::AddNewSlot(Item("Top3"), tab));
    // Each grant already equips its skin, so Top2 and Top3 are the two changes. Choosing Top3
    // again, while it is worn, adds none, and neither does the free first skin.
    Store::setSelectedItem(tab, "Top3");
    EXPECT_EQ(Data::DailyMissionScore().ChangeSkinCount, 2);
    EXPECT_EQ(Data::LastChangeSkin(), "Top3");
    EXPECT_EQ(Store::getSelectedItem(tab), "Top3");
}

TEST_F(StoreUtilTest, DuplicateGrantChangesNothing) {
    ASSERT_TRUE(StoreUtil::AddNewSlot(Item("Top_Vip3"), tab));
    ASSERT_TRUE(StoreUtil::AddNewSlot(Item("Top2"), tab));
    EXPECT_FALSE(StoreUtil::AddNewSlot(Item("Top_Vip3"), tab));
    // Keys come out sorted, not in grant order: "2" sorts before "_".
    EXPECT_EQ(Record(tab), R"({"Top2":"top_skin2","Top_Vip3":"Top_Vip3"})");
    // A refused grant must not equip either, so the last successful one stays worn.
    EXPECT_EQ(Store::getSelectedItem(tab), "Top2");
}

TEST_F(StoreUtilTest, ChallengerDrawsOnlyWhatIsLeft) {
    EXPECT_TRUE(StoreUtil::CheckItemsCanUnlockExists(tab, ItemType::challenger));
    std::set<std::string> drawn;
    // Ends when the draw returns nothing. Granting each drawn skin is what takes it out of the
    // next draw; without that the loop would not run dry.
    while (auto item = StoreUtil::GetRandomItemByItemType(tab, ItemType::challenger)) {
        EXPECT_EQ(item->itemType, ItemType::challenger);
        EXPECT_TRUE(drawn.insert(item->ID).second) << item->ID << " drawn twice";
        // Asked before the grant, so even in the ninth round the skin in hand still counts as
        // left.
        EXPECT_TRUE(StoreUtil::CheckItemsCanUnlockExists(tab, ItemType::challenger));
        StoreUtil::AddNewSlot(*item, tab);
    }
    EXPECT_EQ(drawn.size(), 9u);
    EXPECT_FALSE(StoreUtil::CheckItemsCanUnlockExists(tab, ItemType::challenger));
    EXPECT_TRUE(StoreUtil::CheckItemsCanUnlockExists(tab, ItemType::normal));
}

TEST_F(StoreUtilTest, DamagedRecordReadsAsNothingAndIsKeptAside) {
    KeyValueStore::SetString(tab, "{\"Top1\":");
    // A readable record in the other tab, to show that repairing one tab leaves the other
    // untouched.
    StoreUtil::setJsonData(Store::NameOfSecondTab, OwnedItems{{"none", "none"}});
    EXPECT_FALSE(StoreUtil::getJsonData(tab));
    EXPECT_EQ(Store::getSelectedItem(tab), "Top1");
    // Unreadable text counts as no record, so the first skin is granted, but the old text is first
    // copied to its own key instead of being lost.
    StoreUtil::GrantFirstItemIfNone(tab);
    EXPECT_EQ(Record(tab), R"({"Top1":"top_skin1"})");
    EXPECT_EQ(KeyValueStore::GetString(tab + "/Unreadable"), "{\"Top1\":");
    EXPECT_EQ(Record(Store::NameOfSecondTab), R"({"none":"none"})");
    KeyValueStore::SetString(tab, "[1,2]");  // JSON, but not a record
    EXPECT_FALSE(StoreUtil::getJsonData(tab));
}

TEST_F(StoreUtilTest, PurchasePaysAndGrantsTogether) {
    // One coin short of the price: the refusal must leave both the coins and the ownership
    // unchanged.
    Data::CurrentCoin(1299);
    EXPECT_FALSE(StoreUtil::BuySlot(Item("Top2"), tab, 1300));
    EXPECT_EQ(Data::CurrentCoin(), 1299);
    EXPECT_FALSE(StoreUtil::Owns(tab, "Top2"));
    // Exactly the price is enough and leaves zero.
    Data::CurrentCoin(1300);
    EXPECT_TRUE(StoreUtil::BuySlot(Item("Top2"), tab, 1300));
    EXPECT_EQ(Data::CurrentCoin(), 0);
    EXPECT_TRUE(StoreUtil::Owns(tab, "Top2"));
    Data::CurrentCoin(5000);
    EXPECT_FALSE(StoreUtil::BuySlot(Item("Top2"), tab, 1300));  // owned already: not paid twice
    EXPECT_EQ(Data::CurrentCoin(), 5000);
}

}  // namespace
