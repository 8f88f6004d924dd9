// Shows the start button while the player has drawn enough ink; the special blade shows it for good.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "frontend/TopSceneController.h"
#include "tops/DrawLine.h"

class DrawLine;
class TopSceneController;

class GameStartButton : public engine::Component {
public:
    static constexpr float kRevealInk = 0.3f;

    engine::Ref<engine::ui::CanvasGroup> defaultCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> challengeCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> allHideCanvasGroup;
    engine::Ref<engine::ui::Button> defaultStartButton;
    engine::Ref<engine::ui::Button> challengeStartButton;
    engine::Ref<TopSceneController> controller;
    engine::Ref<DrawLine> drawLine;
    bool isShow = false;

    void Start() override;
    void OnDestroy() override;

    void DrawAction(float fill);
    void ForceSwitchButton();
    void SwitchButton();

private:
    int barSubscription_ = 0;
    int forceSubscription_ = 0;
    bool forced_ = false;
    // Held by id: at scene teardown either may already be gone.
    engine::Ref<DrawLine> drawLineRef_;
    engine::Ref<TopSceneController> controllerRef_;
};
