// The challenge stages' plain rules: tries, the best time's text, the unlock, the badge, the first-clear reward display.
#pragma once
#include "state/ChallengeStageTables.h"
#include "state/Records.h"
#include <functional>
#include <optional>
#include <string>

namespace challenge_rules {

// The free play button (else the advert button): free tries left, or an advert already watched for this try.
bool PlayButtonShown(int playCount, int freeTries, bool isShowAds);
// Unlocked: bought, or free to open (price 0).
bool IsUnlocked(const ChallengeScore::ChallengeStageScore* score, int price);
// "12.30" for a best time, "" when there is none (-1, or no score).
std::string BestTimeText(const ChallengeScore::ChallengeStageScore* score);

// After a change of the challenge table: a first-clear skin the player no longer owns can be won again.
// Returns how many scores were reopened.
int ReopenUnownedSkins(ChallengeScore& score, const ChallengeStageLevelData& levels,
                       const std::function<bool(const std::string& skinId)>& owned);

// The badge: a stage whose first-clear reward is still to take, or a released stage never played.
bool BadgeShown(const ChallengeScore& score, int levelCount, const std::function<bool(int stageNo)>& released);

// What a cell shows of the stage's reward.
struct RewardView {
    bool rewardIcon = false;     // the reward's own picture (a skin), else the coin picture
    bool iconOverlay = false;    // greyed: locked or already taken
    bool coinRewardBG = false;   // the highlighted coin background (a first-clear amount), else the plain one
    int amount = 0;
    bool andText = false, andTextOverlay = false, getText = false;
};
RewardView ShowInitialReward(bool released, const ChallengeStageLevelData::ChallengeLevelData& level,
                             const ChallengeScore::ChallengeStageScore* score);

// The store item id of a skin reward's top template ("Prefabs/Tops/Top_Vip7" -> "Top_Vip7").
std::string SkinId(const std::string& skinTemplate);

// The horizontal scroll position (0..1) that centres a cell; none when the list does not scroll.
std::optional<float> ScrollTarget(float cellX, float cellRectX, float cellWidth, float viewportWidth, float contentWidth);

}  // namespace challenge_rules
