// SQLite behind the key-value store: one table of (key, kind, value), WAL journal, a commit per write.
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/core/Log.h"
#include <sqlite3.h>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <unordered_map>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Entry = KeyValueStore::Entry;
using Kind = KeyValueStore::Kind;
using Mode = KeyValueStore::OpenResult::Mode;

constexpr const char* kFileName = "quorvane.db";
constexpr const char* kBackupSuffix = ".last-good";

struct Db {
    sqlite3* handle = nullptr;
    fs::path file;  // empty when in memory
    bool readOnly = false;
    bool wal = false;  // the journal is a write-ahead log (not for a save opened read-only or in memory)
    // In memory because the save could not be opened: writes are refused (they would not last)
    // and read back from the unsaved ones.
    bool refuseWrites = false;
    fs::path retry;  // the save to try again when a write comes; empty: do not
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    sqlite3_stmt* all = nullptr;
};
Db g_db;

// Writes the disk refused, by key (nullopt: deleted), kept so reads agree with what the game wrote
// and so the next write that succeeds carries them along.
std::map<std::string, std::optional<Entry>> g_unsaved;
int g_transactionDepth = 0;  // open KeyValueStore::Transaction scopes; writes wait for the outermost
int g_unhurriedDepth = 0;    // open KeyValueStore::Unhurried scopes
bool g_unsavedDeleteAll = false;
bool g_toldPlayer = false;
// Keys whose row had to be mended on reading, so the log says so once a run, not every frame.
std::set<std::string> g_mendedKeys;
// What the disk holds, as read once (nullopt: no such key). Every write goes through Flush, which keeps it
// current, so a value read every frame costs a lookup, not a query.
std::unordered_map<std::string, std::optional<Entry>> g_read;

void Finalize(sqlite3_stmt*& s) {
    if (s) sqlite3_finalize(s);
    s = nullptr;
}

void CloseHandles(Db& d) {
    Finalize(d.get);
    Finalize(d.put);
    Finalize(d.del);
    Finalize(d.delAll);
    Finalize(d.all);
    if (d.handle) sqlite3_close_v2(d.handle);
    d = Db{};
}

void CloseDb() {
    CloseHandles(g_db);
    g_mendedKeys.clear();
    g_read.clear();
    g_unsaved.clear();
    g_unsavedDeleteAll = false;
    g_toldPlayer = false;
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

int QuickCheck(sqlite3* db) {
    std::string check;
    int rc = Exec(db, "PRAGMA quick_check", &check);
    if (rc == SQLITE_OK && check != "ok") rc = SQLITE_CORRUPT;
    return rc;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
}

// A URI keeps odd characters in the folder name from being read as options.
std::string UriOf(const fs::path& p, const char* query = nullptr) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    std::string out = "file:";
    for (unsigned char c : (ec ? p : abs).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
        else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    if (query) out += std::string("?") + query;
    return out;
}

sqlite3* RawOpen(const std::string& uri, int flags, int& rc) {
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        if (db) sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, 2000);
    return db;
}

// Opens and checks one database into `d`; returns the SQLite result code of the first thing that
// failed. A file the system lets us only read comes back as SQLITE_READONLY, for the caller to
// reopen so.
int OpenInto(Db& d, const std::string& uri, bool wal, bool readOnly) {
    int rc = SQLITE_OK;
    sqlite3* db = RawOpen(uri, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
    if (!db) return rc;
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close_v2(db);
        return SQLITE_READONLY;
    }
    std::string mode;
    if (wal) {
        rc = Exec(db, "PRAGMA journal_mode=WAL", &mode);
        // Each commit reaches the disk before the write returns (an Unhurried one excepted): there is no
        // later save point.
        if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=FULL");
    }
    if (rc == SQLITE_OK && !readOnly)
        rc = Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    if (rc == SQLITE_OK) rc = QuickCheck(db);
    if (rc == SQLITE_OK && wal && mode != "wal") rc = SQLITE_CANTOPEN;  // e.g. a read-only folder
    d = Db{};
    d.handle = db;
    d.readOnly = readOnly;
    d.wal = wal;
    if (rc == SQLITE_OK) {
        bool ok = Prepare(db, "SELECT kind, value FROM prefs WHERE key = ?1", &d.get) &&
                  Prepare(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &d.put) &&
                  Prepare(db, "DELETE FROM prefs WHERE key = ?1", &d.del) &&
                  Prepare(db, "DELETE FROM prefs", &d.delAll) &&
                  Prepare(db, "SELECT key, kind, value FROM prefs ORDER BY key", &d.all);
        if (!ok) rc = sqlite3_errcode(db) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(db);
    }
    if (rc != SQLITE_OK) CloseHandles(d);
    return rc;
}

