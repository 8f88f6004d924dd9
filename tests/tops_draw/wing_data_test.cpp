// Stored wing shapes: the reader's contract and the authored shapes themselves.
#include "DrawFixture.h"
#include "tops/DrawLine.h"
#include "tops/WingData.h"
#include "tops/WingLayout.h"

using WingDataTest = DrawTest;

// Stored shapes are taken from JSON text to a list of strokes and on to laid-out pieces, with the
// limits checked on the way. The parser must give a shape or nothing, and a shape written back out
// must read the same. The loaders add an error log for what cannot be read. Each authored shape is
// then measured for its marker, panel bounds, ink and piece count.
TEST_F(WingDataTest, ParsesTheShapeFormatAndRejectsAnythingElse) {
    auto ok = WingData::ParseJson(R"({"listPoints":[[{"x":1,"y":0,"z":0},{"x":0.1,"y":0.2,"z":0}]]})");
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->listPoints.size(), 1u);
    EXPECT_EQ(ok->listPoints[0][1], glm::vec3(0.1f, 0.2f, 0.0f));
    EXPECT_EQ(WingData::ParseJson(ok->ToJson())->listPoints, ok->listPoints);

    // Near misses matter as much as plain rubbish: a point without z, a number given as text, a
    // stroke that is no array.
    const char* bad[] = {
        "", "not json", "[]", R"({"points":[]})", R"({"listPoints":{}})", R"({"listPoints":[{"x":1}]})",
        R"({"listPoints":[[{"x":1,"y":0}]]})", R"({"listPoints":[[{"x":"1","y":0,"z":0}]]})",
    };
    for (const char* text : bad) EXPECT_FALSE(WingData::ParseJson(text)) << text;
}

TEST_F(WingDataTest, AMissingOrBrokenShapeLogsAnErrorAndGivesNone) {
    EXPECT_FALSE(WingData::LoadData(999));
    // A name with a parent folder in it is refused.
    EXPECT_FALSE(WingData::LoadDataByName("../Wings2/blade_long"));  // paths never climb out of the folder
    EXPECT_GE(Count("error"), 2);
}

TEST_F(WingDataTest, EveryAuthoredShapeIsAWingABotCanWear) {
    std::vector<std::pair<std::string, WingData>> all;
    for (int i = 0; i <= 25; ++i) {
        auto d = WingData::LoadData(i);
        // Stops here on a failed load, because the shape is dereferenced next.
        ASSERT_TRUE(d) << "wing_" << i;
        all.emplace_back("wing_" + std::to_string(i), *d);
    }
    auto extra = WingData::LoadAllData_2();
    EXPECT_GE(extra.size(), 6u);
    for (auto& d : extra) all.emplace_back("Wings2", d);
    EXPECT_EQ(WingData::LoadAllData().size(), 26u);

    for (auto& [name, d] : all) {
        ASSERT_FALSE(d.listPoints.empty()) << name;
        for (auto& s : d.listPoints) {
            // The first entry is the side marker, so three entries are the least that give a
            // stroke two points to run between.
            ASSERT_GE(s.size(), 3u) << name;
            EXPECT_TRUE(s[0] == glm::vec3(1, 0, 0) || s[0] == glm::vec3(-1, 0, 0)) << name;
            // Starts at 1 to pass over the marker. Points may lie 0.05 outside a panel of 1 by
            // 0.5.
            for (size_t i = 1; i < s.size(); ++i) {
                EXPECT_TRUE(s[i].x >= -0.05f && s[i].x <= 1.05f && s[i].y >= -0.05f && s[i].y <= 0.55f) << name;
                EXPECT_EQ(s[i].z, 0.0f) << name;
            }
        }
        // A real wing: long enough to bite, short enough to stay on a top.
        float ink = DrawLine::CalculateInk(d.listPoints);
        EXPECT_GT(ink, 0.3f) << name;
        EXPECT_LT(ink, 3.0f) << name;
        auto w = LayoutWing(d.listPoints, 1.0f, 0.05f);
        ASSERT_TRUE(w) << name;
        EXPECT_GE(w->pieces.size(), 8u) << name;
        // No stroke of an authored shape may be too short to build.
        EXPECT_EQ(w->droppedStrokes, 0) << name;
    }
}
