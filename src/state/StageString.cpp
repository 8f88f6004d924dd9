// Splitting and parsing of stage strings.
#include "state/StageString.h"
#include "state/TextParse.h"

namespace Quorvane {

// Yields at least one part, even for empty text, where that part is none. In "-1-2" the leading
// dash also separates, giving none, 1, 2.
std::vector<std::optional<int>> SplitStage(std::string_view text) {
    std::vector<std::optional<int>> parts;
    size_t start = 0;
    while (true) {
        size_t dash = text.find('-', start);
        parts.push_back(TextParse::Int(text.substr(start, dash == std::string_view::npos ? text.npos : dash - start)));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    return parts;
}

// Further parts are ignored, so "2-1-x" gives league 2, battle 1.
std::optional<StagePosition> ParseStage(std::string_view text) {
    auto parts = SplitStage(text);
    if (parts.size() < 2 || !parts[0] || !parts[1]) return std::nullopt;
    return StagePosition{*parts[0], *parts[1]};
}

}  // namespace Quorvane