int TryOpen(const std::string& uri, bool wal, bool readOnly = false) {
    Db d;
    int rc = OpenInto(d, uri, wal, readOnly);
    if (rc == SQLITE_OK) g_db = d;
    return rc;
}

// A save on a read-only file system: SQLite needs the WAL index beside it, which cannot be made
// there, unless told the file will not change under it.
// A full disk has no room for that index either. Immutable skips a WAL left by a crash; it is kept
// on disk for the next writable open.
int TryOpenReadOnly(const fs::path& file) {
    int rc = TryOpen(UriOf(file, "mode=ro"), false, true);
    if (rc != SQLITE_OK && rc != SQLITE_CORRUPT && rc != SQLITE_NOTADB) {
        rc = TryOpen(UriOf(file, "mode=ro&immutable=1"), false, true);
        if (rc == SQLITE_OK) Log("store: " + file.string() + " opened as unchanging; its journal waits for a writable open");
    }
    return rc;
}

std::string Timestamp() { return LocalTimeText("%Y%m%d-%H%M%S"); }

// Keeps the unreadable file (and its journal files, which belong to it) for a later look.
// Returns where it went; empty when it could only be removed.
fs::path MoveAside(const fs::path& file) {
    std::string base = file.string() + ".corrupt-" + Timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    bool kept = !ec;
    if (ec) {
        LogError("store: could not move the unreadable database aside (" + ec.message() + "); removing it");
        fs::remove(file, ec);
    } else {
        Log("store: unreadable database kept as " + target);
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file.string() + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, target + suffix, ec);
        if (ec) fs::remove(side, ec);
    }
    return kept ? fs::path(target) : fs::path();
}

// A rename is only as durable as the folder entry that records it.
void SyncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Copies every page of one open database into the file at `to`, through a fresh file renamed
// into place, so a crash half-way leaves the previous file whole.
int CopyInto(sqlite3* from, const fs::path& to) {
    fs::path fresh = to.string() + "-new";
    std::error_code ec;
    fs::remove(fresh, ec);
    fs::remove(fresh.string() + "-journal", ec);
    int rc = SQLITE_OK;
    sqlite3* dst = RawOpen(UriOf(fresh), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
    if (!dst) return rc;
    if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", from, "main")) {
        sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
    }
    rc = sqlite3_errcode(dst);
    // The source may be in WAL mode; the copy stands alone, without journal files beside it.
    if (rc == SQLITE_OK) rc = Exec(dst, "PRAGMA journal_mode=DELETE");
    if (sqlite3_close(dst) != SQLITE_OK && rc == SQLITE_OK) rc = SQLITE_IOERR;
    if (rc == SQLITE_OK) {
        fs::rename(fresh, to, ec);
        if (ec) rc = SQLITE_IOERR;
    }
    if (rc != SQLITE_OK) fs::remove(fresh, ec);
    else SyncFolder(to.parent_path());
    return rc;
}

bool ReadEntry(sqlite3_stmt* st, int kindCol, Entry& e);

