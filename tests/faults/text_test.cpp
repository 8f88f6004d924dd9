// The game binary with stored text that is not UTF-8: dumps and events carry replacement characters.
#include "RunGame.h"
#include <gtest/gtest.h>

using diskfaults::TempDir;
using namespace rungame;
namespace fs = std::filesystem;

// Stores a brush name with bytes that are not UTF-8 and follows it to the places where it becomes
// JSON. One test reads it from dumps, in the run that sets it and again after a relaunch on the
// same data folder; the other finds it in the level start event.
TEST(FaultsText, StoredTextThatIsNotUtf8IsDumpedAndLoggedWithReplacements) {
    TempDir tmp;
    const fs::path data = tmp.path / "data", events = tmp.path / "events.jsonl";
    for (int run = 0; run < 2; ++run) {  // the second run meets the bad bytes in the save
        SCOPED_TRACE(run);
        fs::path dump = tmp.path / ("dump" + std::to_string(run) + ".json");
        // FF never occurs in UTF-8, and C3 opens a two-byte character that the end of the name
        // cuts off. Each becomes one U+FFFD, the bytes EF BF BD.
        std::string set = run == 0 ? "set CurrentBrushName Br\xFFsh\xC3\n" : "";
        // The extra lines run after DumpScript's own dump, so a second dump to the same path is
        // needed to catch the name just set.
        fs::path script = WriteFile(tmp.path / "s.qvs", DumpScript(dump, set + "dump " + dump.string() + "\n"));
        RunResult r = RunBinary("--data-dir " + Quote(data.string()) + " --events " + Quote(events.string()) +
                                " --script " + Quote(script.string()));
        ASSERT_EQ(r.code, 0) << r.output;
        nlohmann::json d;
        // The parser rejects bytes that are not UTF-8, so a raw name in the dump would already
        // fail here.
        ASSERT_NO_THROW(d = nlohmann::json::parse(ReadFile(dump)));
        EXPECT_EQ(d["store"].value("CurrentBrushName", ""), "Br\xEF\xBF\xBDsh\xEF\xBF\xBD");
        ASSERT_NO_THROW(ReadEvents(events));
    }
}

TEST(FaultsText, LevelStartAnalyticsCarriesABrushNameThatIsNotUtf8) {
    TempDir tmp;
    const fs::path data = tmp.path / "data", events = tmp.path / "events.jsonl";
    fs::path script = WriteFile(tmp.path / "s.qvs",
                                // Set once the menu is up: its brush panel puts a name the table lacks back to Normal.
                                "until-scene TopScene 30\nwait 0.2\n"
                                "set CurrentBrushName Br\xFFsh\n"
                                "stroke 0.1,0.25 0.2,0.3 0.3,0.32 0.4,0.3 0.5,0.25 0.6,0.2 0.7,0.18 0.8,0.2 0.9,0.25\n"
                                "until-ui defaultStartButton 5\ntap defaultStartButton\n"
                                "until-scene InGame 10\nwait 3\nquit\n");
    RunResult r = RunBinary("--data-dir " + Quote(data.string()) + " --events " + Quote(events.string()) +
                            " --script " + Quote(script.string()));
    ASSERT_EQ(r.code, 0) << r.output;
    int starts = 0;
    for (const auto& e : ReadEvents(events)) {
        if (e.value("event", "") != "analytics" || e.value("name", "") != "level_start") continue;
        ++starts;
        EXPECT_EQ(e["params"].value("brush", ""), "Br\xEF\xBF\xBDsh");
    }
    // Also keeps the loop from passing when it met no level start at all.
    EXPECT_EQ(starts, 1) << r.output;
}
