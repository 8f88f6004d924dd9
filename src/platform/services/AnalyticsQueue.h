// A crash-safe queue of analytics lines in its own SQLite file, capped in rows and bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

class AnalyticsQueue {
public:
    struct Limits {
        std::size_t maxRows = 20000;
        std::size_t maxBytes = 8u << 20;
    };

    AnalyticsQueue() = default;
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;
    ~AnalyticsQueue();

    // Opens (creating) the file; an empty path keeps the queue in memory. False when SQLite refuses.
    bool Open(const std::filesystem::path& file, Limits limits);
    bool Open(const std::filesystem::path& file) { return Open(file, Limits{}); }
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // Appends a line; past a cap the oldest lines go first. Returns how many were dropped for it.
    std::size_t Push(const std::string& line);
    // The oldest lines, up to count and about maxBytes together (at least one), with their ids.
    std::vector<std::pair<std::int64_t, std::string>> Peek(std::size_t count, std::size_t maxBytes) const;
    // Removes every line with an id up to and including lastId.
    void RemoveThrough(std::int64_t lastId);
    std::size_t Rows() const;
    std::size_t Bytes() const;

private:
    ::sqlite3* db_ = nullptr;
    Limits limits_;
};

}  // namespace engine