// Rebuilds a fresh database at `file` from the last good copy; false when there is none or it
// fails its own check.
bool RestoreFromBackup(const fs::path& file, const fs::path& backup) {
    std::error_code ec;
    if (!fs::is_regular_file(backup, ec)) return false;
    int rc = SQLITE_OK;
    sqlite3* src = RawOpen(UriOf(backup, "mode=ro"), SQLITE_OPEN_READONLY, rc);
    if (!src) return false;
    rc = QuickCheck(src);
    int rows = 0;
    if (rc == SQLITE_OK) {
        std::string n;
        rc = Exec(src, "SELECT count(*) FROM prefs", &n);
        rows = std::atoi(n.c_str());
    }
    if (rc == SQLITE_OK) rc = CopyInto(src, file);
    sqlite3_close_v2(src);
    if (rc != SQLITE_OK) {
        LogError("store: the last good copy " + backup.string() + " cannot be used (" + sqlite3_errstr(rc) + ")");
        return false;
    }
    std::string when;
    auto stamp = fs::last_write_time(backup, ec);
    if (!ec) {
        auto sys = std::chrono::file_clock::to_sys(stamp);
        std::time_t t = std::chrono::system_clock::to_time_t(sys);
        char buf[64];
        if (std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", std::localtime(&t))) when = std::string(" of ") + buf;
    }
    Log("store: restored " + std::to_string(rows) + " keys from the last good copy" + when + " (" + backup.string() +
        "); writes after that copy are lost");
    return true;
}

// Reads what rows it can from a damaged database, from both ends of the table so that one bad
// page in the middle costs only the rows on it, and writes them into the open store.
void SalvageRows(const fs::path& damaged) {
    int rc = SQLITE_OK;
    sqlite3* src = RawOpen(UriOf(damaged, "mode=ro"), SQLITE_OPEN_READONLY, rc);
    if (!src) return;
    std::map<std::string, Entry> rows;
    for (const char* sql : {"SELECT key, kind, value FROM prefs ORDER BY rowid",
                            "SELECT key, kind, value FROM prefs ORDER BY rowid DESC"}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(src, sql, -1, &st, nullptr) != SQLITE_OK) break;
        while (sqlite3_step(st) == SQLITE_ROW) {
            Entry e;
            if (ReadEntry(st, 1, e)) rows.emplace(e.key, std::move(e));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(src);
    if (rows.empty()) {
        Log("store: no row of the damaged database could be read; starting afresh");
        return;
    }
    Exec(g_db.handle, "BEGIN");
    for (const auto& [key, e] : rows) {
        sqlite3_stmt* st = g_db.put;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, static_cast<int>(e.kind));
        if (e.kind == Kind::Int) sqlite3_bind_int(st, 3, e.intValue);
        else if (e.kind == Kind::Float) sqlite3_bind_double(st, 3, e.floatValue);
        else sqlite3_bind_text(st, 3, e.textValue.data(), static_cast<int>(e.textValue.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    if (Exec(g_db.handle, "COMMIT") != SQLITE_OK) {
        Exec(g_db.handle, "ROLLBACK");
        LogError("store: could not write the rows read from the damaged database");
        return;
    }
    Log("store: no last good copy; recovered " + std::to_string(rows.size()) + " keys that could still be read");
}

// A scene change is a calm moment (nothing is being drawn into or fought over), so the copy a
// damaged save is rebuilt from is never older than the scene before; frames pay nothing for it.
void BackUpOnSceneChange() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::Hooks().sceneUnload.push_back([] { KeyValueStore::Backup(); });
}

void EnsureOpen() {
    if (!g_db.handle) KeyValueStore::OpenInMemory();
}

std::string ColumnText(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, col)) : std::string();
}

void LogMended(const std::string& key, const std::string& what) {
    if (g_mendedKeys.insert(key).second) Log("store: '" + key + "' " + what);
}

// Reads (key at kindCol - 1), kind, value; false for a row without a key. The file may have been
// written by another version or edited by hand: a kind this code does not know is taken from the
// value's own type, and an integer past 32 bits is clamped (SQLite keeps 64).
bool ReadEntry(sqlite3_stmt* st, int kindCol, Entry& e) {
    if (kindCol > 0) e.key = ColumnText(st, kindCol - 1);
    const int valueCol = kindCol + 1;
    const sqlite3_int64 kind = sqlite3_column_int64(st, kindCol);
    Kind k = Kind::Text;
    if (kind == static_cast<int>(Kind::Int) || kind == static_cast<int>(Kind::Float) || kind == static_cast<int>(Kind::Text)) {
        k = static_cast<Kind>(kind);
    } else {
        const int type = sqlite3_column_type(st, valueCol);
        k = type == SQLITE_INTEGER ? Kind::Int : type == SQLITE_FLOAT ? Kind::Float : Kind::Text;
        LogMended(e.key, "has kind " + ColumnText(st, kindCol) + ", which this version does not know; read as " +
                             (k == Kind::Int ? "an int" : k == Kind::Float ? "a float" : "a text") + " from its value");
    }
    e.kind = k;
    switch (k) {
        case Kind::Int: {
            const sqlite3_int64 v = sqlite3_column_int64(st, valueCol);
            const sqlite3_int64 kept = std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            if (kept != v) LogMended(e.key, "holds " + std::to_string(v) + ", past a 32-bit int; read as " + std::to_string(kept));
            e.intValue = static_cast<int>(kept);
            break;
        }
        case Kind::Float: {
            // Past float's range the double would not convert; those read as the largest float.
            const double v = sqlite3_column_double(st, valueCol);
            const double m = std::numeric_limits<float>::max();
            const double kept = std::isnan(v) ? 0.0 : std::clamp(v, -m, m);
            if (kept != v) LogMended(e.key, "holds " + std::to_string(v) + ", past a float; read as " + std::to_string(kept));
            e.floatValue = static_cast<float>(kept);
            break;
        }
        case Kind::Text: e.textValue = ColumnText(st, valueCol); break;
    }
    return kindCol == 0 || sqlite3_column_type(st, kindCol - 1) != SQLITE_NULL;
}

std::optional<Entry> Find(const std::string& key) {
    EnsureOpen();
    if (auto it = g_unsaved.find(key); it != g_unsaved.end()) return it->second;
    if (g_unsavedDeleteAll) return std::nullopt;
    if (auto it = g_read.find(key); it != g_read.end()) return it->second;
    sqlite3_stmt* st = g_db.get;
    if (!st) return std::nullopt;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<Entry> out;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        out.emplace();
        out->key = key;
        ReadEntry(st, 0, *out);
    } else if (rc != SQLITE_DONE) {
        Log("store: read of '" + key + "' failed: " + sqlite3_errmsg(g_db.handle));
        sqlite3_reset(st);
        return out;  // not remembered: the next read asks the disk again
    }
    sqlite3_reset(st);
    g_read[key] = out;
    return out;
}

