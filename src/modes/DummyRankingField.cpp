// Builds the endless leaderboard's field: a fill curve below the fixed top twenty, the player placed among them.
#include "modes/DummyRankingField.h"
#include <algorithm>
#include <cmath>

namespace dummy_ranking {
namespace {

std::string NameAt(const std::vector<std::string>& names, size_t i) {
    return i < names.size() ? names[i] : "Player " + std::to_string(i + 1);
}

void AddFillers(std::vector<Entry>& out, const std::vector<std::string>& names) {
    const int c = kTopScores[19] - 1;
    int prev = kNumCpu;
    for (int i = 0; i <= c; ++i) {
        // Single precision, as the curve was tuned with it: a double would move a few ranks by one.
        const float x = 1.0f - static_cast<float>(i) / static_cast<float>(c);
        const float drop = (1.0f - x * x) * static_cast<float>(kNumCpu - 20);
        const int r = std::max(20, kNumCpu - static_cast<int>(std::trunc(drop)));
        const int count = std::clamp(prev - r, 1, 6);
        for (int k = 0; k < count; ++k) out.push_back({NameAt(names, out.size() + 20), i, r});
        prev = r;
    }
}

// The player's own rank among the fixed top and the fillers.
void RankPlayer(Field& f) {
    auto& e = f.entries;
    const int p = f.player;
    const int score = e[p].score;
    if (p < 20) {
        e[p].rank = p;
        for (int i = p + 1; i <= 20 && i < static_cast<int>(e.size()); ++i)
            if (e[i].score != score) e[i].rank += 1;
        return;
    }
    if (p + 1 < static_cast<int>(e.size())) e[p].rank = e[p + 1].rank + (e[p + 1].score != score ? 1 : 0);
    else e[p].rank = e[p - 1].rank + 1;
}

// Equal scores share a rank; a short run of them pushes the next rank past the run.
void ResolveTies(std::vector<Entry>& e) {
    int k = -1, run = 0, prevScore = 0;
    for (Entry& x : e) {
        if (x.score == prevScore) {
            x.rank = k;
            run += 1;
        } else {
            if (run >= 1 && run <= 3) x.rank = k + run + 1;
            if (x.rank == k) k = ++x.rank;
            else k = x.rank;
            run = 0;
        }
        prevScore = x.score;
    }
}

}  // namespace

Field Build(const std::vector<std::string>& names, int highScore) {
    Field f;
    f.entries.reserve(3300);
    AddFillers(f.entries, names);
    for (int j = 0; j < 20; ++j) f.entries.push_back({NameAt(names, j), kTopScores[j], j});
    f.entries.push_back({kPlayerName, std::max(0, highScore), 0});
    // Stable, so one high score always gives the same board.
    std::stable_sort(f.entries.begin(), f.entries.end(), [](const Entry& a, const Entry& b) { return a.score > b.score; });
    int player = 0, first = -1;
    for (int i = 0; i < static_cast<int>(f.entries.size()); ++i) {
        if (first < 0 && f.entries[i].score == std::max(0, highScore)) first = i;
        if (f.entries[i].playerName == kPlayerName) player = i;
    }
    std::swap(f.entries[player], f.entries[first]);
    f.player = first;
    RankPlayer(f);
    ResolveTies(f.entries);
    return f;
}

std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (end == text.size() && line.empty()) break;  // the final line feed opens no extra name
        out.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

Rows Visible(const Field& field) {
    Rows r{};
    const int n = static_cast<int>(field.entries.size());
    for (int i = 0; i < 10; ++i) r.top[i] = i < n ? i : -1;
    for (int i = 0; i < 3; ++i) {
        const int up = field.player - 3 + i;
        r.above[i] = up >= 0 ? up : -1;
        const int down = field.player + 1 + i;
        r.below[i] = down < n - 1 ? down : -1;
    }
    return r;
}

}  // namespace dummy_ranking
