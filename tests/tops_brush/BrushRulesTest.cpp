// Brush table look-ups through the chosen sets, the stored uses and their older format, and the config copy.
#include "common/FreshRun.h"
#include "common/InGameSoundManager.h"
#include "platform/core/Services.h"
#include "platform/store/KeyValueStore.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "tops/BrushRules.h"
#include <gtest/gtest.h>

using Quorvane::DataConfig;

namespace {

// Checks brush look-ups, prices, stored uses and purchases against this small table and the saved
// state behind Data and DataConfig. Two brush sets, "0" and "B", and one price set let the tests
// switch sets and ask for ids that do not exist. The fixture parses the table anew for each test;
// a test then writes the stored state, calls BrushRules or the table, and reads the result back
// through Uses, Data or DataConfig.
const char* kTable = R"({
  "brushDataList": [
    {"brushId": "0", "brushes": [{"name": "Normal"}, {"name": "Star", "speed": 90, "power": 130, "attackPoint": 3, "soundEffect": ["hit_star_1"]}]},
    {"brushId": "B", "brushes": [{"name": "Normal", "speed": 105}, {"name": "Thin", "lineThickness": 50}]}],
  "brushPriceList": [{"brushPriceId": "0", "brushes": [{"brushName": "Star", "price": 700}]}]})";

class BrushRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshRun(QV_TEST_ASSETS);
        DataConfig::DataConfigMode(1);
    }
    void TearDown() override { engine::Services::ClearAll(); }
    BrushTable table = BrushTable::Parse(kTable);
    // The -99 marks a brush without an entry. Zero could not do that, since a stored 0 is a real
    // count that means either used up or unlimited, depending on the allowance.
    static int Uses(const std::string& name) {
        const auto* e = BrushRules::Entry(name);
        return e ? e->num : -99;
    }
};

TEST_F(BrushRulesTest, RowsAndPricesComeFromTheChosenSets) {
    EXPECT_EQ(table.GetBrushDataDetail("Star")->power, 130);
    EXPECT_FALSE(table.GetBrushDataDetail("Glass"));
    EXPECT_EQ(table.GetBrushPrice("Star"), 700);
    EXPECT_EQ(table.GetBrushPrice("Glass"), 0);  // no price row: free, unlocked by an advert
    DataConfig::Quorvane_BrushId("B");
    EXPECT_EQ(table.GetBrushDataDetail("Normal")->speed, 105);
    // An unknown id falls back to set "0", and after the look-up the config itself reads "0" too.
    // The look-ups therefore have to come before the checks of the ids.
    DataConfig::Quorvane_BrushId("nope");
    DataConfig::Quorvane_BrushPriceId("nope");
    EXPECT_EQ(table.GetBrushDataDetail("Star")->speed, 90);
    EXPECT_EQ(DataConfig::Quorvane_BrushId(), "0");
    EXPECT_EQ(table.GetBrushPrice("Star"), 700);
    EXPECT_EQ(DataConfig::Quorvane_BrushPriceId(), "0");
    // No sets at all: every brush has the neutral row and costs nothing.
    BrushTable empty;
    // Glass gets a row here although the parsed table gives none for it: a missing row in an
    // existing set is reported as missing, but a table without sets answers with the default
    // config.
    EXPECT_EQ(empty.GetBrushDataDetail("Glass")->Config(), BrushConfig{});
    EXPECT_EQ(empty.GetBrushPrice("Glass"), 0);
}

TEST_F(BrushRulesTest, ShippedBrushesAreEachADifferentChoice) {
    const BrushTable& shipped = BrushTable::Shipped();
    std::vector<BrushConfig> seen;
    for (int i = 0; i < 6; ++i) {
        const std::string name = BrushName(static_cast<BrushType>(i));
        auto row = shipped.GetBrushDataDetail(name);
        ASSERT_TRUE(row) << name;
        // Each brush is compared with all those before it, 15 pairs for six brushes, so two names
        // can't share one config.
        for (const BrushConfig& other : seen) EXPECT_NE(row->Config(), other) << name;
        seen.push_back(row->Config());
        if (name != "Normal") {
            EXPECT_GT(shipped.GetBrushPrice(name), 0) << name;
        }
    }
}

