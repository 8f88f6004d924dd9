// The store on a bad disk: folders it cannot use, a full disk, a read-only save, damaged pages.
#include "DiskFaults.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <sqlite3.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>

using engine::KeyValueStore;
using Mode = KeyValueStore::OpenResult::Mode;
using diskfaults::TempDir;
using diskfaults::Tmpfs;
namespace fs = std::filesystem;

namespace {

// Tallies what the store announces. Tests clear it just before the step they look at, so that
// earlier events do not count.
struct Events {
    std::vector<std::string> writes;  // keys of store_write
    int errors = 0;
    int notices = 0;
    void Clear() { *this = Events{}; }
};
Events g_seen;
void Record(std::string_view event, const nlohmann::json& fields, void*) {
    if (event == "store_write") g_seen.writes.push_back(fields.value("key", ""));
    if (event == "error") ++g_seen.errors;
    if (event == "notice") ++g_seen.notices;
}
// Listens for the length of a scope. The destructor removes the listener on early returns too, so
// a later test does not feed these counters.
struct Listening {
    Listening() {
        g_seen.Clear();
        engine::EventLog::SetListener(Record, nullptr);
    }
    ~Listening() { engine::EventLog::SetListener(nullptr, nullptr); }
};

// The debug log of a block of code, for checking what the store says it did.
struct CapturedLog {
    // The folder is declared before the file because the file's path is built from it. The
    // destructor body runs before the members go, so the log is detached before its folder is
    // deleted.
    TempDir dir;
    fs::path file = dir.path / "log.txt";
    CapturedLog() { engine::SetLogFile(file.string()); }
    ~CapturedLog() { engine::SetLogFile(""); }
    std::string Text() const {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

TEST(StoreFolder, FolderThatCannotBeUsedIsRefusedWithItsName) {
    TempDir tmp;
    std::ofstream(tmp.path / "a-file") << "x";
    // The link points to itself, so resolving it fails with an error instead of simply finding
    // nothing.
    fs::create_symlink(tmp.path / "loop", tmp.path / "loop");
    struct Case { const char* what; fs::path dir; };
    std::vector<Case> cases = {
        {"symbolic-link loop", tmp.path / "loop"},
        {"below a symbolic-link loop", tmp.path / "loop" / "data"},
        {"component of 300 characters", tmp.path / std::string(300, 'a')},
        {"a file", tmp.path / "a-file"},
        {"below a file", tmp.path / "a-file" / "data"},
    };
    // The inner folder must exist before its parent is locked, since nothing could be created in
    // there afterwards. TempDir adds the owner's rights back before it deletes.
    if (geteuid() != 0) {  // permissions do not bind root
        fs::create_directories(tmp.path / "locked" / "inner");
        fs::permissions(tmp.path / "locked", fs::perms::none);
        cases.push_back({"parent without permission", tmp.path / "locked" / "inner"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyValueStore::OpenResult r;
        ASSERT_NO_THROW(r = KeyValueStore::Open(c.dir));
        EXPECT_EQ(r.mode, Mode::Refused);
        EXPECT_NE(r.message.find(c.dir.string()), std::string::npos) << r.message;
        // Whoever carries on anyway still reads back what they write, told that it is not kept.
        EXPECT_TRUE(KeyValueStore::IsInMemory());
        EXPECT_FALSE(KeyValueStore::SetInt("k", 4));
        EXPECT_EQ(KeyValueStore::GetInt("k"), 4);
    }
    KeyValueStore::Close();
}

// What a full disk must not do: report a write as done that a restart does not find. `full` takes
// the free space (again), `room` gives it back.
std::string FullDiskScenario(const fs::path& dir, const std::function<void()>& full, const std::function<void()>& room) {
    // Collects every broken expectation, one per line, so one run shows them all; an empty text
    // means success. The early returns are for states in which the remaining steps would prove
    // nothing.
    std::ostringstream bad;
    Listening listening;
    if (!KeyValueStore::Open(dir)) return "the store did not open on disk";
    if (!KeyValueStore::SetInt("CurrentCoin", 10)) return "a write failed before the disk was full";
    full();
    int failed = 0, lastSaved = 10;
    // The first writes may still fit into space already allocated, so no particular one is
    // expected to fail. Each is judged by its own answer, and lastSaved follows the ones reported
    // as done.
    for (int coins = 11; coins <= 300; ++coins) {
        g_seen.Clear();
        bool ok = KeyValueStore::SetInt("CurrentCoin", coins);
        bool reported = Contains(g_seen.writes, "CurrentCoin");
        // The return value and the event must agree: a store_write for a refused write would claim
        // a save that did not happen.
        if (ok != reported) bad << "write " << coins << ": returned " << ok << " but store_write " << reported << "\n";
        if (!ok && g_seen.errors == 0) bad << "write " << coins << " failed without an error event\n";
        if (ok) lastSaved = coins;
        failed += ok ? 0 : 1;
    }
    if (failed == 0) return "no write failed on a full disk";
    // The last value tried must be readable in this run whether or not it reached the disk.
    if (KeyValueStore::GetInt("CurrentCoin") != 300) bad << "a refused write does not read back this run\n";
    KeyValueStore::Close();
    KeyValueStore::Open(dir);
    // Only what was reported as saved may come back. If 11 and 12 succeeded and all later writes
    // failed, the restart must show 12, not 300.
    if (int v = KeyValueStore::GetInt("CurrentCoin"); v != lastSaved)
        bad << "after a restart CurrentCoin is " << v << ", the last write reported saved was " << lastSaved << "\n";
    // Closing and reopening may have freed space, so it is taken again.
    full();
    int noticesBefore = g_seen.notices;
    // This write may still find room. The checks on the notice and on the carried keys therefore
    // apply only if it was refused.
    bool refused = !KeyValueStore::SetInt("CurrentCoin", 400);
    if (refused && g_seen.notices != noticesBefore + 1) bad << "the player was not told once after the restart\n";
    KeyValueStore::SetString("Name", "pending");
    room();
    g_seen.Clear();
    if (!KeyValueStore::SetInt("Other", 1)) bad << "a write failed with room on the disk\n";
    // One successful write of an unrelated key must also bring out the two earlier ones, each with
    // its own store_write event.
    if (refused && !(Contains(g_seen.writes, "CurrentCoin") && Contains(g_seen.writes, "Name")))
        bad << "the refused writes were not carried by the next one that succeeded\n";
    KeyValueStore::Close();
    KeyValueStore::Open(dir);
    if (KeyValueStore::GetInt("CurrentCoin") != 400 || KeyValueStore::GetString("Name") != "pending")
        bad << "the carried writes are not on disk after a restart\n";
    KeyValueStore::Close();
    return bad.str();
}

// Runs a scenario in a child process, so a file-size limit or a crash stays there.
std::string InChild(const std::function<std::string()>& scenario) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        engine::SetLogQuiet(true);
        std::string out = scenario();
        if (out.empty()) out = "ok";
        ssize_t n = write(fds[1], out.data(), out.size());
        // _exit skips the exit handlers and static destructors that the child copied from the test
        // program.
        _exit(n == static_cast<ssize_t>(out.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    // The pipe is emptied before waitpid: a child with more output than the pipe holds would block
    // in write while the parent waited for it to end.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "the scenario crashed (signal " + std::to_string(WTERMSIG(status)) + ")\n" + out;
    return out == "ok" ? "" : out;
}

TEST(StoreFullDisk, RefusedWritesAreErrorsToldOnceAndCarriedByTheNextWrite) {
    Tmpfs disk(512 * 1024);
    std::string result;
    if (disk.mounted) {
        // The save has its own folder beside the filler, so room can be made by removing the
        // filler alone.
        fs::path data = disk.dir.path / "data";
        result = InChild([&] {
            return FullDiskScenario(data, [&] { disk.Fill(); }, [&] { fs::remove(disk.dir.path / "filler"); });
        });
    } else {
        // Without a tmpfs, a file-size limit makes every file that grows past it fail the same way. It
        // must leave room for SQLite's 32 KB WAL index, which a full disk would have allocated already.
        TempDir dir;
        result = InChild([&] {
            // Growing a file past the limit raises SIGXFSZ, which ends the process by default.
            // Once ignored, the write fails with an error the store can handle.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit original{};
            getrlimit(RLIMIT_FSIZE, &original);
            auto limit = [&](rlim_t bytes) {
                rlimit l = original;
                // Only the soft limit is changed, capped by the hard one. A process may raise its
                // soft limit again without special rights, which is how room is given back.
                l.rlim_cur = std::min(bytes, original.rlim_max);
                setrlimit(RLIMIT_FSIZE, &l);
            };
            return FullDiskScenario(dir.path / "data", [&] { limit(64 * 1024); }, [&] { limit(original.rlim_cur); });
        });
    }
    EXPECT_EQ(result, "") << (disk.mounted ? "on a full tmpfs" : "under a file-size limit (" + disk.why + ")");
}

TEST(StoreReadOnly, ExistingSaveIsReadAndWritesFailAsErrors) {
    Tmpfs disk(1024 * 1024);
    if (!disk.mounted) GTEST_SKIP() << "needs a tmpfs to turn read-only (" << disk.why << ")";
    fs::path data = disk.dir.path / "data";
    fs::path empty = disk.dir.path / "empty";
    // Both folders must be ready before the remount, because nothing can be created afterwards.
    fs::create_directory(empty);
    ASSERT_TRUE(KeyValueStore::Open(data));
    KeyValueStore::SetInt("CurrentCoin", 4321);
    KeyValueStore::SetString("CurrentBrushName", "Round");
    // The store must be closed here: a remount to read-only is refused while a file is open for
    // writing.
    KeyValueStore::Close();
    if (!disk.SetReadOnly(true)) GTEST_SKIP() << "cannot remount the tmpfs read-only: " << std::strerror(errno);

    {
        Listening listening;
        auto r = KeyValueStore::Open(data);
        EXPECT_EQ(r.mode, Mode::ReadOnly) << r.message;
        EXPECT_EQ(KeyValueStore::GetInt("CurrentCoin"), 4321);
        EXPECT_EQ(KeyValueStore::GetString("CurrentBrushName"), "Round");
        g_seen.Clear();
        EXPECT_FALSE(KeyValueStore::SetInt("CurrentCoin", 5000));
        EXPECT_FALSE(KeyValueStore::SetInt("CurrentCoin", 5001));
        EXPECT_TRUE(g_seen.writes.empty());
        // Each refused write is an error of its own, but the player is told only once.
        EXPECT_EQ(g_seen.errors, 2);
        EXPECT_EQ(g_seen.notices, 1);
        EXPECT_EQ(KeyValueStore::GetInt("CurrentCoin"), 5001);  // the run goes on with it
        KeyValueStore::Close();

        // A read-only folder without a save has nothing to read: the run keeps progress in memory.
        EXPECT_EQ(KeyValueStore::Open(empty).mode, Mode::Memory);
        KeyValueStore::Close();
    }
    ASSERT_TRUE(disk.SetReadOnly(false));
    ASSERT_TRUE(KeyValueStore::Open(data));
    // The value from before the remount shows that 5000 and 5001 lived in memory only and were not
    // written later.
    EXPECT_EQ(KeyValueStore::GetInt("CurrentCoin"), 4321);
    KeyValueStore::Close();
}

namespace {

constexpr int kKeys = 200;
// The dash after the number keeps the texts distinct, so a search for value-1- does not hit
// value-10-. At nearly 60 characters each, 200 values take up more than two pages of 4096 bytes.
std::string ValueOf(int i) { return "value-" + std::to_string(i) + "-" + std::string(50, 'v'); }

// A save with a last good copy of 700 coins and, since that copy, 900 coins and one more key.
fs::path MakeSaveWithLaterWrites(const fs::path& dir) {
    KeyValueStore::Open(dir);
    for (int i = 0; i < kKeys; ++i) KeyValueStore::SetString("key" + std::to_string(i), ValueOf(i));
    KeyValueStore::SetInt("CurrentCoin", 700);
    KeyValueStore::Close();  // closing refreshes the copy
    fs::path file = dir / "quorvane.db";
    // The later changes go in through SQLite directly. Made through the store, they would enter
    // the copy when it closes, and copy and save would no longer differ.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "UPDATE prefs SET value = 900 WHERE key = 'CurrentCoin';"
                     "INSERT INTO prefs VALUES('late', 0, 1)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return file;
}

// Gives the page number counted from 1, as DamagePage expects: a text at byte 9000 is on page 9000
// / 4096 + 1 = 3. The text must be present in the file.
size_t PageHolding(const fs::path& file, const std::string& text) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.find(text) / 4096 + 1;
}

int CorruptFilesIn(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // The -wal and -shm companions carry the same prefix, so they are left out to count each
        // damaged save once.
        if (name.rfind("quorvane.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            ++n;
    }
    return n;
}

}  // namespace

TEST(StoreSalvage, DamagedSaveIsRebuiltFromTheLastGoodCopy) {
    struct Case { const char* what; std::function<void(const fs::path&)> damage; };
    const Case cases[] = {
        {"header page", [](const fs::path& f) { diskfaults::DamagePage(f, 1, 1); }},
        {"table root page", [](const fs::path& f) { diskfaults::DamagePage(f, 2, 2); }},
        {"page of rows", [](const fs::path& f) { diskfaults::DamagePage(f, PageHolding(f, ValueOf(kKeys / 2)), 3); }},
        {"empty file", [](const fs::path& f) { fs::resize_file(f, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::path file = MakeSaveWithLaterWrites(dir.path);
        c.damage(file);
        CapturedLog log;
        Listening listening;
        ASSERT_TRUE(KeyValueStore::Open(dir.path));
        EXPECT_GE(g_seen.errors, 1);
        // 700 is the amount in the copy; 900 would mean that the damaged file had been read.
        EXPECT_EQ(KeyValueStore::GetInt("CurrentCoin"), 700);
        EXPECT_FALSE(KeyValueStore::HasKey("late"));  // written after the copy: the loss we accept
        for (int i = 0; i < kKeys; ++i) ASSERT_EQ(KeyValueStore::GetString("key" + std::to_string(i)), ValueOf(i));
        // The log must name 201 keys: the 200 texts and CurrentCoin.
        EXPECT_NE(log.Text().find("restored " + std::to_string(kKeys + 1) + " keys from the last good copy"),
                  std::string::npos)
            << log.Text();
        EXPECT_EQ(CorruptFilesIn(dir.path), 1);  // the damaged file is kept for a look
        // The rebuilt save must also take new writes and keep them over another restart.
        KeyValueStore::SetInt("CurrentCoin", 701);
        KeyValueStore::Close();
        ASSERT_TRUE(KeyValueStore::Open(dir.path));
        EXPECT_EQ(KeyValueStore::GetInt("CurrentCoin"), 701);
        KeyValueStore::Close();
    }
}

TEST(StoreSalvage, WithoutACopyTheRowsThatCanBeReadAreKept) {
    TempDir dir;
    fs::path file = MakeSaveWithLaterWrites(dir.path);
    fs::remove(file.string() + ".last-good");
    // The page is looked up while the file is still whole, since the damage wipes out the text
    // being searched for.
    const size_t damaged = PageHolding(file, ValueOf(kKeys / 2));
    diskfaults::DamagePage(file, damaged, 4);
    CapturedLog log;
    ASSERT_TRUE(KeyValueStore::Open(dir.path));
    int kept = 0;
    for (int i = 0; i < kKeys; ++i) {
        // No stored value is empty, so an empty answer can only mean a lost row.
        std::string v = KeyValueStore::GetString("key" + std::to_string(i), "");
        if (v.empty()) continue;
        ++kept;
        ASSERT_EQ(v, ValueOf(i));  // a row that comes back comes back whole
    }
    EXPECT_FALSE(KeyValueStore::HasKey("key" + std::to_string(kKeys / 2)));
    EXPECT_GT(kept, kKeys / 2);  // one page of rows lost, not the save
    // Without a copy the value comes from the damaged file itself, so the later 900 is expected
    // here and not 700.
    EXPECT_EQ(KeyValueStore::GetInt("CurrentCoin"), 900);
    EXPECT_NE(log.Text().find("keys that could still be read"), std::string::npos) << log.Text();
    KeyValueStore::Close();
}
