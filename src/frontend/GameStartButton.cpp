// Start-button reveal: shown while 0.3 of the ink or more is drawn (or once the special blade is chosen).
#include "frontend/GameStartButton.h"
#include "frontend/TopSceneController.h"
#include "platform/tween/Tween.h"
#include "state/Data.h"
#include "tops/DrawLine.h"

void GameStartButton::Start() {
    drawLineRef_ = drawLine;
    controllerRef_ = controller;
    engine::ui::CanvasGroup::SetShown(defaultCanvasGroup, false);
    engine::ui::CanvasGroup::SetShown(challengeCanvasGroup, false);
    engine::ui::CanvasGroup::SetShown(allHideCanvasGroup, true);
    isShow = false;
    if (controller) {
        if (defaultStartButton) defaultStartButton->onClick.Add([c = controller] { c->StartGame(); });
        if (challengeStartButton) challengeStartButton->onClick.Add([c = controller] { c->StartGame(); });
        forceSubscription_ = controller->forceSwitchButton.Add([this] { ForceSwitchButton(); });
    }
    if (drawLine) barSubscription_ = drawLine->OnPRBar.Add([this](float fill) { DrawAction(fill); });
    // The challenge-stage switch joins here once challenge stages exist.
}

void GameStartButton::OnDestroy() {
    if (DrawLine* d = drawLineRef_.get(); d && barSubscription_) d->OnPRBar.Remove(barSubscription_);
    if (TopSceneController* c = controllerRef_.get(); c && forceSubscription_) c->forceSwitchButton.Remove(forceSubscription_);
}

void GameStartButton::DrawAction(float fill) {
    if (forced_) return;  // the special blade needs no ink
    if (fill >= kRevealInk && !isShow) {
        isShow = true;
        SwitchButton();
    } else if (fill < kRevealInk && isShow) {
        // A clear (or a new stroke that gave the ink back) takes the wing away: no battle with a bare top.
        isShow = false;
        engine::ui::CanvasGroup::SetShown(defaultCanvasGroup, false);
        engine::ui::CanvasGroup::SetShown(challengeCanvasGroup, false);
        engine::ui::CanvasGroup::SetShown(allHideCanvasGroup, true);
    }
}

void GameStartButton::ForceSwitchButton() {
    if (controller && forceSubscription_) {
        controller->forceSwitchButton.Remove(forceSubscription_);
        forceSubscription_ = 0;
    }
    forced_ = true;
    isShow = true;
    SwitchButton();
}

void GameStartButton::SwitchButton() {
    if (!isShow) return;
    bool challenge = Data::IsChallengeStage;
    engine::ui::CanvasGroup::SetShown(defaultCanvasGroup, !challenge);
    engine::ui::CanvasGroup::SetShown(challengeCanvasGroup, challenge);
    bool champion = Data::IsChampion();
    if (defaultStartButton) defaultStartButton->interactable = !champion;
    if (challengeCanvasGroup) challengeCanvasGroup->interactable = challengeCanvasGroup->interactable && !champion;
    engine::ui::CanvasGroup::SetShown(allHideCanvasGroup, false);
    if (defaultCanvasGroup && !challenge) {
        engine::Transform& t = defaultCanvasGroup->transform();
        t.setLocalScale(glm::vec3(0.8f));
        engine::Tween::Scale(t, glm::vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack);
    }
}
