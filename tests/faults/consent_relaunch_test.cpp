// The consent screen across launches of the real binary: left unanswered it asks again; once agreed, never.
#include "RunGame.h"
#include <gtest/gtest.h>

using diskfaults::TempDir;
using namespace rungame;
namespace fs = std::filesystem;

namespace {

// Launches the binary three times on one data folder and counts in each event log how often the
// consent screen was shown. Only that folder links the launches, so the third can know of the
// second's answer only from there. Scripts and logs are named by the launch's tag, which keeps the
// counts apart.
int ConsentShown(const std::vector<nlohmann::json>& events) {
    int n = 0;
    for (const auto& e : events) n += e.value("event", "") == "consent" && e.value("action", "") == "shown";
    return n;
}

}  // namespace

TEST(FaultsConsent, AnUnansweredScreenAsksAgainNextLaunchAndAnAgreedOneNever) {
    TempDir tmp;
    const fs::path data = tmp.path / "data";
    auto launch = [&](const std::string& tag, const std::string& body) {
        fs::path script = WriteFile(tmp.path / (tag + ".qvs"), body + "quit\n");
        fs::path events = tmp.path / (tag + ".jsonl");
        RunResult r = RunBinary("--remote-config none --consent-region yes --data-dir " + Quote(data.string()) +
                                " --events " + Quote(events.string()) + " --script " + Quote(script.string()));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has one to
        // return.
        EXPECT_EQ(r.code, 0) << tag << ": " << r.output;
        return ReadEvents(events);
    };
    // Closed (the process ends) while the screen waits: the menu never opened.
    auto first = launch("killed", "until-ui buttonAgree 5\n");
    EXPECT_EQ(ConsentShown(first), 1);
    EXPECT_EQ(Count(first, "loading_done"), 0);
    const fs::path dump = tmp.path / "agreed.json";
    auto second = launch("agree", "until-ui buttonAgree 5\ntap buttonAgree\nuntil-scene TopScene 5\ndump " + dump.string() + "\n");
    EXPECT_EQ(ConsentShown(second), 1);
    auto store = nlohmann::json::parse(ReadFile(dump))["store"];
    // The default of -1 makes a missing key fail instead of passing for a stored answer.
    EXPECT_EQ(store.value("GDPR/gdpr_check_state", -1), 3);
    EXPECT_EQ(store.value("GDPR/AnalyticsSupport", -1), 1);
    auto third = launch("again", "until-scene TopScene 5\n");
    EXPECT_EQ(ConsentShown(third), 0);
    // Without this, a launch that stopped before the consent step would also pass with zero
    // screens shown.
    EXPECT_EQ(Count(third, "loading_done"), 1);
}