TEST_F(BrushRulesTest, SyncCopiesTheRowOrFallsBackToNormal) {
    // The last two arguments of the rule work together: a stored 0 under an allowance of 3 falls
    // back to Normal, while the same 0 under an allowance of 0 keeps Star.
    struct Case { const char* stored; int uses; int usagesCount; const char* expectedBrush; int expectedPower; };
    const Case cases[] = {
        {"Star", 2, 3, "Star", 130},     // uses left
        {"Star", 0, 3, "Normal", 100},   // used up
        {"Star", 0, 0, "Star", 130},     // unlimited
        {"Glass", 5, 3, "Normal", 100},  // no row in this table
    };
    for (const Case& c : cases) {
        Data::CurrentBrushName(c.stored);
        Data::Brush_Data(Brush_Data{{{c.stored, c.uses}}});
        // Lowered before every call, so that a true afterwards comes from this case and not from
        // the one before.
        Data::InkUpgradeChanged = false;
        BrushRules::SyncConfig(table, c.usagesCount);
        EXPECT_EQ(Data::CurrentBrushName(), c.expectedBrush) << c.stored << " " << c.uses;
        EXPECT_EQ(Data::CurrBrushConfig.power, c.expectedPower) << c.stored;
        EXPECT_TRUE(Data::InkUpgradeChanged);
    }
}

TEST_F(BrushRulesTest, OlderFormatBecomesEntriesOnce) {
    // The doubled comma leaves an empty piece between two names, which must not become an entry:
    // the result is two entries, not three.
    engine::KeyValueStore::SetString("BrushesUnlocked", "Thick,,Star");
    Data::Brush_Data(Brush_Data{{{"Star", 1}}});
    BrushRules::MigrateOlderFormat(3);
    EXPECT_EQ(Uses("Thick"), 3);
    EXPECT_EQ(Uses("Star"), 1);  // an entry it already had stays as it was
    EXPECT_EQ(Data::Brush_Data().brushData.size(), 2u);
    EXPECT_EQ(engine::KeyValueStore::GetString("BrushesUnlocked", "?"), "");
}

TEST_F(BrushRulesTest, ChangedAllowanceRefillsOrUnlimitsEveryEntry) {
    // The remembered allowance is what ApplyAllowance compares with. Passing 3 again changes
    // nothing, while passing 0 sets both entries to 0 and is remembered in turn.
    Data::BrushUsagesCount(3);
    Data::Brush_Data(Brush_Data{{{"Star", 1}, {"Thick", 0}}});
    BrushRules::ApplyAllowance(3);
    EXPECT_EQ(Uses("Thick"), 0);  // same allowance: nothing refilled
    BrushRules::ApplyAllowance(0);
    EXPECT_EQ(Uses("Star"), 0);
    EXPECT_EQ(Uses("Thick"), 0);
    EXPECT_EQ(Data::BrushUsagesCount(), 0);
    EXPECT_TRUE(BrushRules::IsUsable("Thick", 0));
    EXPECT_FALSE(BrushRules::IsUsable("Thick", 3));
    // Normal has no entry in the stored list and is usable all the same.
    EXPECT_TRUE(BrushRules::IsUsable("Normal", 3));
    EXPECT_FALSE(BrushRules::IsUsable("Glass", 0));  // never unlocked
}

TEST_F(BrushRulesTest, BuyingPaysAndUnlocksTogether) {
    // One coin short of the price, the purchase fails and leaves no entry behind. With exactly 700
    // it succeeds, taking the coins to 0 and giving the brush the allowance of 3 uses.
    Data::CurrentCoin(699);
    EXPECT_FALSE(BrushRules::Buy("Star", 700, 3));
    EXPECT_EQ(Uses("Star"), -99);
    Data::CurrentCoin(700);
    EXPECT_TRUE(BrushRules::Buy("Star", 700, 3));
    EXPECT_EQ(Data::CurrentCoin(), 0);
    EXPECT_EQ(Uses("Star"), 3);
}

TEST_F(BrushRulesTest, TheBattleHearsTheCurrentBrushsOwnHits) {
    BrushRules::BindHitSounds(table);
    const BrushHitSounds* sounds = engine::Services::Find<BrushHitSounds>();
    ASSERT_NE(sounds, nullptr);
    // The service is bound once and looks up the current brush when asked, so changing the brush
    // after the binding changes the answer.
    Data::CurrentBrushName("Star");
    EXPECT_EQ(sounds->HitSounds(), std::vector<std::string>{"hit_star_1"});
    Data::CurrentBrushName("Normal");
    EXPECT_TRUE(sounds->HitSounds().empty());
}

}  // namespace
