// The mystery bonus after a won battle: the gauge fills, and when full a secret skin is revealed to unlock by video.
#pragma once
#include "common/ItemManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Controls.h"
#include "progression/ResultFeatures.h"
#include <functional>
#include <string>

class MysteryBonusPanel : public engine::Component {
public:
    static inline const std::string kTemplate = "Prefabs/UI/MysteryBonus";

    engine::Ref<engine::ui::Image> BarImage;
    engine::Ref<engine::ui::Text> TextPercent;
    engine::Ref<engine::ui::RectTransform> ItemImage;
    engine::Ref<engine::GameObject> body;  // the card holding the four parts below
    engine::Ref<engine::GameObject> ProgressBar, MysteryItem, Buttons, Question;
    engine::Ref<engine::ui::Button> buttonMysteryUnlock;    // the video that unlocks the skin
    engine::Ref<engine::ui::Button> buttonMysteryNoThanks;  // declines it (the gauge starts again)
    float AnimPlayTime = 1.2f;  // seconds of the gauge's fill
    std::string keyStore = "Whirligig";
    ItemInfo itemInfo;

    void Awake() override;
    void Start() override;

    // Runs the gauge for itemInfo; done runs once the panel has closed.
    void Begin(std::function<void()> done);
    void OpenItem();
    void destroySelf();

private:
    engine::Routine PlayPRBarAnimation();
    void ShowFigure(int figure);
    void ShowMysteryItem();
    void ScaleBack03Done();
    void ScaleBack();
    void handleCallback();
    std::function<void()> callback_;
    bool closing_ = false;
    bool adPending_ = false;
};

// The service the win panel calls: skips at once when no secret skin is left, else opens the panel.
class MysteryBonusFeature : public MysteryBonus {
public:
    void Show(std::function<void()> done) override;
};
