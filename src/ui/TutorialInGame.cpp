// Runs the battle tutorial: dim, caption and hand after "Fight", tops held until the first swipe, then done for good.
#include "ui/TutorialInGame.h"
#include "battle/InGameController.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/ui/Factory.h"
#include "state/Data.h"
#include "state/Localization.h"
#include "ui/TutorialTop.h"
#include <cmath>

namespace ui = engine::ui;
using engine::GameObject;

// Shows the battle tutorial if it is still due and leads the player through one swipe. The loader
// activates the tutorial object, whose manager registers itself as the BattleTutorial service and
// waits for StartDrawFont. That starts the sequence which freezes the tops and shows caption and
// hand. A press in the marked area then reaches afterCheck, which releases the tops and starts the
// closing sequence, where the tutorial is recorded as ended and its object hidden.
void TutorialLoaderInGame::Start() {
    awoke = true;
    if (!tutorialObject || !TutorialLoader::Due()) return;
    tutorialObject->SetActive(true);
    engine::EventLog::Emit("tutorial", {{"name", "battle"}, {"step", "shown"}});
}

// Bound under the interface type, which is how TutorialLoader::Showing finds it and reports
// "battle".
void TutorialInGameManager::OnEnable() { engine::Services::Bind<BattleTutorial>(this); }
void TutorialInGameManager::OnDisable() { engine::Services::Unbind<BattleTutorial>(this); }

void TutorialInGameManager::Start() {
    if (!InGameController_) InGameController_ = engine::Services::Find<InGameController>();
    if (tutorialFinger) tutorialFinger->SetActive(false);
    if (baseMask) baseMask->baseAlpha = 0.0f;
    if (checkSwipe) {
        engine::Ref<TutorialInGameManager> self = this;
        // Set before the setup call, because TapObserberSetup ends by copying the handlers into
        // the tap observer. The tap handler fires when a press begins inside the area, not on its
        // release. The Ref lets the callback do nothing once the manager is gone.
        checkSwipe->touchTapFunc = [self] { if (self) self->afterCheck(); };
        checkSwipe->TapObserberSetup();
    }
}

void TutorialInGameManager::StartDrawFont() { StartRoutine(DrawFontSequence()); }

engine::Routine TutorialInGameManager::DrawFontSequence() {
    co_await engine::Wait(1.5f);
    // The fade runs beside this routine and first waits startWaitSeconds, so with the defaults the
    // dim rises from about 2.0 to 2.2 seconds after the start, later than the caption at about
    // 1.5.
    if (baseMask) StartRoutine(MaskAlphaChanger(baseMask, &TutorialMask::baseAlpha, fadeinTime, 1.0f, startWaitSeconds));
    co_await engine::Wait(0.0f);
    // Measures the area again, so the pixel rectangle matches the screen size at this moment.
    if (checkSwipe) checkSwipe->TapObserberSetup();
    // The controller held the tops since "Ready"; they stay held here until the swipe.
    if (InGameController_) InGameController_->FreezeAll(true);
    if (drawFontMain) drawFontMain->SetTrigger("draw");
    co_await engine::Wait(0.1f);
    if (tutorialFinger) tutorialFinger->SetActive(true);
    // From here on afterCheck accepts a press; earlier ones are dropped.
    tutorialStarted = true;
    engine::EventLog::Emit("tutorial", {{"name", "battle"}, {"step", "waiting"}});
}

void TutorialInGameManager::afterCheck() {
    // A press before the banner has gone, or before the hand shows, is not the swipe asked for.
    if (checked_ || !tutorialStarted || !InGameController_ || !InGameController_->IsStart()) return;
    // Set before anything else happens, so further presses cannot release the tops or start
    // DoneSequence a second time.
    checked_ = true;
    InGameController_->FreezeAll(false);
    InGameController_->Tut_DrawFontDone();
    if (tutorialFinger) tutorialFinger->SetActive(false);
    engine::EventLog::Emit("tutorial", {{"name", "battle"}, {"step", "swiped"}});
    StartRoutine(DoneSequence());
}

engine::Routine TutorialInGameManager::DoneSequence() {
    co_await engine::Wait(0.1f);
    if (drawFontMain) drawFontMain->SetTrigger("erase");
    // Both captions sit at the same height. The first needs 0.25 seconds to fade out, so this wait
    // keeps them from overlapping.
    co_await engine::Wait(0.3f);
    if (drawFontSub) drawFontSub->SetTrigger("draw");
    if (baseMask) StartRoutine(MaskAlphaChanger(baseMask, &TutorialMask::baseAlpha, fadeinTime, 0.0f, 1.2f));
    // The dim starts to fade 1.2 seconds from here and is gone at 1.4. The wait totals 1.9 with
    // the default fadeinTime, which leaves the closing caption up for another half second.
    co_await engine::Wait(fadeinTime + 1.7f);
    // Written at the end, so a player who leaves midway gets the tutorial again:
    // TutorialLoader::Due reads this flag.
    Data::IsTutorialEnded(true);
    engine::EventLog::Emit("tutorial", {{"name", "battle"}, {"step", "done"}});
    gameObject().SetActive(false);
}

