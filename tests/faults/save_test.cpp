// The game binary on a damaged save, a read-only save and a full disk.
#include "RunGame.h"
#include "platform/store/KeyValueStore.h"
#include <sqlite3.h>
#include <gtest/gtest.h>

using diskfaults::TempDir;
using diskfaults::Tmpfs;
using namespace rungame;
namespace fs = std::filesystem;

// Puts a save on disk, spoils it or its disk, runs the binary on it and compares the coins with
// what was saved before. The damaged save is written by the test itself through the store. The
// other two are made by a first run of the binary on a small tmpfs, which can be filled or made
// read-only by itself, while scripts, logs and dumps go to a separate folder that stays writable.
TEST(FaultsSave, DamagedSaveStartsWithTheCoinsOfTheLastGoodCopy) {
    TempDir tmp;
    const fs::path data = tmp.path / "data", dump = tmp.path / "dump.json";
    using engine::KeyValueStore;
    ASSERT_TRUE(KeyValueStore::Open(data));
    KeyValueStore::SetInt("CurrentCoin", 4321);
    KeyValueStore::Close();  // refreshes the last good copy
    sqlite3* db = nullptr;
    sqlite3_open((data / "quorvane.db").c_str(), &db);
    // The 99 goes into the main file only, after the copy was made. A dump of 4321 therefore comes
    // from the copy and not from what is still readable in the damaged file.
    sqlite3_exec(db, "UPDATE prefs SET value = 99 WHERE key = 'CurrentCoin'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    diskfaults::DamagePage(data / "quorvane.db", 2, 7);

    fs::path script = WriteFile(tmp.path / "s.qvs", DumpScript(dump));
    RunResult r = RunBinary("--data-dir " + Quote(data.string()) + " --script " + Quote(script.string()));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(DumpedCoins(dump), 4321);
    EXPECT_NE(r.output.find("restored"), std::string::npos) << r.output;
}

TEST(FaultsSave, ReadOnlySaveIsShownAndRefusedWritesAreErrors) {
    Tmpfs disk(2 * 1024 * 1024);
    if (!disk.mounted) GTEST_SKIP() << "needs a tmpfs to turn read-only (" << disk.why << ")";
    TempDir out;
    const fs::path data = disk.dir.path / "data", dump = out.path / "dump.json", events = out.path / "events.jsonl";
    fs::path setup = WriteFile(out.path / "setup.qvs", "set CurrentCoin 4321\nquit\n");
    ASSERT_EQ(RunBinary("--data-dir " + Quote(data.string()) + " --script " + Quote(setup.string())).code, 0);
    if (!disk.SetReadOnly(true)) GTEST_SKIP() << "cannot remount the tmpfs read-only: " << std::strerror(errno);

    // DumpScript dumps before it runs the extra line, so the dump shows the coins as loaded and
    // the event log has to show the refused write.
    fs::path script = WriteFile(out.path / "s.qvs", DumpScript(dump, "set CurrentCoin 5000\n"));
    RunResult r = RunBinary("--data-dir " + Quote(data.string()) + " --events " + Quote(events.string()) +
                            " --script " + Quote(script.string()));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(DumpedCoins(dump), 4321);
    auto log = ReadEvents(events);
    EXPECT_EQ(Count(log, "store_write", "CurrentCoin"), 0);
    EXPECT_GE(Count(log, "error"), 1);
    EXPECT_EQ(Count(log, "notice"), 1);
}

TEST(FaultsSave, FullDiskNeverReportsAWriteThatARestartDoesNotFind) {
    Tmpfs disk(2 * 1024 * 1024);
    if (!disk.mounted) GTEST_SKIP() << "needs a tmpfs to fill (" << disk.why << "); the store's own test covers a size limit";
    TempDir out;
    const fs::path data = disk.dir.path / "data", events = out.path / "events.jsonl";
    fs::path setup = WriteFile(out.path / "setup.qvs", "set CurrentCoin 26\nquit\n");
    ASSERT_EQ(RunBinary("--data-dir " + Quote(data.string()) + " --script " + Quote(setup.string())).code, 0);
    // Fills the disk only after the set-up run, so a save with 26 coins is already there.
    disk.Fill();

    std::string sets;
    for (int coins = 100; coins < 130; ++coins) sets += "set CurrentCoin " + std::to_string(coins) + "\n";
    fs::path script = WriteFile(out.path / "s.qvs", DumpScript(out.path / "during.json", sets));
    RunResult r = RunBinary("--data-dir " + Quote(data.string()) + " --events " + Quote(events.string()) +
                            " --script " + Quote(script.string()));
    EXPECT_EQ(r.code, 0) << r.output;
    auto log = ReadEvents(events);
    EXPECT_EQ(Count(log, "store_write", "CurrentCoin"), 0) << "a write was reported on a disk without room" << r.output;
    // Coins 100 to 129 make 30 writes: each has to leave an error, while the notice comes once for
    // the whole run.
    EXPECT_GE(Count(log, "error"), 30);
    EXPECT_EQ(Count(log, "notice"), 1);

    // Gives the next run room again, so that it can start normally and show what really reached
    // the disk.
    fs::remove(disk.dir.path / "filler");
    fs::path after = out.path / "after.json";
    fs::path check = WriteFile(out.path / "check.qvs", DumpScript(after));
    ASSERT_EQ(RunBinary("--data-dir " + Quote(data.string()) + " --script " + Quote(check.string())).code, 0);
    EXPECT_EQ(DumpedCoins(after), 26);
}
