// The special-attack gauge and burst: fills from the player's hits, fires on a tap, doubles the levels for a few seconds.
#include "battle/UISpecialButton.h"
#include "battle/BattleFlow.h"
#include "battle/InGameController.h"
#include "battle/SpecialGauge.h"
#include "common/GamePlayModeController.h"
#include "common/Global.h"
#include "platform/core/EventBus.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/ui/Factory.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/Localization.h"
#include "tops/SpecialBladeRules.h"
#include "tops/Upgrade.h"
#include <algorithm>

namespace ui = engine::ui;

namespace {
// Keeps the drawn gauge in step with the stored special-attack fill and runs the timed burst.
// AddSpecialBar changes only the stored fill; Update notices the difference and animates the gauge
// towards it. Once the fill is full, Update swaps the gauge for the button, whose tap goes through
// playSpecialTime to Burst. SpecialTime marks a running burst: it stops Update from animating
// gains and makes Ready false. Create wires the widgets before activating the root, because Start
// uses them.
constexpr float kFull = 1.0f;
float Mix(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

float UISpecialButton::GaugeValue(float from, float to, float overshoot, float progress, float expansion) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    // Keeps both legs present and both divisors at 0.01 or more.
    expansion = std::clamp(expansion, 0.01f, 0.99f);
    if (progress >= 1.0f) return to;
    if (progress < expansion) return Mix(from, to + overshoot, progress / expansion);
    return Mix(to + overshoot, to, (progress - expansion) / (1.0f - expansion));
}

void UISpecialButton::Awake() {
    engine::Services::Bind(this);
    // A second binding under the interface lets callers reach this control as SpecialBladeFeature
    // without knowing the class. OnDestroy has to undo both.
    engine::Services::Bind<SpecialBladeFeature>(this);
}

void UISpecialButton::OnDestroy() {
    engine::Services::Unbind(this);
    engine::Services::Unbind<SpecialBladeFeature>(this);
}

void UISpecialButton::Start() {
    SPGaugeRateOld = 0.0f;
    clock_ = AnimateTimeSetting;  // nothing pending: the first frame animates from empty to the stored fill
    if (Popup) Popup->SetActive(false);
    if (UISPButton) UISPButton->onClick.Add([this] { playSpecialTime(); });
    // Endless runs have no gauge.
    live_ = GamePlayModeController::Current() == GamePlayMode::NORMAL;
    if (!live_) gameObject().SetActive(false);
}

void UISpecialButton::Show() {
    if (!live_ || !Popup) return;
    // live_ stays false until Start has run in a normal-mode battle, so an earlier Show has no
    // effect.
    if (special_attack::Enabled(Data::IsChallengeStage)) Popup->SetActive(true);
}

void UISpecialButton::Hide() {
    if (Popup) Popup->SetActive(false);
}

// Turns false as soon as a burst begins, and hits landing during the burst cannot make it true
// before the burst ends.
bool UISpecialButton::Ready() const { return !SpecialTime && special_attack::Fill() >= kFull; }

void UISpecialButton::Update() {
    const float fill = special_attack::Fill();
    clock_ += engine::Time::deltaTime;
    // The lower bound keeps a zero AnimateTimeSetting from dividing by zero; the animation then
    // ends almost at once.
    const float progress = std::min(clock_ / std::max(AnimateTimeSetting, 1e-3f), 1.0f);
    if (SpecialTime) {
        // The burst drives the gauge; gains during it show once it is over.
    } else if (!Aniamting && fill != SPGaugeRateOld) {
        // The target is held for the whole animation. If the fill goes from 0.3 to 0.4 while the
        // gauge is still moving from 0.2 to 0.3, it first settles on 0.3, and a later frame starts
        // a second animation to 0.4.
        SPGaugeRate = fill;
        clock_ = 0.0f;
        Aniamting = true;
    } else if (Aniamting) {
        if (SPGaugeMat) {
            SPGaugeMat->specialPercent =
                GaugeValue(SPGaugeRateOld, SPGaugeRate, AnimationHitVolume, progress, AnimateExpansionPercentage);
            // The hit tint fades slowly at first and faster towards the end: 0.75 is left at half
            // progress, 0 at the end.
            SPGaugeMat->grayHitColPow = 1.0f - progress * progress;
        }
        if (progress >= 1.0f) {
            if (SPGaugeMat) SPGaugeMat->specialPercent = SPGaugeRate;
            // Copied from the fill, not computed, so the exact comparison above finds them equal
            // once the gauge has caught up.
            SPGaugeRateOld = SPGaugeRate;
            Aniamting = false;
        }
    }
    const bool ready = Ready();
    // Plays on the change to ready, not on each ready frame. wasReady_ starts false, so a bar
    // already full at the first update also triggers it.
    if (ready && !wasReady_ && ActiveStartEF) ActiveStartEF->Play();
    wasReady_ = ready;
    if (ActiveEF && ActiveEF->activeSelf() != ready) ActiveEF->SetActive(ready);
    if (UISPButton && UISPButton->gameObject().activeSelf() != ready) UISPButton->gameObject().SetActive(ready);
    // The gauge is the inverse of the button, so equality here means it is in the wrong state. The
    // checks above likewise call SetActive only on a change.
    if (UIChargeButton && UIChargeButton->activeSelf() == ready) UIChargeButton->SetActive(!ready);
}

void UISpecialButton::AddSpecialBar(float amount) {
    if (!special_attack::Enabled(Data::IsChallengeStage)) return;
    const float before = special_attack::Fill();
    // Hits during a burst are stored too and count towards the next bar. The event reads the fill
    // again, so it reports what was stored.
    special_attack::SetFill(special_attack::Gained(before, amount));
    engine::EventLog::Emit("special_bar", {{"fill", special_attack::Fill()}, {"gain", amount}});
}

void UISpecialButton::RevertBattle(float value, bool force) {
    if (force) SpecialTime = false;
    // Unlike AddSpecialBar, a value given during a burst is dropped unless force has cleared the
    // flag.
    if (SpecialTime || !special_attack::Enabled(Data::IsChallengeStage)) return;
    special_attack::SetFill(special_attack::Gained(special_attack::Fill(), value));
}

void UISpecialButton::playSpecialTime() {
    if (SpecialTime || special_attack::Fill() < kFull) return;
    // A decided battle keeps its result: no burst after the win or the loss.
    if (const BattleFlow* battle = engine::Services::Require<BattleFlow>(); !battle || battle->isEnded()) return;
    Global::VibrationHaptic(1);
    StartRoutine(Burst());
}

void UISpecialButton::SetBurning(bool on) {
    if (SPGaugeMat) SPGaugeMat->burning = on;
    if (gaugeLabel) gaugeLabel->text = Tr(on ? "special.burst" : "special.gauge");
    // The drained gauge animates back up to the stored fill from empty.
    if (!on) {
        SPGaugeRateOld = 0.0f;
        // Drops an animation the burst interrupted; otherwise Update would carry on towards its
        // outdated target instead of taking the current fill.
        Aniamting = false;
    }
}

void UISpecialButton::SetAura(bool on) {
    // Create does not set inGameController. Until it is assigned, aura calls do nothing.
    if (InGameController* battle = inGameController.get()) battle->SetActiveVFXAura(on);
}

engine::Routine UISpecialButton::Burst() {
    SpecialTime = true;
    SetAura(true);
    // Looked up once and kept for the whole burst, so the same player object that gets the doubled
    // levels also has them taken away.
    engine::Ref<Upgrade> upgrade;
    if (const BattleFlow* battle = engine::Services::Find<BattleFlow>())
        if (engine::Transform* player = battle->PlayerTop()) upgrade = player->gameObject().GetComponent<Upgrade>();
    if (upgrade) upgrade->SpecialAttack(true);
    // Emptied before the wait begins, so that hits made during the burst add to an empty bar.
    // Clearing it at the end would throw those gains away.
    special_attack::SetFill(0.0f);
    engine::EventLog::Emit("special_attack", {{"phase", "start"}, {"seconds", timeOfSpecialAttack}});
    engine::EventBus::Raise(special_attack::Started{timeOfSpecialAttack});
    // The gauge drains over the burst, so the player sees how long the doubled levels last.
    SetBurning(true);
    // Time is added after each wait, so the burst ends on the first frame that reaches the limit.
    // With a 5-second burst, t = 2 draws the gauge at 0.6. A duration of 0 skips the loop and its
    // division.
    for (float t = 0.0f; t < timeOfSpecialAttack;) {
        co_await engine::NextFrame();
        t += engine::Time::deltaTime;
        if (SPGaugeMat) SPGaugeMat->specialPercent = 1.0f - std::min(t / timeOfSpecialAttack, 1.0f);
    }
    SetBurning(false);
    if (upgrade) upgrade->SpecialAttack(false);
    // No wait separates this from SetBurning(false), so the next Update finds the gauge reset and
    // the flag cleared together.
    SpecialTime = false;
    // A special-blade battle keeps its doubled levels, so it keeps the aura that shows them.
    if (!Data::IsSpecialBlade) SetAura(false);
    engine::EventLog::Emit("special_attack", {{"phase", "end"}});
}

void UISpecialButton::SpecialBladeStarted() {
    // Comes before the SDK check, so the aura shows even when there is no analytics service.
    SetAura(true);
    auto* sdk = engine::Services::Find<ThirdPartySDK>();
    if (!sdk) return;
    sdk->AnalyticsSpecialBladeEvent(special_blade::LevelName(Data::IsChallengeStage, Data::CurrentChallengeLevel,
                                                             Data::CurrentLevel(), Data::CurrentSubLevel()),
                                    Data::SpecialBladeEvent());
}

nlohmann::json UISpecialButton::DumpJson() {
    const UISpecialButton* self = engine::Services::Find<UISpecialButton>();
    if (!self) return nullptr;
    // This is the drawn value, not the stored fill. While a gain overshoots it can pass 1: a rise
    // to 1.0 with 0.1 overshoot peaks at 1.1.
    return {{"shown", self->SPGaugeMat ? self->SPGaugeMat->specialPercent : 0.0f},
            {"visible", self->Popup && self->Popup->activeInHierarchy()},
            {"ready", self->Ready()},
            {"burst", self->SpecialTime}};
}

UISpecialButton* UISpecialButton::Create(engine::Transform* canvas) {
    engine::GameObject* root = engine::GameObject::Create("SpecialAttackGroup", canvas);
    root->AddComponent<ui::RectTransform>()->Stretch();
    root->SetActive(false);  // wired before it wakes

    // Bottom centre, above the reach of a thumb that steers from the lower half.
    ui::RectTransform* popup = ui::MakeNode(root, "Popup", ui::Placing::At({0.5f, 0.0f}, {0, 230}, {640, 180}));

    ui::RectTransform* charge = ui::MakeNode(popup, "UIChargeButton", ui::Placing::At({0.5f, 0.5f}, {40, 0}, {520, 64}));
    auto* gauge = charge->gameObject().AddComponent<SpecialGauge>();
    // The gauge only displays, so touches pass through it.
    gauge->raycastTarget = false;
    ui::Text* label = ui::MakeText(charge, "textSpecialGauge", Tr("special.gauge"), ui::TextRole::Small,
                                   ui::Placing::At({0.5f, 1.0f}, {0, 34}, {520, 50}), glm::vec4(1.0f));
    label->style.bold = true;
    label->style.outlineWidth = ui::style::kNumberOutline;

    ui::RectTransform* glowRt = ui::MakeNode(popup, "ActiveEF", ui::Placing::At({0.5f, 0.5f}, {0, 0}, {560, 160}));
    auto* glow = glowRt->gameObject().AddComponent<SpecialGlow>();
    glow->color = ui::style::kCoin;

    ui::Button* button = ui::MakeButton(popup, "UISPButton", Tr("special.button"), ui::ButtonStyle::Primary, {0, 0}, {560, 160});
    if (auto* img = button->gameObject().GetComponent<ui::Image>()) img->color = ui::Hex(0xFF8A1F);
    ui::RectTransform* boltRt = ui::MakeNode(button, "iconBolt", ui::Placing::At({0.0f, 0.5f}, {80, 0}, {90, 120}));
    boltRt->gameObject().AddComponent<SpecialBoltIcon>()->color = ui::Hex(0xFFF1A8);

    // Hidden until the fight begins; the ready pieces until the bar is full.
    popup->gameObject().SetActive(false);
    button->gameObject().SetActive(false);
    glowRt->gameObject().SetActive(false);
    auto* self = root->AddComponent<UISpecialButton>();
    self->Popup = &popup->gameObject();
    self->UIChargeButton = &charge->gameObject();
    self->SPGaugeMat = gauge;
    self->gaugeLabel = label;
    self->UISPButton = button;
    self->ActiveEF = &glowRt->gameObject();
    self->ActiveStartEF = glow;
    // Must stay last: Start adds the tap handler only if UISPButton is already set, and hides
    // Popup under the same condition.
    root->SetActive(true);
    return self;
}
