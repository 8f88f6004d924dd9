// Where wing pieces go: spacing along strokes, stroke breaks, and what too little input builds.
#include "tops/WingLayout.h"
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace {
const glm::vec3 R{1, 0, 0};

std::vector<float> DistancesFromFirst(const WingLayout& w) {
    std::vector<float> d;
    for (auto& p : w.pieces) d.push_back(glm::distance(p, w.pieces.front()));
    return d;
}
}  // namespace

TEST(WingLayout, PiecesAlongOneSegment) {
    struct Case {
        const char* name;
        float length;
        std::vector<float> expected;  // distances of the pieces from the stroke's first point
    };
    const Case cases[] = {
        {"shorter than the spacing: only the first", 0.02f, {0.0f}},
        {"exactly the spacing", 0.05f, {0.0f, 0.05f}},
        {"the last step lands on the point", 0.12f, {0.0f, 0.05f, 0.10f, 0.12f}},
    };
    for (const Case& c : cases) {
        auto w = LayoutWing({{R, {0, 0, 0}, {c.length, 0, 0}}}, 1.0f, 0.05f);
        ASSERT_TRUE(w) << c.name;
        auto d = DistancesFromFirst(*w);
        ASSERT_EQ(d.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(d[i], c.expected[i], 1e-5f) << c.name << " piece " << i;
    }
}

TEST(WingLayout, PanelAxesMapToTheTopsPlaneAndScale) {
    auto w = LayoutWing({{R, {0.2f, 0.1f, 0}, {0.2f, 0.3f, 0}}}, 2.0f, 0.05f);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->first, glm::vec3(0.4f, 0.0f, 0.2f));  // panel y becomes z
    EXPECT_NEAR(w->pieces.back().z, 0.6f, 1e-5f);
    for (auto& p : w->pieces) EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(w->pieces.size(), 9u);  // 0.4 world units at 0.05
}

TEST(WingLayout, ShortSegmentsAddUpUntilTheSpacingIsReached) {
    // Samples 0.02 apart: nothing at 0.02 and 0.04; at 0.06 one step of the spacing and one onto
    // the sample; then the count starts again from there.
    Data::Stroke s{R};
    for (int i = 0; i <= 6; ++i) s.push_back({0.02f * i, 0, 0});
    auto w = LayoutWing({s}, 1.0f, 0.05f);
    ASSERT_TRUE(w);
    auto d = DistancesFromFirst(*w);
    const std::vector<float> expected{0.0f, 0.05f, 0.06f, 0.11f, 0.12f};
    ASSERT_EQ(d.size(), expected.size());
    for (size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(d[i], expected[i], 1e-5f) << "piece " << i;
}

TEST(WingLayout, ASecondStrokeStartsItsOwnChainWithoutABridge) {
    auto w = LayoutWing({{R, {0, 0, 0}, {0.1f, 0, 0}}, {R, {0.5f, 0.2f, 0}, {0.6f, 0.2f, 0}}}, 1.0f, 0.05f);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->pieces.size(), 6u);  // 0, .05, .1 | .5, .55, .6
    EXPECT_EQ(w->pieces[3], glm::vec3(0.5f, 0.0f, 0.2f));
    for (auto& p : w->pieces) EXPECT_FALSE(p.x > 0.11f && p.x < 0.49f) << "a piece bridges the gap at x " << p.x;
}

TEST(WingLayout, TooLittleInputBuildsNothingOrLeavesTheStrokeOut) {
    EXPECT_FALSE(LayoutWing({}, 1.0f, 0.05f));
    EXPECT_FALSE(LayoutWing({{}}, 1.0f, 0.05f));
    EXPECT_FALSE(LayoutWing({{R}}, 1.0f, 0.05f));
    EXPECT_FALSE(LayoutWing({{R, {0.3f, 0, 0}}}, 1.0f, 0.05f));
    EXPECT_FALSE(LayoutWing({{R, {0, 0, 0}, {1, 0, 0}}}, 1.0f, 0.0f));

    // A one-point stroke in front must not lend its point to the next stroke as a marker.
    glm::vec3 left{-1, 0, 0};
    auto w = LayoutWing({{R, {0.9f, 0.9f, 0}}, {left, {0, 0, 0}, {0.1f, 0, 0}}}, 1.0f, 0.05f);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->droppedStrokes, 1);
    EXPECT_EQ(w->marker, glm::vec2(-1, 0));
    EXPECT_EQ(w->first, glm::vec3(0.0f));
    EXPECT_EQ(w->pieces.size(), 3u);
}

TEST(WingLayout, ARunawayShapeStopsAtThePieceLimit) {
    auto w = LayoutWing({{R, {0, 0, 0}, {1.0e6f, 0, 0}}}, 1.0f, 0.05f);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->capped);
    EXPECT_EQ(static_cast<int>(w->pieces.size()), kMaxWingPieces);
}
