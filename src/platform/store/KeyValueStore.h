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

    struct OpenResult {
        enum class Mode {
            Disk,      // read and written in the data folder
            ReadOnly,  // an existing save that cannot be written: it is read, every write fails
            Memory,    // the folder holds no save and none can be made there: writes fail
            Refused,   // the folder cannot be checked, is a file or lies below one: the caller stops
        };
        // Failed writes still read back for the rest of the run; in ReadOnly and Memory each later
        // write tries the save again, so a disk that gets room (or a remount) saves them after all.
        Mode mode = Mode::Disk;
        std::string message;  // why the mode is not Disk, naming the folder or file
        bool refused() const { return mode == Mode::Refused; }
        explicit operator bool() const { return mode == Mode::Disk; }
    };

    // Opens <dir>/quorvane.db, creating the folder. A database that cannot be read is moved aside
    // as quorvane.db.corrupt-<timestamp> and rebuilt from the last good copy (or, without one, from
    // the rows that can still be read). Never throws; any mode but Disk leaves a store in memory
    // or a read-only one, so reads and writes keep working either way.
    static OpenResult Open(const std::filesystem::path& dir);
    static void OpenInMemory();
    // Tries the unsaved writes once more and refreshes the last good copy before closing.
    static void Close();
    // True when the store lives in memory (explicitly, or because the folder was unusable).
    // Only an explicit OpenInMemory takes writes as done; they are not meant to last.
    static bool IsInMemory();
    static bool IsReadOnly();
    // The file behind the store; empty in memory.
    static std::filesystem::path FilePath();
    // The last good copy that a damaged database is rebuilt from.
    static std::filesystem::path BackupPath();

    // A key stored with another kind reads as the default, like the engine we mirror.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);

    // Every write commits at once and emits "store_write" {"key": key}; DeleteAll uses key "*".
    // A write the disk refuses (full, read-only) returns false and is an "error" event instead; the
    // value still reads back this run and is written again with the next write that succeeds.
    static bool SetInt(const std::string& key, int value);
    static bool SetFloat(const std::string& key, float value);
    static bool SetString(const std::string& key, const std::string& value);
    static bool DeleteKey(const std::string& key);
    static bool DeleteAll();
    // Tries again to write what the disk refused; true when nothing is left unsaved.
    static bool Save();

    // Writes that belong together (a price paid and the thing bought) reach the disk in one SQLite
    // transaction: while a Transaction lives, writes and saves read back at once but wait, and the
    // outermost one's end (or Commit) writes them all or, on a kill, none. Nested ones join the outer.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Ends the transaction early; true when its writes are on disk (always true when nested).
        bool Commit();

    private:
        bool open_ = true;
    };
    // Writes that need not wait for the disk: while an Unhurried lives, each commits at once like any other
    // (a killed game keeps it, the file is never left damaged) but without waiting for the disk to confirm,
    // so only a power cut right after may take it back. For values play rewrites again and again (the special
    // gauge's fill after each hit), where the wait would stall a frame; the next ordinary commit waits for
    // them too. Inside a Transaction it changes nothing: the transaction's end decides.
    class Unhurried {
    public:
        Unhurried();
        ~Unhurried();
        Unhurried(const Unhurried&) = delete;
        Unhurried& operator=(const Unhurried&) = delete;
    };
    // Number of writes that read back but are not on disk yet.
    static size_t UnsavedCount();

    // Refreshes the last good copy with SQLite's online backup, after checking the live database.
    // Cheap for a save this size; meant for calm moments: Open has it run on every scene change,
    // and Close runs it on quitting.
    static bool Backup();

    // Every key with its kind and value, sorted by key (for dumps and debug panels).
    static std::vector<Entry> Entries();
};

}  // namespace engine
