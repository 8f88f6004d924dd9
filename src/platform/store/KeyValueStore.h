// The persistent key-value store: ints, floats and texts by key, kept in SQLite in the data folder.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    enum class Kind { Int = 0, Float = 1, Text = 2 };

    struct Entry {
        std::string key;
        Kind kind = Kind::Text;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string textValue;
    };

    // Opens <dir>/quorvane.db, creating the folder. A database that cannot be read is moved aside
    // as quorvane.db.corrupt-<timestamp> and replaced; a folder we cannot write to falls back to a
    // store in memory. Never throws; returns false when it had to fall back to memory.
    static bool Open(const std::filesystem::path& dir);
    static void OpenInMemory();
    static void Close();
    // True when the store lives in memory (explicitly, or because the folder was unusable).
    static bool IsInMemory();
    // The file behind the store; empty in memory.
    static std::filesystem::path FilePath();

    // A key stored with another kind reads as the default, like the engine we mirror.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);

    // Every write commits at once and emits "store_write" {"key": key}; DeleteAll uses key "*".
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes are already durable when they return; kept so callers can say where they mean to flush.
    static void Save();

    // Every key with its kind and value, sorted by key (for dumps and debug panels).
    static std::vector<Entry> Entries();
};

}  // namespace engine
