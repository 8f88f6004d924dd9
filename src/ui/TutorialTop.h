// The menu's first-run tutorial: the screen darkens around the drawing area and the menu waits for the first stroke.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Controls.h"
#include "ui/TutorialCaption.h"
#include "ui/TutorialMask.h"
#include "ui/TutorialTouch.h"
#include <string>
#include <vector>

class TutorialLoader : public engine::Component {
public:
    engine::Ref<engine::GameObject> tutorialObject;
    std::vector<engine::Ref<engine::ui::Button>> disableButtons;

    // At the first battle position until the battle tutorial has been finished once; not for the
    // bot-steered runs of --autoplay, which nobody watches to learn from.
    static bool Due();
    // The tutorial running in the scene now: "top", "battle" or "" (for the dump).
    static std::string Showing();
    void Start() override;
};

class TutorialTopManager : public engine::Component {
public:
    float maskAlpha = 1.0f;
    float startWaitSeconds = 1.0f;
    float fadeinTime = 1.0f;
    float drawStartTime = 1.0f;
    engine::Ref<TutorialMask> baseMask;       // the dim around the drawing area
    engine::Ref<TutorialMask> spinFocusMask;  // its hollow closes over the drawing area once drawn
    engine::Ref<TutorialTouch> checkDraw;
    engine::Ref<TutorialCaption> drawFontMain, drawFontSub;
    engine::Ref<TutorialLoader> TutorialLoader_;
    std::vector<engine::Ref<engine::ui::Button>> interactableButtons;

    void afterDraw();
    void Start() override;
    // Holds the lock: a feature that sets its own button's state at its start (the store, the challenge
    // switch) must not open a panel under the dim before the first stroke.
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    // The menu tutorial's template: registered by the ui folder, instantiated by the menu.
    static engine::GameObject* Build(engine::Transform* parent);

private:
    engine::Routine Sequence();
    engine::Routine AfterDrawSequence();
    void SetButtons(bool interactable);
    std::vector<TutorialMask*> Masks() const;  // each mask once (one dim may serve as both)
    bool drawn_ = false;
    bool locked_ = false;
};
