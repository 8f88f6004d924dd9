// The endless menu's start: a free play when one is left (or the wait is over), else one play for a video.
#pragma once
#include "platform/core/GameObject.h"

namespace engine::ui { class Button; class CanvasGroup; }
class DrawLine;

class EndlessModeStartButton : public engine::Component {
public:
    engine::Ref<engine::ui::Button> buttonDefaultStart;
    engine::Ref<engine::ui::Button> buttonAdStart;
    engine::Ref<engine::ui::CanvasGroup> group;      // both buttons; shown once enough ink is drawn
    engine::Ref<engine::ui::CanvasGroup> hintGroup;  // "Draw your wing!" until then
    engine::Ref<DrawLine> drawLine;

    void Start() override;
    void OnDestroy() override;
    // A fresh run checks the free plays; a return from a break always starts free.
    void Initialize(bool freshRun);
    bool AdShown() const { return adMode_; }

private:
    void ShowDefault();
    void ShowAd(bool enabled);
    void Reveal(float ink);
    void StartRun();
    void WatchAd();
    bool adMode_ = false;
    bool shown_ = false;
    bool starting_ = false;
    int barSubscription_ = 0;
};
