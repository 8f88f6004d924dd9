// The challenge stages' rules as plain functions over the tables and the stored record.
#include "modes/ChallengeRules.h"
#include <algorithm>
#include <cstdio>

namespace challenge_rules {

using Score = ChallengeScore::ChallengeStageScore;
using Type = ChallengeStageLevelData::InitialRewardType;

// Works out what the challenge screen shows for a stage from the arguments alone. A null score
// stands for a stage without a record and is accepted wherever a score pointer is taken.
// ReopenUnownedSkins is the one function that changes its input: it clears isGetInitialReward, the
// flag ShowInitialReward and BadgeShown read, so a reopened skin displays as winnable and brings
// the badge back.
bool PlayButtonShown(int playCount, int freeTries, bool isShowAds) { return playCount < freeTries || isShowAds; }

bool IsUnlocked(const Score* score, int price) { return price <= 0 || (score && score->isUnlock); }

std::string BestTimeText(const Score* score) {
    if (!score || score->bestTime < 0.0f) return "";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(score->bestTime));
    return buf;
}

// Without a slash, npos + 1 wraps to 0 and the whole string is returned.
std::string SkinId(const std::string& skinTemplate) { return skinTemplate.substr(skinTemplate.find_last_of('/') + 1); }

int ReopenUnownedSkins(ChallengeScore& score, const ChallengeStageLevelData& levels,
                       const std::function<bool(const std::string&)>& owned) {
    int reopened = 0;
    for (Score& s : score.stageScores) {
        // Stage numbers start at 1 and the table at 0; records whose stage is outside the table
        // are skipped.
        const int i = s.stageNo - 1;
        if (!s.isGetInitialReward || i < 0 || i >= static_cast<int>(levels.levels.size())) continue;
        const auto& reward = levels.levels[static_cast<size_t>(i)].initialReward;
        if (reward.type != Type::Skin || !reward.IsInitialReward() || owned(SkinId(reward.skin))) continue;
        s.isGetInitialReward = false;
        ++reopened;
    }
    return reopened;
}

bool BadgeShown(const ChallengeScore& score, int levelCount, const std::function<bool(int)>& released) {
    for (int stage = 1; stage <= levelCount; ++stage) {
        const Score* s = score.Find(stage);
        // Once a score exists, only its reward flag matters; released is asked just for stages
        // without one.
        if (s ? !s->isGetInitialReward : released(stage)) return true;
    }
    return false;
}

RewardView ShowInitialReward(bool released, const ChallengeStageLevelData::ChallengeLevelData& level, const Score* score) {
    const bool taken = score && score->isGetInitialReward;
    const bool locked = !released;
    const auto& reward = level.initialReward;
    RewardView v;
    if (!reward.IsInitialReward()) {
        v.iconOverlay = locked;
        v.amount = level.coinWin;
        return v;
    }
    v.iconOverlay = locked || taken;
    v.getText = taken;
    if (reward.type == Type::Coin) {
        v.coinRewardBG = !taken;
        v.amount = taken ? level.coinWin : reward.coinWin;
        return v;
    }
    v.rewardIcon = true;
    v.coinRewardBG = !taken && reward.coinWin > 0;
    // A skin worth 0 coins on a stage paying 50 shows 50 on the plain background; with 200 coins
    // of its own it shows 200 highlighted until taken, then 50.
    v.amount = taken ? level.coinWin : (reward.coinWin > 0 ? reward.coinWin : level.coinWin);
    v.andText = !taken;
    v.andTextOverlay = locked;
    return v;
}

std::optional<float> ScrollTarget(float cellX, float cellRectX, float cellWidth, float viewportWidth, float contentWidth) {
    // Also keeps the divisor below above zero.
    if (contentWidth <= viewportWidth) return std::nullopt;
    // With a viewport of 1000 and content of 3000, a cell centred at 1500 gives (1500 - 500) /
    // 2000 = 0.5. One centred at 200 gives -0.15, clamped to 0.
    const float t = (cellX + cellRectX + cellWidth / 2.0f - viewportWidth / 2.0f) / (contentWidth - viewportWidth);
    return std::clamp(t, 0.0f, 1.0f);
}

}  // namespace challenge_rules
