// The default hooks: everything is read from the battle controller of the running scene.
#include "battle/BattleLink.h"
#include "battle/GameObjectManager.h"
#include "battle/InGameController.h"
#include "platform/render/Camera.h"
#include "tops/DrawArea.h"
#include "tops/DrawLine.h"

namespace {
// Gives the arena, camera and display a set of static hooks into the running battle. Reset fills
// them with lambdas that look the controller up again on each call, so a scene change needs no
// rebinding. With no controller they answer with null, zero or false, or do nothing.
InGameController* Controller() { return InGameController::instance; }
}  // namespace

std::function<MapController*()> BattleLink::stage;
std::function<int()> BattleLink::readyMs;
std::function<void()> BattleLink::ShowFight;
std::function<engine::Transform*()> BattleLink::player;
std::function<void()> BattleLink::TimeUp;
std::function<bool()> BattleLink::isEnded;
std::function<std::vector<std::string>()> BattleLink::brushHitSounds;
std::function<std::optional<float>()> BattleLink::drawPanelTopViewportY;

// Overwrites hooks a test has put in, so calling it afterwards restores the defaults.
void BattleLink::Reset() {
    stage = [] { return Controller() ? Controller()->stage : nullptr; };
    readyMs = [] { return Controller() ? Controller()->readyFightData().ready : 0; };
    ShowFight = [] { if (Controller()) Controller()->ShowFight(); };
    player = []() -> engine::Transform* {
        return Controller() && Controller()->player ? &Controller()->player->transform() : nullptr;
    };
    TimeUp = [] { if (Controller()) Controller()->TimeUp(); };
    isEnded = [] { return Controller() && Controller()->isEnded(); };
    brushHitSounds = [] { return std::vector<std::string>{}; };
    drawPanelTopViewportY = []() -> std::optional<float> {
        engine::GameObject* panel = GameObjectManager::DrawLine();
        DrawLine* draw = panel ? panel->GetComponent<DrawLine>() : nullptr;
        // An empty result tells the caller there is no usable panel edge, which differs from an
        // edge at height 0.
        if (!draw || !draw->GetCamera() || !draw->GetCollider()) return std::nullopt;
        // The upper corner of the collider's bounds goes through the panel's own camera.
        return draw->GetCamera()->WorldToViewportPoint(draw->GetCollider()->bounds().max).y;
    };
}

namespace {
// Hooks are usable from the first frame, before any scene has asked for them.
const bool kInstalled = (BattleLink::Reset(), true);
}  // namespace
