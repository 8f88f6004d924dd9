// Flag and number parsing shared by the store readers and the automation.
#include "state/TextParse.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace TextParse {

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

std::optional<bool> Flag(std::string_view s) {
    std::string t = Trim(s);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    if (t == "true") return true;
    if (t == "false") return false;
    return std::nullopt;
}

std::optional<int> Int(std::string_view s) {
    std::string t = Trim(s);
    const char* b = t.data();
    const char* e = t.data() + t.size();
    // std::from_chars takes a minus sign but no plus, so a leading plus is skipped here.
    if (b != e && *b == '+') ++b;
    int v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    // Trailing characters ("12a") are rejected through p != e, and values outside int, such as
    // 3000000000, through ec.
    if (ec != std::errc() || p != e || b == e) return std::nullopt;
    return v;
}

std::optional<float> Float(std::string_view s) {
    std::string t = Trim(s);
    if (t.empty()) return std::nullopt;
    std::istringstream in(t);
    // The classic locale keeps the decimal separator a point whatever the global locale is, so
    // "1.5" reads the same everywhere.
    in.imbue(std::locale::classic());
    float v = 0;
    in >> v;
    // eof() requires the number to use up the whole text, so "1.5x" gives none.
    if (in.fail() || !in.eof() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace TextParse
