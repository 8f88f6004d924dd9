// The game binary with an event log that cannot be written: one warning, exit code 1.
#include "RunGame.h"
#include <gtest/gtest.h>

using diskfaults::TempDir;
using namespace rungame;
namespace fs = std::filesystem;

// Sends the event log to /dev/full, where writes fail for lack of space, and lets the game go on
// to the menu scene and quit by script.
TEST(FaultsEventLog, EventLogOnAFullDiskWarnsOnceAndEndsWithExitOne) {
    TempDir tmp;
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    fs::path script = WriteFile(tmp.path / "s.qvs", "until-scene TopScene 30\nwait 0.5\nquit\n");
    RunResult r = RunBinary("--events /dev/full --script " + Quote(script.string()) + " --data-dir " +
                            Quote((tmp.path / "data").string()));
    EXPECT_EQ(r.code, 1) << r.output;
    size_t first = r.output.find("event log: cannot write");
    ASSERT_NE(first, std::string::npos) << r.output;
    // Searching from one past the first hit finds only a second warning.
    EXPECT_EQ(r.output.find("event log: cannot write", first + 1), std::string::npos) << "warned more than once";
}
