// The first battle's tutorial: after "Fight" the tops wait until the player swipes across the marked area.
#pragma once
#include "battle/BattleTutorial.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "ui/TutorialCaption.h"
#include "ui/TutorialMask.h"
#include "ui/TutorialTouch.h"

class InGameController;

class TutorialLoaderInGame : public engine::Component {
public:
    engine::Ref<engine::GameObject> tutorialObject;
    bool awoke = false;
    void Start() override;
};

class TutorialInGameManager : public engine::Component, public BattleTutorial {
public:
    // The swipe area in viewport units: the table above the drawing panel's place.
    static constexpr glm::vec4 kSwipeArea{0.1f, 0.3f, 0.8f, 0.3f};

    float drawStartTime = 1.0f;
    float startWaitSeconds = 0.5f;
    float fadeinTime = 0.2f;
    engine::Ref<InGameController> InGameController_;
    engine::Ref<engine::GameObject> tutorialFinger;
    engine::Ref<TutorialMask> baseMask;
    engine::Ref<TutorialTouch> checkSwipe;
    engine::Ref<TutorialCaption> drawFontMain, drawFontSub;
    bool tutorialStarted = false;

    void StartDrawFont() override;
    void afterCheck();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    static engine::GameObject* Build(engine::Transform* parent);

private:
    engine::Routine DrawFontSequence();
    engine::Routine DoneSequence();
    bool checked_ = false;
    float fingerTime_ = 0.0f;
};
