// A save from outside the game (another version, a crash, a hand edit): read by the setters' rules.
#include "../store/DiskFaults.h"
#include "StateTestSupport.h"
#include "platform/core/Log.h"
#include <climits>
#include <fstream>
#include <sqlite3.h>

using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

// A save written behind the game's back, as another version or a hand edit would leave it.
struct RawSave {
    diskfaults::TempDir dir;
    // Row only inserts, so the store is opened and closed once here to leave a database on disk
    // that already has the prefs table. It is closed again so that Row works on the file with no
    // store open.
    RawSave() {
        KeyValueStore::Open(dir.path);
        KeyValueStore::Close();
    }
    // The second argument goes into the statement as written and must supply both remaining
    // columns: "0, -500" ends as VALUES('CurrentCoin', 0, -500). A text value brings its own
    // quotes, as in "9, 'Thick'".
    void Row(const std::string& key, const std::string& kindAndValue) {
        sqlite3* db = nullptr;
        sqlite3_open((dir.path / "quorvane.db").c_str(), &db);
        std::string sql = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('" + key + "', " + kindAndValue + ")";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
};

// Collects the fields of each coins_changed event for as long as the object lives. The listener
// gets its raw address, so it must stay where it was built until the destructor unregisters it.
struct SeenEvents {
    std::vector<nlohmann::json> coins;
    static void Record(std::string_view event, const nlohmann::json& fields, void* self) {
        if (event == "coins_changed") static_cast<SeenEvents*>(self)->coins.push_back(fields);
    }
    SeenEvents() { engine::EventLog::SetListener(Record, this); }
    ~SeenEvents() { engine::EventLog::SetListener(nullptr, nullptr); }
};

}  // namespace

// Each case has its own folder, and the row is on disk before Open and Reinitialize read it.
// 4294967296 is 2^32, which cut to 32 bits would read as 0, so expecting INT_MAX shows that the
// value is clamped and not truncated.
TEST_F(StateTest, StoredValuesGoThroughTheirSettersRulesOnLoad) {
    struct Case {
        const char* key;
        const char* row;  // kind, value
        int (*read)();
        int expected;
    };
    const Case cases[] = {
        {"CurrentCoin", "0, -500", [] { return Data::CurrentCoin(); }, 0},
        {"CurrentCoin", "0, 99999999999", [] { return Data::CurrentCoin(); }, INT_MAX},
        {"CurrentCoin", "0, -99999999999", [] { return Data::CurrentCoin(); }, 0},
        {"UpgradeInkLevel", "0, 1000000", [] { return Data::UpgradeInkLevel(); }, Quorvane::Config::maxUpgradeLevel},
        {"UpgradeSpeedLevel", "0, -3", [] { return Data::UpgradeSpeedLevel(); }, 0},
        {"UpgradePowerLevel", "0, 30", [] { return Data::UpgradePowerLevel(); }, 30},
        {"CurrentSubLevel", "0, 9", [] { return Data::CurrentSubLevel(); }, 3},
        {"CurrentLevel", "0, -4", [] { return Data::CurrentLevel(); }, 0},
        // a kind this version does not know is read from the value's own type
        {"CurrentCoin", "7, 450", [] { return Data::CurrentCoin(); }, 450},
        {"NumRewards", "-1, 2", [] { return Data::NumRewards(); }, 2},
        {"EndlessModeHighScore", "0, 4294967296", [] { return Data::EndlessModeHighScore(); }, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.row);
        RawSave save;
        save.Row(c.key, c.row);
        ASSERT_TRUE(KeyValueStore::Open(save.dir.path));
        Data::Reinitialize();
        EXPECT_EQ(c.read(), c.expected);
        KeyValueStore::Close();
    }
}

TEST_F(StateTest, RowsOfAnUnknownKindDoNotTakeTheRestOfTheSaveWithThem) {
    RawSave save;
    save.Row("CurrentCoin", "0, 4321");
    save.Row("CurrentBrushName", "9, 'Thick'");
    save.Row("SpecialAttack/curfillAmount", "5, 0.25");
    diskfaults::TempDir logDir;
    // Set before the store opens, so that whatever is logged from Open onwards lands in this file.
    engine::SetLogFile((logDir.path / "log.txt").string());
    ASSERT_TRUE(KeyValueStore::Open(save.dir.path));
    Data::Reinitialize();
    EXPECT_EQ(Data::CurrentCoin(), 4321);
    EXPECT_EQ(Data::CurrentBrushName(), "Thick");
    EXPECT_FLOAT_EQ(KeyValueStore::GetFloat("SpecialAttack/curfillAmount"), 0.25f);
    KeyValueStore::Close();
    engine::SetLogFile("");
    std::ifstream in(logDir.path / "log.txt");
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("'CurrentBrushName' has kind 9"), std::string::npos) << log;
}

// The same setter call runs against a store that refuses writes and one that accepts them. In the
// first it returns false and sends no event, although the new balance is already in use.
TEST_F(StateTest, CoinsChangedOnlyReportsABalanceThatWasSaved) {
    diskfaults::TempDir dir;
    fs::path file = dir.path / "a-file";
    std::ofstream(file) << "x";
    // A data folder below a file: the store keeps going in memory and refuses every write.
    ASSERT_TRUE(KeyValueStore::Open(file / "data").refused());
    Data::Reinitialize();
    {
        // The inner block matters: the destructor clears the listener, so this object has to be
        // gone before the second one registers.
        SeenEvents seen;
        EXPECT_FALSE(Data::CurrentCoin(300));
        EXPECT_EQ(Data::CurrentCoin(), 300);  // play goes on with it
        EXPECT_TRUE(seen.coins.empty());
    }
    KeyValueStore::OpenInMemory();
    // Drops the 300 still held in memory from the refused write. Without it the second set would
    // start from 300 and the delta could not be 300.
    Data::Reinitialize();
    SeenEvents seen;
    EXPECT_TRUE(Data::CurrentCoin(300));
    ASSERT_EQ(seen.coins.size(), 1u);
    EXPECT_EQ(seen.coins[0]["coins"], 300);
    EXPECT_EQ(seen.coins[0]["delta"], 300);
}
