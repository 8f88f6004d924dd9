// The battle's special-attack control: a gauge the player's hits fill, a button when it is full, the timed burst.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "tops/BladeFeature.h"
#include "tops/SpecialAttackBar.h"
#include <nlohmann/json.hpp>

namespace engine::ui { class Button; class Text; }
class InGameController;
class SpecialGauge;
class SpecialGlow;

class UISpecialButton : public engine::Component, public SpecialBladeFeature {
public:
    engine::Ref<engine::GameObject> UIChargeButton;  // the gauge, shown while charging
    engine::Ref<SpecialGauge> SPGaugeMat;            // what draws the gauge
    engine::Ref<engine::ui::Text> gaugeLabel;
    engine::Ref<engine::ui::Button> UISPButton;      // shown when the bar is full
    engine::Ref<SpecialGlow> ActiveStartEF;          // the ring thrown when the bar becomes full
    engine::Ref<engine::GameObject> ActiveEF;        // the halo while it stays full
    engine::Ref<engine::GameObject> Popup;           // the control's root, hidden until the fight begins
    engine::Ref<InGameController> inGameController;

    float SPGaugeRate = 0.0f, SPGaugeRateOld = 0.0f;
    float AnimationHitVolume = 0.1f;
    float AnimateTimeSetting = 0.2f;
    float AnimateExpansionPercentage = 0.35f;
    bool SpecialTime = false;
    bool Aniamting = false;
    float timeOfSpecialAttack = special_attack::kDefaultBurstSeconds;

    // The gauge's shown value at a point of a gain's animation: a rise past the target by the overshoot,
    // then a settle onto it. progress 0..1; expansion is the share of the animation spent rising.
    static float GaugeValue(float from, float to, float overshoot, float progress, float expansion);

    // Shows the control once the fight begins (when the feature is on for this battle).
    void Show();
    // The result screens cover the finished battle: the gauge, of no use any more, leaves with it.
    void Hide();
    // The button: the burst, when the bar is full and the battle is not decided.
    void playSpecialTime();
    // Adds to the bar; force also ends a running burst's block (a rematch starts with a full bar).
    void RevertBattle(float value, bool force);

    // SpecialBladeFeature: the player's hits and a special-blade battle's start.
    void AddSpecialBar(float amount) override;
    void SpecialBladeStarted() override;

    // The control, built in the battle canvas.
    static UISpecialButton* Create(engine::Transform* canvas);
    // {"shown", "visible", "ready", "burst"} of the battle's control (null outside a battle).
    static nlohmann::json DumpJson();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Burst();
    void SetAura(bool on);
    void SetBurning(bool on);
    bool Ready() const;

    float clock_ = 0.0f;
    bool wasReady_ = false;
    bool live_ = false;
};
