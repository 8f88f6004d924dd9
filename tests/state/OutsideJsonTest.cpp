// Authored tables and stored records as JSON from outside: numbers past a field clamped, bad text replaced.
#include "StateTestSupport.h"
#include "state/LevelTable.h"
#include "state/ReadyFightTable.h"
#include <climits>
#include <functional>

// Puts awkward outside data through the record setters and the table parsers and checks what comes
// out. The first test stores text with broken UTF-8 through Data, reloads it and expects
// replacement characters instead of an exception. The second parses small JSON texts and reads one
// int from each, expecting the nearest int where the number does not fit.
TEST_F(StateTest, RecordsHoldingTextThatIsNotUtf8AreStoredWithReplacements) {
    // 0xFF can never occur in UTF-8, and 0xC3 opens a two-byte sequence that the end of the string
    // cuts off. Each becomes one U+FFFD, the bytes EF BF BD.
    const std::string bad = "Br\xFFsh\xC3";
    const std::string replaced = "Br\xEF\xBF\xBDsh\xEF\xBF\xBD";
    ::Brush_Data brushes;
    brushes.brushData.push_back({bad, 3});
    ::ChallengeScore challenge;
    challenge.lastLevelTableId = bad;
    ::DailyMissionScore missions;
    missions.SkinName = bad;
    ASSERT_NO_THROW(Data::Brush_Data(brushes));
    ASSERT_NO_THROW(Data::ChallengeScore(challenge));
    LocalMode();
    Quorvane::DataConfig::EnableDailyMission(true);
    ASSERT_NO_THROW(Data::DailyMissionScore(missions));
    // Makes Data read the records back from the store, so the checks see the stored text and not
    // the objects just set.
    Data::Reinitialize();
    EXPECT_EQ(Data::Brush_Data().brushData.at(0).name, replaced);
    EXPECT_EQ(Data::ChallengeScore().lastLevelTableId, replaced);
    EXPECT_NO_THROW(Data::DumpJson());
}

// 2^63 is one more than a signed 64-bit integer holds, so it tests a whole number too big even for
// that, while 1e30 tests a floating one. A fraction in range loses its decimals: 2.9 reads as 2.
TEST_F(StateTest, JsonNumbersPastAnIntAreClampedInRecordsAndTables) {
    struct Case {
        const char* what;
        std::string text;
        std::function<int(const std::string&)> read;
        int expected;
    };
    auto stagePlays = [](const std::string& t) {
        return RecordJson::Read<::StageScore>(t, "StageScore").stageScores.at(0).playCount;
    };
    auto battleSpeed = [](const std::string& t) {
        return LevelTable::FromJsonText(t, "t").levels.at(0).leagues.at(0).subLevels.at(0).battleSpeed;
    };
    auto coinWin = [](const std::string& t) {
        return LevelTable::FromJsonText(t, "t").challengeStageLevels.at(0).levels.at(0).coinWin;
    };
    auto ready = [](const std::string& t) { return ReadyFightTableManager::FromJsonText(t, "t").GetReadyFightDataDetail().ready; };
    // Both texts stop just before the number. A case appends the number and the closing brackets,
    // and each object and list opened here must be closed there or the text is not valid JSON.
    const std::string ladder = R"({"levels": [{"levelTableId": "L", "leagues": [{"subLevels": [{"battleSpeed": )";
    const std::string challenge = R"({"challengeStageLevels": [{"levels": [{"coinWin": )";
    const Case cases[] = {
        {"record, 1e30", R"({"stageScores": [{"league": 1, "battle": 1, "playCount": 1e30}]})", stagePlays, INT_MAX},
        {"record, -1e30", R"({"stageScores": [{"playCount": -1e30}]})", stagePlays, INT_MIN},
        {"record, 2^63", R"({"stageScores": [{"playCount": 9223372036854775808}]})", stagePlays, INT_MAX},
        {"record, a fraction", R"({"stageScores": [{"playCount": 2.9}]})", stagePlays, 2},
        {"level table, 1e20", ladder + "1e20}]}]}]}", battleSpeed, INT_MAX},
        {"level table, in range", ladder + "7}]}]}]}", battleSpeed, 7},
        {"challenge coins, 1e30", challenge + "1e30}]}]}", coinWin, INT_MAX},
        {"ready/fight, 1e30", R"({"tableDataList": [{"dataList": [{"ready": 1e30}]}]})", ready, INT_MAX},
        {"ready/fight, -1e20", R"({"tableDataList": [{"dataList": [{"ready": -1e20}]}]})", ready, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.read(c.text), c.expected);
    }
}
