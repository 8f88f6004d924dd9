// The endless menu scene's controller: the run's arena preview, its title, free plays and the way back.
#pragma once
#include "platform/core/GameObject.h"
#include "tops/DrawPanelServices.h"

namespace engine::ui { class Text; class Button; class CanvasGroup; }
class DrawLine;
class DummyRanking;
class EndlessModeStartButton;

class EndlessmodeScene : public engine::Component, public ClearLinesButton {
public:
    engine::Ref<engine::ui::Button> btBackToHome;
    engine::Ref<engine::ui::Button> btLeaderBoard;
    engine::Ref<engine::ui::Text> txtTittle;
    engine::Ref<engine::ui::Text> txtHighScore;
    engine::Ref<engine::ui::Button> ButtonClearLines;
    engine::Ref<engine::ui::Button> ButtonAutoDrawing;
    engine::Ref<DrawLine> drawLine;
    engine::Ref<engine::ui::CanvasGroup> popupExit;
    engine::Ref<engine::ui::Button> exitYesButton, exitNoButton;
    engine::Ref<EndlessModeStartButton> endlessModeStartButton;
    engine::Ref<DummyRanking> dummyRanking;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void SetActiveButtonClearLines(bool active) override;

    // The arenas an endless run may be fought in (the content table); never empty.
    static std::vector<std::string> EndlessModeLevels();
};

// Fresh runs draw their arena before the scene is built, so the preview and the battle agree.
void PrepareEndlessRun();
