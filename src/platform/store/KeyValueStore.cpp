// SQLite behind the key-value store: one table of (key, kind, value), WAL journal, a commit per write.
#include "platform/core/Clock.h"
#include "platform/store/KeyValueStore.h"
#include "platform/core/Log.h"
#include <sqlite3.h>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kFileName = "quorvane.db";

struct Db {
    sqlite3* handle = nullptr;
    std::filesystem::path file;  // empty when in memory
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    sqlite3_stmt* all = nullptr;
};
Db g_db;

void Finalize(sqlite3_stmt*& s) {
    if (s) sqlite3_finalize(s);
    s = nullptr;
}

void CloseDb() {
    Finalize(g_db.get);
    Finalize(g_db.put);
    Finalize(g_db.del);
    Finalize(g_db.delAll);
    Finalize(g_db.all);
    if (g_db.handle) sqlite3_close_v2(g_db.handle);
    g_db = Db{};
}

// Runs a statement that may return rows; the first column of the first row goes to firstValue.
int Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && firstValue) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            *firstValue = t ? reinterpret_cast<const char*>(t) : "";
        }
        first = false;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
}

// Opens and checks one database; returns the SQLite result code of the first thing that failed.
int TryOpen(const std::string& uri, bool wal) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        if (db) sqlite3_close_v2(db);
        return rc;
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, 2000);
    std::string mode, check;
    if (wal) {
        rc = Exec(db, "PRAGMA journal_mode=WAL", &mode);
        // Each commit reaches the disk before the write returns: there is no later save point.
        if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=FULL");
    }
    if (rc == SQLITE_OK)
        rc = Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    if (rc == SQLITE_OK) {
        rc = Exec(db, "PRAGMA quick_check", &check);
        if (rc == SQLITE_OK && check != "ok") rc = SQLITE_CORRUPT;
    }
    if (rc == SQLITE_OK && wal && mode != "wal") rc = SQLITE_CANTOPEN;  // e.g. a read-only folder
    Db d;
    d.handle = db;
    if (rc == SQLITE_OK) {
        bool ok = Prepare(db, "SELECT kind, value FROM prefs WHERE key = ?1", &d.get) &&
                  Prepare(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &d.put) &&
                  Prepare(db, "DELETE FROM prefs WHERE key = ?1", &d.del) &&
                  Prepare(db, "DELETE FROM prefs", &d.delAll) &&
                  Prepare(db, "SELECT key, kind, value FROM prefs ORDER BY key", &d.all);
        if (!ok) rc = sqlite3_errcode(db) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(db);
    }
    g_db = d;
    if (rc != SQLITE_OK) CloseDb();
    return rc;
}

std::string Timestamp() { return LocalTimeText("%Y%m%d-%H%M%S"); }

// Keeps the unreadable file (and its journal files, which belong to it) for a later look.
void MoveAside(const std::filesystem::path& file) {
    std::string base = file.string() + ".corrupt-" + Timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(file, target, ec);
    if (ec) {
        LogError("store: could not move the unreadable database aside (" + ec.message() + "); removing it");
        std::filesystem::remove(file, ec);
    } else {
        Log("store: unreadable database kept as " + target);
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file.string() + suffix;
        if (!std::filesystem::exists(side, ec)) continue;
        std::filesystem::rename(side, target + suffix, ec);
        if (ec) std::filesystem::remove(side, ec);
    }
}

void EnsureOpen() {
    if (!g_db.handle) KeyValueStore::OpenInMemory();
}

void EmitWrite(const std::string& key) { EventLog::Emit("store_write", {{"key", key}}); }

// Looks a key up; returns its kind, or -1 when absent. The statement stays positioned on the row.
int Lookup(const std::string& key) {
    EnsureOpen();
    sqlite3_stmt* st = g_db.get;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) return sqlite3_column_int(st, 0);
    if (rc != SQLITE_DONE) Log("store: read of '" + key + "' failed: " + sqlite3_errmsg(g_db.handle));
    return -1;
}

void Put(const std::string& key, KeyValueStore::Kind kind, auto bindValue) {
    EnsureOpen();
    sqlite3_stmt* st = g_db.put;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, static_cast<int>(kind));
    bindValue(st);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) LogError("store: write of '" + key + "' failed: " + sqlite3_errmsg(g_db.handle));
    EmitWrite(key);
}

