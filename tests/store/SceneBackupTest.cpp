// The last good copy of the save follows the game from scene to scene, not only from launch to quit.
#include "DiskFaults.h"
#include "platform/core/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

using engine::KeyValueStore;
using engine::SceneManager;

namespace {
// Reads the copy as a separate reader would: the live store must not be what answers.
int CoinsInCopy(const std::filesystem::path& copy) {
    sqlite3* db = nullptr;
    int coins = -1;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'CurrentCoin'", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            coins = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return coins;
}
}  // namespace

TEST(StoreBackup, EverySceneChangeRefreshesTheLastGoodCopy) {
    diskfaults::TempDir dir;
    ASSERT_TRUE(KeyValueStore::Open(dir.path));
    SceneManager::Register("First", [] {});
    SceneManager::Register("Second", [] {});
    KeyValueStore::SetInt("CurrentCoin", 10);
    EXPECT_EQ(CoinsInCopy(KeyValueStore::BackupPath()), -1);  // the copy made on opening predates it
    for (int coins : {10, 25, 40}) {
        SCOPED_TRACE(coins);
        KeyValueStore::SetInt("CurrentCoin", coins);
        SceneManager::LoadScene(coins == 25 ? "Second" : "First");
        SceneManager::EndOfFrame();
        EXPECT_EQ(CoinsInCopy(KeyValueStore::BackupPath()), coins);
    }
    KeyValueStore::Close();
    SceneManager::Reset();
}
