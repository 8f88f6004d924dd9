// League positions written as "league-battle", both 1-based ("2-1": second league, first battle).
#pragma once
#include <optional>
#include <string_view>
#include <vector>

namespace Quorvane {

struct StagePosition {
    int league = 0;  // 1-based, as written
    int battle = 0;  // 1-based, as written
};

// Every part between the "-" separators, each parsed as an integer (none where it does not parse).
std::vector<std::optional<int>> SplitStage(std::string_view text);
// The position when the text has at least two parts and the first two parse; none otherwise.
std::optional<StagePosition> ParseStage(std::string_view text);

}  // namespace Quorvane
