// Key-value store: kinds, deletes, events, and start-up on broken or unwritable data folders.
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

// The store is one per process, so the folder closes it before deleting the files under it. A test
// that returns early through a failed ASSERT gets the same clean-up.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/qv_store_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        KeyValueStore::Close();
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
};

// Holds the keys of store_write events in the order they arrive, with the word "error" standing
// for an error event. Tests share it, so each one that reads it clears it first.
std::vector<std::string> g_events;
void Record(std::string_view event, const nlohmann::json& fields, void*) {
    if (event == "store_write") g_events.push_back(fields.value("key", ""));
    if (event == "error") g_events.push_back("error");
}

}  // namespace

TEST(KeyValueStore, ValuesKeepTheirKindAcrossReopen) {
    TempDir dir;
    ASSERT_TRUE(KeyValueStore::Open(dir.path));
    // The quote and bracket would end the statement if the key were pasted into SQL text. Reading
    // the value back under this exact key shows that it is handled as data.
    const std::string hostile = "k'); DROP TABLE prefs; --";
    KeyValueStore::SetInt("int", -123456);
    KeyValueStore::SetFloat("float", 0.1f);
    KeyValueStore::SetString("text", "ünïcode, \"quotes\"\nand lines");
    KeyValueStore::SetString(hostile, "survives");
    KeyValueStore::SetString("empty", "");
    KeyValueStore::SetInt("int", 7);  // overwrite
    KeyValueStore::Close();

    ASSERT_TRUE(KeyValueStore::Open(dir.path));
    EXPECT_EQ(KeyValueStore::GetInt("int", 0), 7);
    // Exact equality is fair although 0.1 has no exact binary form: widening a float to a double
    // and narrowing it again gives the same float.
    EXPECT_EQ(KeyValueStore::GetFloat("float", 0), 0.1f);
    EXPECT_EQ(KeyValueStore::GetString("text"), "ünïcode, \"quotes\"\nand lines");
    EXPECT_EQ(KeyValueStore::GetString(hostile), "survives");
    EXPECT_TRUE(KeyValueStore::HasKey("empty"));
    // The non-empty default separates a stored empty string from a missing key, which would answer
    // "default".
    EXPECT_EQ(KeyValueStore::GetString("empty", "default"), "");
    auto entries = KeyValueStore::Entries();
    // Six writes went in, but "int" was written twice, so five keys remain.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].key, "empty");  // sorted by key
}

