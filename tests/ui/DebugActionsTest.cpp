// The debug actions refuse what they cannot do with a message, and do what they can through the game's setters.
#include "../progression/ResultsFixture.h"
#include "common/CaptureConfig.h"
#include "ui/DebugActions.h"

// Each debug action is run by name with a text argument, and the result is read back from the
// game's stored state. A refusal returns false and fills the error string, while a success is
// judged by what the matching getter then reports. The actions in the second test share state and
// build on one another, so their order matters.
class DebugActionsTest : public ResultsFixture {};

TEST_F(DebugActionsTest, BadNamesAndArgumentsAreRefusedWithAMessageAndChangeNothing) {
    struct Case {
        const char* name;
        const char* arg;
        const char* message;
    } cases[] = {
        {"jump", "2", "needs LEAGUE-BATTLE"},   {"jump", "0-1", "needs LEAGUE-BATTLE"}, {"jump", "1-9", "battle 1 to 4"},
        {"coins", "lots", "whole number"},      {"mission-day", "-1", "0 or more"},    {"params", "both", "local or remote"},
        {"language", "5", "needs 0"},           {"decorations", "maybe", "on or off"}, {"reset", "now", "takes no argument"},
        {"enemy-speed", "fast", "whole number"}, {"jump", "", "needs LEAGUE-BATTLE"},  {"teleport", "", "no debug action"},
    };
    for (const Case& c : cases) {
        // A fresh string for each row keeps a message left by an earlier row from satisfying the
        // search.
        std::string error;
        EXPECT_FALSE(DebugActions::Run(c.name, c.arg, error)) << c.name << " " << c.arg;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << " " << c.arg << ": " << error;
    }
    // These values still being 0 shows that refused coin, jump and language requests were not
    // partly applied.
    EXPECT_EQ(Data::CurrentLevel(), 0);
    EXPECT_EQ(Data::CurrentCoin(), 0);
    EXPECT_EQ(Data::StoredSystemLanguage(), 0);
}

TEST_F(DebugActionsTest, ActionsGoThroughTheSetters) {
    std::string error;
    ASSERT_TRUE(DebugActions::Run("coins", "250", error)) << error;
    EXPECT_EQ(Data::CurrentCoin(), 250);
    // The balance is 250 at this point, so ending at 0 shows a real change and not just the
    // starting value.
    ASSERT_TRUE(DebugActions::Run("coins", "-1000", error)) << error;
    EXPECT_EQ(Data::CurrentCoin(), 0);  // the setter never goes below 0
    ASSERT_TRUE(DebugActions::Run("enemy-speed", "7", error)) << error;
    EXPECT_EQ(Data::EnemySpeedDebug(), "7");
    ASSERT_TRUE(DebugActions::Run("enemy-speed", "off", error)) << error;
    EXPECT_EQ(Data::EnemySpeedDebug(), "");
    ASSERT_TRUE(DebugActions::Run("params", "local", error)) << error;
    EXPECT_EQ(Quorvane::DataConfig::DataConfigMode(), 1);
    ASSERT_TRUE(DebugActions::Run("remote-data", "", error)) << error;
    EXPECT_NE(DebugActions::remoteData.find("\"LevelTableId\""), std::string::npos);
    ASSERT_TRUE(DebugActions::Run("capture", "FiringInterval=250", error)) << error;
    ASSERT_TRUE(CaptureConfig::Current().has_value());
    EXPECT_EQ(CaptureConfig::Current()->FiringInterval, 250);
    // A refused value must leave the capture settings in place: the optional stays filled and
    // BulletSpeed keeps its 8.
    EXPECT_FALSE(DebugActions::Run("capture", "BulletSpeed=fast", error));
    EXPECT_EQ(CaptureConfig::Current()->BulletSpeed, 8.0f);
    ASSERT_TRUE(DebugActions::Run("capture", "off", error)) << error;
    EXPECT_FALSE(CaptureConfig::Current().has_value());
}
