// Which skin a won battle reveals: the accepted VIP challenger, or a challenge stage's untaken skin reward.
#include "progression/VipChallenge.h"
#include "battle/InGameController.h"
#include "platform/core/Services.h"
#include "state/ChallengeStageTables.h"
#include "state/Data.h"
#include "state/LevelTable.h"

bool VipChallenge::IsChallengeReward() { return !Data::IsVipChallengerAccepted && Data::IsChallengeStage; }

std::optional<std::string> VipChallenge::DueSkin() {
    if (Data::IsVipChallengerAccepted) {
        if (TopVipInfo) return TopVipInfo->ID;
        return std::nullopt;
    }
    if (!Data::IsChallengeStage) return std::nullopt;
    for (const auto& s : Data::ChallengeScore().stageScores)
        if (s.stageNo == Data::CurrentChallengeLevel && s.isGetInitialReward) return std::nullopt;
    const InGameController* game = engine::Services::Find<InGameController>();
    const ChallengeStageLevelData* table = game && game->levelTable ? game->levelTable->ChallengeLevel() : nullptr;
    const auto* level = table ? table->GetChallengeLevel(Data::CurrentChallengeLevel - 1) : nullptr;
    if (!level || !level->initialReward.IsInitialReward() || level->initialReward.type != ChallengeStageLevelData::InitialRewardType::Skin ||
        level->initialReward.skin.empty())
        return std::nullopt;
    // The table names a top template; the store item is its object's name, the path's last part.
    const std::string& skin = level->initialReward.skin;
    return skin.substr(skin.find_last_of('/') + 1);
}
