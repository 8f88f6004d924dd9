// The first-run drawing hint: one tap hides the hand at once; the hint object goes a little later.
#include "tops/TutorialManagerInGameDraw.h"
#include "tops/DrawLine.h"
#include "tops/UtilityToucher.h"

void TutorialManagerInGameDraw::Start() {
    if (tutorialDlawObj) tutorialDlawObj->SetActive(false);
    armed_ = true;
    StartRoutine(Appear());
}

engine::Routine TutorialManagerInGameDraw::Appear() {
    co_await engine::Wait(0.01);
    armed_ = true;
    if (tutorialDlawObj) tutorialDlawObj->SetActive(true);
    if (drawLine) drawLine->ShowTutorial();
}

void TutorialManagerInGameDraw::Update() {
    if (!armed_ || leaving_ || !UtilityToucher::GetMouseDown()) return;
    leaving_ = true;
    armed_ = false;
    if (drawLine) drawLine->HideTutorial();
    StartRoutine(Leave());
}

engine::Routine TutorialManagerInGameDraw::Leave() {
    co_await engine::Wait(0.1);
    co_await engine::Wait(2.0);
    gameObject().SetActive(false);
}
