// A minimal comma-separated table reader; one resource is held at a time.
#pragma once
#include <string>
#include <vector>

class CsvUtil {
public:
    static inline std::vector<std::vector<std::string>> ListData;  // values of each row (after the key)
    static inline std::vector<std::string> listKeys;               // first field of each row
    static inline std::string currentFileName;

    // Loads a text resource unless it is the one already loaded; false when it does not exist.
    static bool parse(const std::string& filename);
    // The values of the first row with that key (fields keep their spaces; readers trim), or nullptr.
    static const std::vector<std::string>* find(const std::string& key);
    static int getLevelCount();
    // Replaces the loaded rows with the rows of a text (no quoting; blank rows skipped).
    static void ParseText(const std::string& text);
    static void Clear();
};
