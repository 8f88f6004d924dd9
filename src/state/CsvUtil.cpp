// Splitting CSV text into keyed rows.
#include "state/CsvUtil.h"
#include "platform/content/Resources.h"
#include <algorithm>
#include <cctype>

// Turns comma-separated text into two parallel lists, row keys and the fields after them, in
// static storage shared by all callers. Loading another table replaces both lists, so a pointer
// from find must not be kept past the next load or Clear. A missing resource leaves the old table
// in place.
bool CsvUtil::parse(const std::string& filename) {
    if (!listKeys.empty() && currentFileName == filename) return true;
    auto text = engine::Resources::TryLoadText(filename);
    if (!text) return false;
    ParseText(*text);
    currentFileName = filename;
    return true;
}

void CsvUtil::ParseText(const std::string& raw) {
    ListData.clear();
    listKeys.clear();
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r') {
            text += '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
        } else {
            text += raw[i];
        }
    }
    size_t start = 0;
    // The <= lets text ending in a newline yield one last empty row, which the blank test drops.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(start, end - start);
        start = end + 1;
        if (std::all_of(row.begin(), row.end(), [](unsigned char c) { return std::isspace(c); })) continue;
        std::vector<std::string> fields;
        size_t f = 0;
        // A trailing comma still counts: "a,1," gives key "a" and the values "1" and "".
        while (true) {
            size_t comma = row.find(',', f);
            fields.push_back(row.substr(f, comma == std::string::npos ? std::string::npos : comma - f));
            if (comma == std::string::npos) break;
            f = comma + 1;
        }
        listKeys.push_back(fields.front());
        ListData.emplace_back(fields.begin() + 1, fields.end());
    }
}

const std::vector<std::string>* CsvUtil::find(const std::string& key) {
    for (size_t i = 0; i < listKeys.size(); ++i)
        if (listKeys[i] == key) return &ListData[i];
    return nullptr;
}

// One row is not counted: 29 rows give 28, and an empty table gives -1.
int CsvUtil::getLevelCount() { return static_cast<int>(ListData.size()) - 1; }

void CsvUtil::Clear() {
    ListData.clear();
    listKeys.clear();
    currentFileName.clear();
}
