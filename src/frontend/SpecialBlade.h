// The menu's special-blade button: uses left (free ones first, then refills by video), and skipping the drawing.
#pragma once
#include "platform/core/GameObject.h"
#include "state/Records.h"

namespace engine::ui { class Button; class Text; }
class BladeBadge;
class BladeEmblem;
class TopSceneController;

class SpecialBlade : public engine::Component {
public:
    engine::Ref<BladeBadge> icon;          // the play or video badge
    engine::Ref<engine::ui::Text> textLabel;  // uses left
    engine::Ref<BladeEmblem> emblem;
    engine::Ref<engine::ui::Button> challengeStageButton;  // hidden while the blade is chosen (unless allowed)
    engine::Ref<engine::ui::Button> endlessModeButton;     // hidden while the blade is chosen
    engine::Ref<TopSceneController> topSceneController;
    engine::Ref<engine::ui::Button> button;
    bool _interactable = true;
    ::SpecialBladeEvent currentEvent;

    void ButtonClicked();
    void OnAdsClosed(bool completed);
    // Whether the button is offered here and what it shows; also clears a finished special-blade run.
    void CheckEnable();
    // The challenge switch of the menu: the button stands only outside challenge mode.
    void SwitchButton();

    // The button on the menu's right rail, wired to the scene's controller.
    static SpecialBlade* Create(engine::Transform* canvas, TopSceneController* controller);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // One use: counted (once, as free or as paid), the battle set to the blade, the menu switched.
    void Activate(bool paidByAdvert);
    void ShowCount(int count);
    bool live_ = false;
};
