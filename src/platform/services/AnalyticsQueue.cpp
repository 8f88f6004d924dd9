// The analytics queue's SQLite table and its caps.
#include "platform/services/AnalyticsQueue.h"
#include <sqlite3.h>

namespace engine {
namespace {

// One prepared statement for the length of a call; nothing outside reaches the SQL text.
class Stmt {
public:
    // If preparing fails, s_ stays null: Step returns false, Run does nothing, and finalizing null
    // is harmless.
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Stmt() { sqlite3_finalize(s_); }
    // A copy would finalize the same statement twice.
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* get() const { return s_; }
    bool Step() { return s_ && sqlite3_step(s_) == SQLITE_ROW; }
    void Run() {
        if (s_) sqlite3_step(s_);
    }

private:
    sqlite3_stmt* s_ = nullptr;
};

// Reads the first column of the first row, or 0 when the query fails or yields no row.
std::int64_t One(sqlite3* db, const char* sql) {
    Stmt s(db, sql);
    return s.Step() ? sqlite3_column_int64(s.get(), 0) : 0;
}

}  // namespace

AnalyticsQueue::~AnalyticsQueue() { Close(); }

bool AnalyticsQueue::Open(const std::filesystem::path& file, Limits limits) {
    Close();
    limits_ = limits;
    const std::string name = file.empty() ? ":memory:" : file.string();
    if (sqlite3_open(name.c_str(), &db_) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed.
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, 200);
    // Each push is its own transaction: once Push returns, a crash keeps the line.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    // AUTOINCREMENT never reuses an id, even once the table is empty, so RemoveThrough with an
    // older id cannot hit lines pushed later.
    if (sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS queue (id INTEGER PRIMARY KEY AUTOINCREMENT, line TEXT NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        Close();
        return false;
    }
    return true;
}

void AnalyticsQueue::Close() {
    // sqlite3_close refuses while statements are open; each Stmt here ends with its own call, so
    // none outlives it.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

std::size_t AnalyticsQueue::Push(const std::string& line) {
    if (!db_) return 0;
    {
        Stmt ins(db_, "INSERT INTO queue (line) VALUES (?)");
        sqlite3_bind_text(ins.get(), 1, line.data(), static_cast<int>(line.size()), SQLITE_TRANSIENT);
        ins.Run();
    }
    std::size_t dropped = 0;
    // Both totals are queried again after each delete. With maxRows 3 and ids 1 to 3 stored, a
    // push makes four rows, id 1 goes and the result is 1. The last row is kept even if it alone
    // exceeds maxBytes.
    while (Rows() > 1 && (Rows() > limits_.maxRows || Bytes() > limits_.maxBytes)) {
        Stmt del(db_, "DELETE FROM queue WHERE id = (SELECT MIN(id) FROM queue)");
        del.Run();
        ++dropped;
    }
    return dropped;
}

std::vector<std::pair<std::int64_t, std::string>> AnalyticsQueue::Peek(std::size_t count, std::size_t maxBytes) const {
    std::vector<std::pair<std::int64_t, std::string>> out;
    if (!db_) return out;
    Stmt s(db_, "SELECT id, line FROM queue ORDER BY id LIMIT ?");
    sqlite3_bind_int64(s.get(), 1, static_cast<sqlite3_int64>(count));
    std::size_t bytes = 0;
    while (s.Step()) {
        const unsigned char* text = sqlite3_column_text(s.get(), 1);
        std::string line = text ? reinterpret_cast<const char*>(text) : "";
        // With maxBytes 100 and lines of 60, 30 and 20, the first two make 90 and the third would
        // make 110, so two are returned. The first line is taken whatever its size; otherwise an
        // oversized one would yield an empty batch and block the queue for good.
        if (!out.empty() && bytes + line.size() > maxBytes) break;
        bytes += line.size();
        out.emplace_back(sqlite3_column_int64(s.get(), 0), std::move(line));
    }
    return out;
}

void AnalyticsQueue::RemoveThrough(std::int64_t lastId) {
    if (!db_) return;
    Stmt s(db_, "DELETE FROM queue WHERE id <= ?");
    sqlite3_bind_int64(s.get(), 1, lastId);
    s.Run();
}

std::size_t AnalyticsQueue::Rows() const { return db_ ? static_cast<std::size_t>(One(db_, "SELECT COUNT(*) FROM queue")) : 0; }

std::size_t AnalyticsQueue::Bytes() const {
    // The cast makes LENGTH count bytes instead of characters, so "é" counts 2. SUM over an empty
    // table is NULL, which COALESCE turns into 0.
    return db_ ? static_cast<std::size_t>(One(db_, "SELECT COALESCE(SUM(LENGTH(CAST(line AS BLOB))), 0) FROM queue")) : 0;
}

}  // namespace engine