std::string ColumnText(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, col)) : std::string();
}

}  // namespace

bool KeyValueStore::Open(const std::filesystem::path& dir) {
    CloseDb();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::filesystem::path file = dir / kFileName;
    if (ec && !std::filesystem::is_directory(dir)) {
        LogError("store: cannot create data folder " + dir.string() + " (" + ec.message() + "); keeping progress in memory");
        OpenInMemory();
        return false;
    }
    // A URI keeps odd characters in the folder name from being read as options.
    auto uriOf = [](const std::filesystem::path& p) {
        std::string out = "file:";
        for (unsigned char c : std::filesystem::absolute(p).string()) {
            if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
            else {
                char buf[4];
                std::snprintf(buf, sizeof buf, "%%%02X", c);
                out += buf;
            }
        }
        return out;
    };
    int rc = TryOpen(uriOf(file), true);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
        LogError("store: database " + file.string() + " is unreadable (" + sqlite3_errstr(rc) + "); starting a fresh one");
        MoveAside(file);
        rc = TryOpen(uriOf(file), true);
    }
    if (rc != SQLITE_OK) {
        LogError("store: cannot open " + file.string() + " (" + sqlite3_errstr(rc) + "); keeping progress in memory");
        OpenInMemory();
        return false;
    }
    g_db.file = file;
    return true;
}

void KeyValueStore::OpenInMemory() {
    CloseDb();
    if (TryOpen(":memory:", false) != SQLITE_OK) LogError("store: cannot open a store in memory");
}

void KeyValueStore::Close() { CloseDb(); }

bool KeyValueStore::IsInMemory() { return g_db.file.empty(); }

std::filesystem::path KeyValueStore::FilePath() { return g_db.file; }

int KeyValueStore::GetInt(const std::string& key, int defaultValue) {
    int v = Lookup(key) == static_cast<int>(Kind::Int) ? sqlite3_column_int(g_db.get, 1) : defaultValue;
    sqlite3_reset(g_db.get);
    return v;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) {
    float v = Lookup(key) == static_cast<int>(Kind::Float) ? static_cast<float>(sqlite3_column_double(g_db.get, 1))
                                                           : defaultValue;
    sqlite3_reset(g_db.get);
    return v;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) {
    std::string v = Lookup(key) == static_cast<int>(Kind::Text) ? ColumnText(g_db.get, 1) : defaultValue;
    sqlite3_reset(g_db.get);
    return v;
}

bool KeyValueStore::HasKey(const std::string& key) {
    bool has = Lookup(key) >= 0;
    sqlite3_reset(g_db.get);
    return has;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    Put(key, Kind::Int, [value](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value); });
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
    Put(key, Kind::Float, [value](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, value); });
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Put(key, Kind::Text, [&value](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

void KeyValueStore::DeleteKey(const std::string& key) {
    EnsureOpen();
    sqlite3_stmt* st = g_db.del;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) LogError("store: delete of '" + key + "' failed: " + sqlite3_errmsg(g_db.handle));
    sqlite3_reset(st);
    EmitWrite(key);
}

void KeyValueStore::DeleteAll() {
    EnsureOpen();
    sqlite3_reset(g_db.delAll);
    if (sqlite3_step(g_db.delAll) != SQLITE_DONE) LogError(std::string("store: delete all failed: ") + sqlite3_errmsg(g_db.handle));
    sqlite3_reset(g_db.delAll);
    EmitWrite("*");
}

void KeyValueStore::Save() { EnsureOpen(); }

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() {
    EnsureOpen();
    std::vector<Entry> out;
    sqlite3_stmt* st = g_db.all;
    sqlite3_reset(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        Entry e;
        e.key = ColumnText(st, 0);
        e.kind = static_cast<Kind>(sqlite3_column_int(st, 1));
        switch (e.kind) {
            case Kind::Int: e.intValue = sqlite3_column_int(st, 2); break;
            case Kind::Float: e.floatValue = static_cast<float>(sqlite3_column_double(st, 2)); break;
            default: e.kind = Kind::Text; e.textValue = ColumnText(st, 2); break;
        }
        out.push_back(std::move(e));
    }
    sqlite3_reset(st);
    return out;
}

}  // namespace engine
