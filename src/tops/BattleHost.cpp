// The tops' view of the battle: the running battle controller seen through BattleHost.
#include "tops/BattleHost.h"
#include "battle/GamePlayModeController.h"
#include "battle/InGameController.h"
#include "battle/MapController.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "tops/BotMovement.h"
#include "tops/EnemyRoster.h"
#include <algorithm>

namespace {
class InGameHost final : public BattleHost {
public:
    bool IsStart() const override { return C() && C()->IsStart(); }
    bool isEnded() const override { return C() && C()->isEnded(); }
    bool IsEndlessMode() const override { return C() && C()->gamePlayMode == GamePlayMode::ENDLESS; }
    int IndexOfBot(const BotMovement* bot) const override {
        if (!C()) return -1;
        const auto& bots = C()->SpinnerBots();
        auto it = std::find(bots.begin(), bots.end(), bot);
        return it == bots.end() ? -1 : static_cast<int>(it - bots.begin());
    }
    std::vector<engine::GameObject*> EnemyTargetPositions() const override {
        std::vector<engine::GameObject*> out;
        if (C() && C()->Stage())
            for (engine::Transform* t : C()->Stage()->enemyTargetPositions)
                if (t) out.push_back(&t->gameObject());
        return out;
    }
    const LeagueData::SubLevelData* SubLevel() const override { return C() ? C()->subLevelData : nullptr; }
    bool IsFinalBattle() const override {
        if (!C() || !C()->GetLevelTable()) return false;
        return C()->GetLevelTable()->IsFinalBattle(Quorvane::DataConfig::Get_LevelTableId(), Data::CurrentLevel(),
                                                   Data::CurrentSubLevel());
    }

private:
    static InGameController* C() { return InGameController::instance; }
};
}  // namespace

BattleHost* BattleHost::Current() {
    if (auto* bound = engine::SceneContext::Resolve<BattleHost>()) return bound;
    static InGameHost host;
    return InGameController::instance ? &host : nullptr;
}

const EnemyStatus::EnemyStatusDetail* BattleHost::CustomEnemyFor(const BotMovement* bot) const {
    const LeagueData::SubLevelData* row = SubLevel();
    if (!row || !row->status.IsCustom()) return nullptr;
    return EnemyRoster::At(row->status, IndexOfBot(bot));
}
