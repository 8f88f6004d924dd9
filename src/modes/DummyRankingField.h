// The endless leaderboard's generated field: computer scores and names around the player's high score, ranked.
#pragma once
#include <string>
#include <vector>

namespace dummy_ranking {

inline constexpr const char* kPlayerName = "You";
inline constexpr int kNumCpu = 102023;  // rank of the lowest computer players and base of the fill curve
inline constexpr int kTopScores[20] = {1012, 893, 880, 812, 797, 756, 692, 648, 592, 583,
                                       581,  577, 569, 566, 559, 557, 555, 553, 552, 550};

struct Entry {
    std::string playerName;
    int score = 0;
    int rank = 0;  // 0-based; shown plus one
};

struct Field {
    std::vector<Entry> entries;  // best first
    int player = 0;              // index of the player's entry
};

// Builds and ranks the field for a stored high score (below 0: never set). A names list shorter than the
// field names the missing entries "Player N" rather than reading past its end.
Field Build(const std::vector<std::string>& names, int highScore);

// The names resource split at line feeds (a carriage return before one is dropped).
std::vector<std::string> SplitNames(const std::string& text);

// Which entries the popup shows: the top ten, three above and three below the player (-1 = hidden row).
struct Rows {
    int top[10];
    int above[3];
    int below[3];
};
Rows Visible(const Field& field);

}  // namespace dummy_ranking
