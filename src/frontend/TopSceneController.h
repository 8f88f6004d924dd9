// The conductor of the menu scene: entry checks, starting a battle, the end-of-league sequence.
#pragma once
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Controls.h"
#include "progression/LeagueEndSequence.h"
#include "tops/DrawPanelServices.h"
#include <array>
#include <string>

class DrawLine;

class TopSceneController : public engine::Component, public LeagueEndSequence, public ClearLinesButton {
public:
    // Offer templates; the offers are made only once a feature registers them.
    std::string VipChallengerGroupPrefab = "Prefabs/UI/VipChallengerGroup";
    std::string BonusStageGroupPrefab = "Prefabs/UI/BonusStageGroup";
    engine::Ref<engine::ui::Button> ButtonClearLines;
    engine::Ref<engine::ui::Button> ButtonAutoDrawing;
    engine::Ref<engine::ui::Button> ButtonBrush;
    engine::Event<> forceSwitchButton;
    engine::Event<> OnLastLeagueFinish;
    engine::Ref<engine::Transform> uiCanvasScreenSpace;  // the menu's overlay canvas, made with the scene
    engine::Ref<DrawLine> drawLine;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartGame();
    void SpecialBlade();
    // After the bracket animation, the reward panel and declined offers: what comes after a won league.
    void TournamentMoveCompleted() override;
    // ClearLinesButton: the drawing panel says when there is something to clear.
    void SetActiveButtonClearLines(bool active) override;
    // The brush button stands beside the drawing panel; until the store brings one, the panel itself
    // stands in for it in the show/hide rules of the clear and auto-drawing buttons.
    bool BrushButtonShown() const;

    // "L-B" to the league position from which interstitials run; a part that does not parse is 0.
    static std::array<int, 2> ParseAdStartStage(const std::string& text, std::array<int, 2> previous);
    // One use of a paid brush, when a drawing goes into battle with it.
    static void SpendBrushUse();

    // Which step of the sequence ran last (for tests and the event log).
    std::string lastStep;

private:
    bool starting_ = false;
    bool redirected_ = false;
};