int BindAndStep(sqlite3_stmt* st, const std::string& key, const std::optional<Entry>& e) {
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (e) {
        sqlite3_bind_int(st, 2, static_cast<int>(e->kind));
        if (e->kind == Kind::Int) sqlite3_bind_int(st, 3, e->intValue);
        else if (e->kind == Kind::Float) sqlite3_bind_double(st, 3, e->floatValue);
        else sqlite3_bind_text(st, 3, e->textValue.data(), static_cast<int>(e->textValue.size()), SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A save opened read-only because of a passing fault (a full disk at start) becomes writable once
// the fault is gone; a read-only file system just refuses again.
void TryWritableAgain() {
    if (g_db.retry.empty()) return;
    Db d;
    if (OpenInto(d, UriOf(g_db.retry), true, false) != SQLITE_OK) return;
    d.file = g_db.retry;
    CloseHandles(g_db);
    g_db = d;
    Log("store: " + g_db.file.string() + " can be written again");
}

// Writes everything not yet on disk in one transaction. `what` names the write for the log.
bool Flush(const std::string& what) {
    EnsureOpen();
    if (g_transactionDepth > 0) return true;  // the transaction's end writes it with the rest
    if (g_unsaved.empty() && !g_unsavedDeleteAll) return true;
    TryWritableAgain();
    sqlite3* h = g_db.handle;
    // With the journal in WAL mode, NORMAL commits without waiting for the disk and still never tears the file.
    const bool unhurried = g_unhurriedDepth > 0 && h && g_db.wal && g_db.put && !g_db.refuseWrites;
    if (unhurried) Exec(h, "PRAGMA synchronous=NORMAL");
    int rc = g_db.put && !g_db.refuseWrites ? Exec(h, "BEGIN IMMEDIATE") : SQLITE_CANTOPEN;
    if (rc == SQLITE_OK && g_unsavedDeleteAll) {
        sqlite3_reset(g_db.delAll);
        rc = sqlite3_step(g_db.delAll) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(h);
        sqlite3_reset(g_db.delAll);
    }
    for (auto it = g_unsaved.begin(); rc == SQLITE_OK && it != g_unsaved.end(); ++it)
        rc = BindAndStep(it->second ? g_db.put : g_db.del, it->first, it->second);
    if (rc == SQLITE_OK) rc = Exec(h, "COMMIT");
    if (unhurried) Exec(h, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) {
        std::string why = g_db.refuseWrites ? "there is no save to write to" : h ? sqlite3_errmsg(h) : "no database";
        // A failed commit may or may not have rolled itself back; a second rollback is harmless.
        if (h && !g_db.refuseWrites && !sqlite3_get_autocommit(h)) Exec(h, "ROLLBACK");
        size_t count = g_unsaved.size() + (g_unsavedDeleteAll ? 1 : 0);
        LogError("store: write of '" + what + "' failed: " + why + " (" + std::to_string(count) +
                 " unsaved; trying again with the next write)");
        if (!g_toldPlayer) {
            g_toldPlayer = true;
            const std::string notice = "Progress cannot be saved right now (" + why +
                                       "). The game keeps playing and keeps trying to save.";
            Log("notice: " + notice);
            EventLog::Emit("notice", {{"message", notice}});
        }
        return false;
    }
    if (g_unsavedDeleteAll) g_read.clear();
    for (const auto& kv : g_unsaved) g_read[kv.first] = kv.second;
    if (g_unsavedDeleteAll) EventLog::Emit("store_write", {{"key", "*"}});
    for (const auto& kv : g_unsaved) EventLog::Emit("store_write", {{"key", kv.first}});
    if (g_toldPlayer) Log("store: writes reach the disk again");
    g_unsaved.clear();
    g_unsavedDeleteAll = false;
    return true;
}

bool Put(const std::string& key, std::optional<Entry> e) {
    EnsureOpen();
    if (e) e->key = key;
    g_unsaved[key] = std::move(e);
    return Flush(key);
}

}  // namespace

KeyValueStore::OpenResult KeyValueStore::Open(const fs::path& dir) {
    CloseDb();
    OpenResult result;
    const fs::path file = dir / kFileName;
    auto fallBack = [&](Mode mode, std::string message) {
        result.mode = mode;
        result.message = std::move(message);
        LogError("store: " + result.message);
        OpenInMemory();
        g_db.refuseWrites = true;
        if (mode == Mode::Memory) g_db.retry = file;
        return result;
    };

    // Every check here goes through error codes: a folder we cannot even look at is a message.
    std::error_code ec;
    fs::file_status st = fs::status(dir, ec);
    if (ec && st.type() != fs::file_type::not_found)
        return fallBack(Mode::Refused, "cannot check data folder '" + dir.string() + "': " + ec.message());
    if (fs::exists(st) && !fs::is_directory(st))
        return fallBack(Mode::Refused, "data folder '" + dir.string() + "' is not a folder");
    if (!fs::exists(st)) {
        fs::create_directories(dir, ec);
        if (ec) {
            if (ec == std::errc::not_a_directory || ec == std::errc::file_exists ||
                ec == std::errc::filename_too_long || ec == std::errc::too_many_symbolic_link_levels)
                return fallBack(Mode::Refused, "cannot create data folder '" + dir.string() + "': " + ec.message());
            return fallBack(Mode::Memory, "cannot create data folder '" + dir.string() + "' (" + ec.message() +
                                              "); keeping progress in memory");
        }
    }

    const fs::path backup = file.string() + kBackupSuffix;
    fs::file_status fileSt = fs::status(file, ec);
    const bool existed = fs::exists(fileSt);
    bool damaged = existed && fs::is_regular_file(fileSt) && fs::file_size(file, ec) == 0 && !ec;
    if (damaged) LogError("store: database " + file.string() + " is empty (0 bytes); treating it as damaged");

    int rc = damaged ? SQLITE_CORRUPT : TryOpen(UriOf(file), true);
    // Reading a save is worth more than writing it: whatever stops the writable open (a read-only
    // file system, a disk too full for the journal files), progress is still shown.
    if ((rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN || rc == SQLITE_PERM || rc == SQLITE_IOERR ||
         rc == SQLITE_FULL) && existed) {
        rc = TryOpenReadOnly(file);
        if (rc == SQLITE_OK) {
            g_db.file = file;
            g_db.retry = file;
            result.mode = Mode::ReadOnly;
            result.message = "save " + file.string() + " can only be read; progress made now will not be kept";
            LogError("store: " + result.message);
            return result;
        }
    }
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
        if (!damaged) LogError("store: database " + file.string() + " is unreadable (" + sqlite3_errstr(rc) + ")");
        fs::path aside = MoveAside(file);
        bool restored = RestoreFromBackup(file, backup);
        rc = TryOpen(UriOf(file), true);
        if (rc == SQLITE_OK && !restored && !aside.empty()) SalvageRows(aside);
    }
    if (rc != SQLITE_OK)
        return fallBack(Mode::Memory, "cannot open " + file.string() + " (" + sqlite3_errstr(rc) +
                                          "); keeping progress in memory");
    g_db.file = file;
    Backup();  // what opened cleanly is the newest state known to be good
    BackUpOnSceneChange();
    return result;
}

void KeyValueStore::OpenInMemory() {
    CloseDb();
    if (TryOpen(":memory:", false) != SQLITE_OK) LogError("store: cannot open a store in memory");
}

void KeyValueStore::Close() {
    if (!Flush("the unsaved writes, on closing"))
        LogError("store: closing with " + std::to_string(UnsavedCount()) + " writes that never reached the disk");
    else
        Backup();  // quitting is the calmest moment there is
    CloseDb();
}

bool KeyValueStore::IsInMemory() { return g_db.file.empty(); }

bool KeyValueStore::IsReadOnly() { return g_db.readOnly; }

fs::path KeyValueStore::FilePath() { return g_db.file; }

fs::path KeyValueStore::BackupPath() {
    return g_db.file.empty() ? fs::path() : fs::path(g_db.file.string() + kBackupSuffix);
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) {
    auto e = Find(key);
    return e && e->kind == Kind::Int ? e->intValue : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) {
    auto e = Find(key);
    return e && e->kind == Kind::Float ? e->floatValue : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) {
    auto e = Find(key);
    return e && e->kind == Kind::Text ? e->textValue : defaultValue;
}

bool KeyValueStore::HasKey(const std::string& key) { return Find(key).has_value(); }

bool KeyValueStore::SetInt(const std::string& key, int value) {
    Entry e;
    e.kind = Kind::Int;
    e.intValue = value;
    return Put(key, std::move(e));
}

bool KeyValueStore::SetFloat(const std::string& key, float value) {
    Entry e;
    e.kind = Kind::Float;
    e.floatValue = value;
    return Put(key, std::move(e));
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Entry e;
    e.kind = Kind::Text;
    e.textValue = value;
    return Put(key, std::move(e));
}

bool KeyValueStore::DeleteKey(const std::string& key) { return Put(key, std::nullopt); }

bool KeyValueStore::DeleteAll() {
    EnsureOpen();
    g_unsaved.clear();
    g_unsavedDeleteAll = true;
    return Flush("*");
}

bool KeyValueStore::Save() { return Flush("the unsaved writes"); }

KeyValueStore::Transaction::Transaction() {
    EnsureOpen();
    ++g_transactionDepth;
}

KeyValueStore::Transaction::~Transaction() { Commit(); }

bool KeyValueStore::Transaction::Commit() {
    if (!open_) return true;
    open_ = false;
    if (--g_transactionDepth > 0) return true;
    return Flush("a transaction");
}

KeyValueStore::Unhurried::Unhurried() { ++g_unhurriedDepth; }
KeyValueStore::Unhurried::~Unhurried() { --g_unhurriedDepth; }

size_t KeyValueStore::UnsavedCount() { return g_unsaved.size() + (g_unsavedDeleteAll ? 1 : 0); }

bool KeyValueStore::Backup() {
    if (!g_db.handle || g_db.file.empty() || g_db.readOnly) return false;
    Save();  // a copy of the disk, so what the disk refused cannot be in it either way
    int rc = QuickCheck(g_db.handle);
    if (rc != SQLITE_OK) {
        LogError("store: the database fails its check (" + std::string(sqlite3_errstr(rc)) +
                 "); the last good copy is left as it was");
        return false;
    }
    rc = CopyInto(g_db.handle, BackupPath());
    if (rc != SQLITE_OK) {
        LogError("store: could not refresh the last good copy " + BackupPath().string() + " (" +
                 sqlite3_errstr(rc) + ")");
        return false;
    }
    return true;
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() {
    EnsureOpen();
    std::map<std::string, Entry> merged;
    sqlite3_stmt* st = g_db.all;
    if (st && !g_unsavedDeleteAll) {
        sqlite3_reset(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            Entry e;
            ReadEntry(st, 1, e);
            merged[e.key] = std::move(e);
        }
        sqlite3_reset(st);
    }
    for (const auto& [key, e] : g_unsaved) {
        if (e) merged[key] = *e;
        else merged.erase(key);
    }
    std::vector<Entry> out;
    out.reserve(merged.size());
    for (auto& kv : merged) out.push_back(std::move(kv.second));
    return out;
}

}  // namespace engine