void TutorialInGameManager::Update() {
    if (!tutorialFinger || !tutorialFinger->activeSelf()) return;
    // The hand sweeps across the area and back, a little faster on the way out.
    fingerTime_ += engine::Time::deltaTime;
    const float phase = std::fmod(fingerTime_, 1.6f) / 1.6f;
    // The first 0.96 seconds of the 1.6 second cycle carry x from 0 to 1, the remaining 0.64 bring
    // it back. At 0.48 seconds phase is 0.3 and x is 0.5; at 1.28 phase is 0.8 and x is 0.5 again.
    const float x = phase < 0.6f ? phase / 0.6f : 1.0f - (phase - 0.6f) / 0.4f;
    // Smoothstep slows the hand at both ends: x of 0.25 becomes about 0.156, which places it near
    // -206 instead of -150.
    const float eased = x * x * (3.0f - 2.0f * x);
    if (auto* rt = tutorialFinger->GetComponent<ui::RectTransform>()) rt->anchoredPosition = {-300.0f + 600.0f * eased, 0.0f};
}

GameObject* TutorialInGameManager::Build(engine::Transform* parent) {
    auto* canvas = ui::MakeCanvas("TutorialInGame", 25);
    GameObject* root = &canvas->gameObject();
    if (parent) root->transform().SetParent(parent, false);
    // The loader sits on the root, which stays active, because the object it has to switch on
    // starts inactive.
    auto* loader = root->AddComponent<TutorialLoaderInGame>();

    ui::RectTransform* object = ui::MakeNode(root, "tutorialObject", ui::Placing::Fill());
    GameObject* tutorial = &object->gameObject();
    loader->tutorialObject = tutorial;
    auto* manager = tutorial->AddComponent<TutorialInGameManager>();

    TutorialMask* mask = TutorialMask::Build(&tutorial->transform(), "baseMask");
    mask->hole = [] { return std::optional<glm::vec4>(kSwipeArea); };
    manager->baseMask = mask;

    ui::RectTransform* area = ui::MakeNode(tutorial, "checkSwipe", ui::Placing::Fill());
    // The observer is added before TutorialTouch, whose Awake looks for it on the same object.
    area->gameObject().AddComponent<TapObserver>();
    auto* touch = area->gameObject().AddComponent<TutorialTouch>();
    // The same rectangle as the mask's hole, so the bright area is the one that reacts. On a 1000
    // by 2000 screen it starts at pixel (100, 600) and measures 800 by 600.
    touch->area = [] { return std::optional<glm::vec4>(kSwipeArea); };
    manager->checkSwipe = touch;

    // The hand: a fingertip ring over a pointing finger and palm, sweeping across the area.
    ui::RectTransform* hand = ui::MakeNode(area, "tutorialFinger", ui::Placing::At({0.5f, 0.5f}, {0, 0}, {220, 300}));
    auto part = [&](const char* name, ui::Shape shape, glm::vec2 pos, glm::vec2 size, glm::vec4 colour) {
        ui::Image* img = ui::MakeImage(hand, name, shape, ui::Placing::At({0.5f, 0.5f}, pos, size), colour);
        img->raycastTarget = false;
        return img;
    };
    part("fingerRing", ui::Shape::Ring, {0, 110}, {150, 150}, ui::Hex(0xFFFFFF, 0.8f));
    // A radius of half the 70 unit width gives the finger fully round ends.
    part("fingerTip", ui::Shape::RoundedRect, {0, 40}, {70, 170}, ui::Hex(0xFFE1C8))->cornerRadius = 35.0f;
    part("palm", ui::Shape::RoundedRect, {15, -70}, {150, 140}, ui::Hex(0xFFE1C8))->cornerRadius = 50.0f;
    manager->tutorialFinger = &hand->gameObject();

    manager->drawFontMain = TutorialCaption::Build(&tutorial->transform(), "drawFontMain", "tutorial.swipe", 1300, 80);
    manager->drawFontSub = TutorialCaption::Build(&tutorial->transform(), "drawFontSub", "tutorial.swipeDone", 1300, 80);
    tutorial->SetActive(false);
    return root;
}
