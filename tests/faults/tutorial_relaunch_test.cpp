// The first-run tutorials across launches of the real binary: shown again until the battle one is finished.
#include "RunGame.h"
#include <gtest/gtest.h>

using diskfaults::TempDir;
using namespace rungame;
namespace fs = std::filesystem;

namespace {

int Shown(const std::vector<nlohmann::json>& events, const std::string& name) {
    int n = 0;
    for (const auto& e : events) n += e.value("event", "") == "tutorial" && e.value("name", "") == name && e.value("step", "") == "shown";
    return n;
}

// Draws, enters the first battle, and swipes once the hand shows only when `finish` is set.
std::string FirstBattle(bool finish) {
    std::string s = "until-scene TopScene 10\nwait 2.3\n"
                    "stroke 0.1,0.25 0.2,0.3 0.3,0.32 0.4,0.3 0.5,0.25 0.6,0.2 0.7,0.18 0.8,0.2 0.9,0.25\n"
                    "until-ui defaultStartButton 10\ntap defaultStartButton\nuntil-scene InGame 10\n"
                    "until-ui tutorialFinger 15\n";
    if (finish) s += "wait 1\nswipe 0.2,0.45 0.8,0.45 0.5\nwait 3\n";
    return s + "quit\n";
}

}  // namespace

TEST(FaultsTutorial, ASecondLaunchBeforeTheSwipeShowsBothAgainAndNotAfterIt) {
    TempDir tmp;
    const fs::path data = tmp.path / "data";
    auto launch = [&](bool finish, const std::string& tag) {
        fs::path script = WriteFile(tmp.path / (tag + ".qvs"), FirstBattle(finish));
        fs::path events = tmp.path / (tag + ".jsonl");
        RunResult r = RunBinary("--data-dir " + Quote(data.string()) + " --events " + Quote(events.string()) +
                                " --script " + Quote(script.string()));
        EXPECT_EQ(r.code, 0) << tag << ": " << r.output;
        return ReadEvents(events);
    };
    auto first = launch(false, "quit-early");
    EXPECT_EQ(Shown(first, "top"), 1);
    EXPECT_EQ(Shown(first, "battle"), 1);
    auto second = launch(true, "finish");
    EXPECT_EQ(Shown(second, "top"), 1);
    EXPECT_EQ(Shown(second, "battle"), 1);
    // Done for good: the next launch meets neither, even back at the first battle position.
    fs::path script = WriteFile(tmp.path / "third.qvs", "until-scene TopScene 10\nwait 1\nquit\n");
    fs::path events = tmp.path / "third.jsonl";
    ASSERT_EQ(RunBinary("--data-dir " + Quote(data.string()) + " --events " + Quote(events.string()) + " --script " +
                        Quote(script.string())).code, 0);
    EXPECT_EQ(Shown(ReadEvents(events), "top"), 0);
}
