// Which meshes a camera's settled layer holds from frame to frame, and when it is built or reused.
#include "platform/render/SettledLayer.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::SettledLayer;
using Use = SettledLayer::Use;

namespace {

// One letter a frame: N none, B build, R reuse.
char Letter(Use u) { return u == Use::None ? 'N' : u == Use::Build ? 'B' : 'R'; }

struct Frame {
    std::uint64_t scene;
    std::vector<SettledLayer::Item> items;
};

std::string Plans(SettledLayer& layer, const std::vector<Frame>& frames, std::vector<std::vector<char>>* marks = nullptr) {
    std::string out;
    for (const Frame& f : frames) {
        std::vector<char> in;
        out += Letter(layer.Plan(f.scene, f.items, in));
        if (marks) marks->push_back(in);
    }
    return out;
}

std::vector<Frame> Repeat(const Frame& f, int n) { return std::vector<Frame>(std::size_t(n), f); }

}  // namespace

TEST(SettledLayerTest, StillMeshesAreBuiltOnceThenReused) {
    SettledLayer layer;
    const Frame still{7, {{1, 100, true}, {2, 200, true}}};
    // Each item stays the same for kSettleFrames, then the set does, then it is built and reused.
    EXPECT_EQ(Plans(layer, Repeat(still, 10)), "NNNNNNBRRR");
}

TEST(SettledLayerTest, WhatChangesStaysOutAndTheRestSettles) {
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        std::string expect;
        std::vector<char> lastMarks;  // which items the layer holds in the last frame
    };
    auto moving = [](int frames, std::uint64_t scene, bool tableOpaque) {
        std::vector<Frame> out;
        for (int i = 0; i < frames; ++i) out.push_back({scene, {{1, 100, tableOpaque}, {2, 1000 + std::uint64_t(i), true}}});
        return out;
    };
    std::vector<Frame> cameraMoves;
    for (int i = 0; i < 10; ++i) cameraMoves.push_back({std::uint64_t(50 + i), {{1, 100, true}}});
    const Case cases[] = {
        {"a turning top never joins; the table does", moving(10, 7, true), "NNNNNNBRRR", {1, 0}},
        {"a transparent mesh never joins", moving(10, 7, false), "NNNNNNNNNN", {0, 0}},
        {"a moving camera never builds", cameraMoves, "NNNNNNNNNN", {0}},
        {"nothing to hold", Repeat({7, {}}, 8), "NNNNNNNN", {}},
    };
    for (const Case& c : cases) {
        SettledLayer layer;
        std::vector<std::vector<char>> marks;
        EXPECT_EQ(Plans(layer, c.frames, &marks), c.expect) << c.what;
        EXPECT_EQ(marks.back(), c.lastMarks) << c.what;
    }
}

TEST(SettledLayerTest, AChangeToAHeldMeshIsNeverCopiedStale) {
    SettledLayer layer;
    const Frame before{7, {{1, 100, true}, {2, 200, true}}};
    const Frame after{7, {{1, 100, true}, {2, 201, true}}};  // item 2 recoloured
    ASSERT_EQ(Plans(layer, Repeat(before, 8)), "NNNNNNBR");
    std::vector<std::vector<char>> marks;
    // The changed item is drawn afresh at once; the layer holding it is not copied until rebuilt.
    EXPECT_EQ(Plans(layer, Repeat(after, 8), &marks), "NNNNNNBR");
    EXPECT_EQ(marks.front(), (std::vector<char>{0, 0}));
    EXPECT_EQ(marks.back(), (std::vector<char>{1, 1}));
    // An item gone or the view changed: likewise.
    const Frame fewer{7, {{1, 100, true}}};
    EXPECT_EQ(Plans(layer, {fewer}), "N");
    SettledLayer other;
    ASSERT_EQ(Plans(other, Repeat(before, 8)), "NNNNNNBR");
    EXPECT_EQ(Plans(other, {{8, before.items}}), "N");
    // After a build that could not be carried out, the same frames plan a build again.
    SettledLayer failed;
    ASSERT_EQ(Plans(failed, Repeat(before, 7)), "NNNNNNB");
    failed.Forget();
    EXPECT_EQ(Plans(failed, {before}), "B");
}