TEST(KeyValueStore, ReadingAnotherKindYieldsTheDefault) {
    KeyValueStore::OpenInMemory();
    KeyValueStore::SetInt("i", 5);
    KeyValueStore::SetFloat("f", 2.5f);
    KeyValueStore::SetString("s", "12");
    // One row per key, with what each of the three getters must answer. The defaults -1, -1.0f and
    // "def" match no stored value, so a default cannot be mistaken for a hit. The text "12" must
    // not be parsed into the number 12.
    struct Case { const char* key; int asInt; float asFloat; const char* asText; };
    const Case cases[] = {
        {"i", 5, -1.0f, "def"},
        {"f", -1, 2.5f, "def"},
        {"s", -1, -1.0f, "12"},
        {"missing", -1, -1.0f, "def"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(KeyValueStore::GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(KeyValueStore::GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(KeyValueStore::GetString(c.key, "def"), c.asText);
    }
    KeyValueStore::SetString("i", "now text");  // a write replaces the kind too
    EXPECT_EQ(KeyValueStore::GetInt("i", -1), -1);
    EXPECT_EQ(KeyValueStore::GetString("i"), "now text");
}

TEST(KeyValueStore, DeletesAndWriteEvents) {
    KeyValueStore::OpenInMemory();
    g_events.clear();
    engine::EventLog::SetListener(Record, nullptr);
    KeyValueStore::SetInt("a", 1);
    KeyValueStore::SetString("b", "x");
    KeyValueStore::DeleteKey("a");
    EXPECT_FALSE(KeyValueStore::HasKey("a"));
    EXPECT_TRUE(KeyValueStore::HasKey("b"));
    KeyValueStore::DeleteAll();
    EXPECT_TRUE(KeyValueStore::Entries().empty());
    engine::EventLog::SetListener(nullptr, nullptr);
    // Deletes are reported as store_write too: the second "a" comes from DeleteKey, and DeleteAll
    // reports the single key "*" instead of one event per key.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a", "b", "a", "*"}));
}

TEST(KeyValueStore, UnreadableDatabaseIsKeptAsideAndReplaced) {
    // 16 bytes is shorter than SQLite's 100-byte file header, while 5000 is longer than it. The
    // size also seeds the generator, so each run writes the same garbage.
    for (size_t garbageSize : {size_t(16), size_t(5000)}) {
        TempDir dir;
        {
            std::ofstream out(dir.path / "quorvane.db", std::ios::binary);
            std::mt19937 rng(static_cast<unsigned>(garbageSize));
            for (size_t i = 0; i < garbageSize; ++i) out.put(static_cast<char>(rng()));
        }
        g_events.clear();
        engine::EventLog::SetListener(Record, nullptr);
        EXPECT_TRUE(KeyValueStore::Open(dir.path));
        // The listener is on only while the store opens, so an error found below comes from the
        // opening and not from the later write.
        engine::EventLog::SetListener(nullptr, nullptr);
        EXPECT_FALSE(KeyValueStore::IsInMemory());
        EXPECT_NE(std::find(g_events.begin(), g_events.end(), "error"), g_events.end());
        KeyValueStore::SetInt("fresh", 1);
        EXPECT_EQ(KeyValueStore::GetInt("fresh"), 1);

        int kept = 0;
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().rfind("quorvane.db.corrupt-", 0) == 0 &&
                e.path().filename().string().find("-wal") == std::string::npos &&
                e.path().filename().string().find("-shm") == std::string::npos) {
                ++kept;
                // An unchanged size shows that the whole file was put aside, not a shortened or
                // rewritten one.
                EXPECT_EQ(fs::file_size(e.path()), garbageSize);
            }
        EXPECT_EQ(kept, 1);
    }
}

TEST(KeyValueStore, TruncatedDatabaseDoesNotStopStartUp) {
    TempDir dir;
    ASSERT_TRUE(KeyValueStore::Open(dir.path));
    // 200 values of 200 characters make about 40,000 bytes, so cutting the file to 1500 keeps the
    // header but loses nearly all the rows.
    for (int i = 0; i < 200; ++i) KeyValueStore::SetString("key" + std::to_string(i), std::string(200, 'x'));
    KeyValueStore::Close();
    fs::resize_file(dir.path / "quorvane.db", 1500);
    KeyValueStore::Open(dir.path);  // whatever it decides, it must come up usable
    KeyValueStore::SetInt("after", 3);
    EXPECT_EQ(KeyValueStore::GetInt("after"), 3);
}

// Runs write(i) for i = 0, 1, ... in a child killed after a random number of them, then reopens the
// store and hands check() the set of i the child reported done.
void KillWriterAtRandom(int round, std::mt19937& rng, const std::function<void(int)>& write,
                        const std::function<void(const std::set<int>&)>& check) {
    TempDir dir;
    // An SQLite connection must not be carried across a fork, so the parent closes its store first
    // and the child opens its own.
    KeyValueStore::Close();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        engine::SetLogQuiet(true);
        KeyValueStore::Open(dir.path);
        for (int i = 0;; ++i) {
            // The number goes into the pipe only after write(i) has returned, so a reported i
            // stands for a finished write. The write under way at the kill may have reached the
            // disk unreported, which is why some checks accept more than was reported.
            write(i);
            std::string line = std::to_string(i) + "\n";
            if (::write(fds[1], line.data(), line.size()) < 0) _exit(1);
        }
    }
    // While the parent kept its own write end open, read would not return 0 after the child's
    // death and the draining loop below would hang.
    close(fds[1]);
    const int killAfter = std::uniform_int_distribution<int>(5, 60)(rng);
    std::set<int> completed;
    std::string pending;
    char buf[256];
    // Moves complete lines from pending to completed and leaves a cut-off one for later. After
    // reading "3\n4" it records 3 and keeps "4" until its newline arrives.
    auto take = [&] {
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            completed.insert(std::stoi(pending.substr(0, nl)));
            pending.erase(0, nl + 1);
        }
    };
    while (static_cast<int>(completed.size()) < killAfter) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        pending.append(buf, static_cast<size_t>(n));
        take();
    }
    // SIGKILL cannot be caught, so the child gets no chance to close the store or flush anything.
    kill(pid, SIGKILL);
    // Whatever the child finished between our last read and the kill is also reported in the pipe.
    int status = 0;
    waitpid(pid, &status, 0);
    while (true) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        pending.append(buf, static_cast<size_t>(n));
    }
    take();
    close(fds[0]);
    ASSERT_TRUE(KeyValueStore::Open(dir.path));
    ASSERT_FALSE(completed.empty()) << "round " << round;
    check(completed);
}

// A writer killed at a random moment must not lose any write it reported as done.
TEST(KeyValueStore, KilledWriterKeepsEveryCompletedWrite) {
    // The fixed seed repeats the kill counts from run to run; the exact moment of the kill still
    // depends on scheduling.
    std::mt19937 rng(1234);
    for (int round = 0; round < 4; ++round)
        KillWriterAtRandom(round, rng,
            [](int i) {
                KeyValueStore::SetInt("k" + std::to_string(i), i);
                KeyValueStore::SetString("t" + std::to_string(i), std::string(static_cast<size_t>(i % 97), 'v'));
            },
            [round](const std::set<int>& completed) {
                for (int i : completed) {
                    ASSERT_EQ(KeyValueStore::GetInt("k" + std::to_string(i), -1), i) << "round " << round;
                    // Lengths run from 0 to 96, and i = 0 or 97 gives an empty value. The default
                    // "?" keeps a lost key from passing as that empty value.
                    ASSERT_EQ(KeyValueStore::GetString("t" + std::to_string(i), "?"), std::string(static_cast<size_t>(i % 97), 'v'));
                }
            });
}

// Writes that do not wait for the disk are still committed at once: a killed game keeps every one it made,
// next to ordinary writes, and an ordinary write after them still works as before.
TEST(KeyValueStore, KilledWriterKeepsUnhurriedWritesToo) {
    std::mt19937 rng(99);
    for (int round = 0; round < 3; ++round)
        KillWriterAtRandom(round, rng,
            [](int i) {
                {
                    // The inner braces end this object before the SetInt below, which therefore
                    // runs as an ordinary write.
                    KeyValueStore::Unhurried gauge;
                    KeyValueStore::SetFloat("fill", static_cast<float>(i));
                }
                if (i % 3 == 0) KeyValueStore::SetInt("k" + std::to_string(i), i);
            },
            [round](const std::set<int>& completed) {
                // The same key is overwritten on each pass, so it may be ahead of the last report:
                // with 41 reported and 42 written just before the kill, 42 is right and 40 would
                // be a loss.
                EXPECT_GE(KeyValueStore::GetFloat("fill", -1.0f), static_cast<float>(*completed.rbegin())) << "round " << round;
                for (int i : completed) {
                    if (i % 3 == 0) {
                        EXPECT_EQ(KeyValueStore::GetInt("k" + std::to_string(i), -1), i) << "round " << round;
                    }
                }
                EXPECT_TRUE(KeyValueStore::SetInt("after", 1));
            });
}

// A purchase killed half-way keeps both halves or neither: the coins always match what was bought.
TEST(KeyValueStore, KilledPurchaseNeverPaysWithoutGranting) {
    std::mt19937 rng(99);
    constexpr int kStart = 1000000, kPrice = 1300;
    for (int round = 0; round < 4; ++round)
        KillWriterAtRandom(round, rng,
            [](int i) {
                // The transaction ends when this object goes out of scope, at the end of the
                // lambda and so before i is reported.
                KeyValueStore::Transaction purchase;
                KeyValueStore::SetInt("CurrentCoin", kStart - (i + 1) * kPrice);
                KeyValueStore::Save();  // a setter's own flush must not end the purchase early
                KeyValueStore::SetString("owned" + std::to_string(i), "skin");
            },
            [round](const std::set<int>& completed) {
                int owned = 0;
                while (KeyValueStore::HasKey("owned" + std::to_string(owned))) ++owned;
                // Purchases are made in order from 0, so the first missing key gives their number.
                // Having reported 7 means at least 8 are owned.
                EXPECT_GE(owned, *completed.rbegin() + 1) << "round " << round;
                // The balance is checked against the purchases found, not those reported: 3 owned
                // must leave 1000000 - 3 * 1300 = 996100. With none owned the key is missing and
                // the default is the starting sum.
                EXPECT_EQ(KeyValueStore::GetInt("CurrentCoin", kStart), kStart - owned * kPrice) << "round " << round;
            });
}
