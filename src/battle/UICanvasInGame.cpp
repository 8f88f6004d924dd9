// In-game canvas: level label, bonus clock, rock counter and the special-blade offer.
#include "battle/UICanvasInGame.h"
#include "state/Localization.h"
#include "battle/BattleFlow.h"
#include "common/Global.h"
#include "battle/UILevel.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Factory.h"
#include "platform/core/Services.h"
#include "services/RewardedVideo.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "tops/SpecialBladeIcons.h"
#include "tops/SpecialBladeRules.h"
#include <cstdio>

namespace ui = engine::ui;

// Runs the battle's overlay through three phases. Create wires the fields while the object is
// inactive, Awake hides the optional parts, and Start brings back the clock and rock counter for
// an accepted bonus stage. ShowReady may then offer the special blade until GameStart withdraws it
// and lets the clock run. Accepting the offer freezes game time for a rewarded video, and
// OnAdsClosed either restores the offer or applies the blade and reloads the scene.
bool UICanvasInGame::SpecialBladeOpen(const std::string& startStage, int currentLevel, int currentSubLevel) {
    return special_blade::StageReached(startStage, currentLevel, currentSubLevel, 0);
}

// Plain seconds with two decimals and no minutes: 75.5 reads "75.50".
std::string UICanvasInGame::ClockText(float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(seconds));
    return buf;
}

void UICanvasInGame::Awake() {
    // Without this service live_ is not set here, nothing is hidden or hooked up, and Start relies
    // on live_ to stay idle too.
    if (!engine::Services::Find<ThirdPartySDK>()) return;
    live_ = true;
    // Looks the label up only when it was not wired by hand; the search includes inactive
    // children.
    if (UITextRockCount && !TextRockCount) TextRockCount = UITextRockCount->GetComponentInChildren<ui::Text>(true);
    if (UITextTime && !TextTimeLabel && UITextTime->transform().childCount() > 0)
        TextTimeLabel = UITextTime->transform().GetChild(0)->gameObject().GetComponent<ui::Text>();
    if (UITextRockCount) UITextRockCount->SetActive(false);
    if (UITextTime) UITextTime->SetActive(false);
    if (buttonSpecialBlade) {
        // Stays hidden until ShowReady finds every condition met.
        buttonSpecialBlade->gameObject().SetActive(false);
        buttonSpecialBlade->onClick.Add([this] { specialBladeClick(); });
    }
}

void UICanvasInGame::Start() {
    if (!live_ || !Data::IsBonusStageAccepted) return;
    // The full time is shown at once but does not count down until GameStart.
    remainingTime = static_cast<float>(Quorvane::DataConfig::Get_Quorvane_BonusStage_Time());
    if (TextTimeLabel) TextTimeLabel->text = ClockText(remainingTime);
    if (UITextTime) UITextTime->SetActive(true);
    if (UITextRockCount) UITextRockCount->SetActive(true);
}

void UICanvasInGame::Update() {
    // Only the bonus stage has a clock; a league battle has no time limit.
    if (!gameStarted || !TextTimeLabel || !Data::IsBonusStageAccepted) return;
    const BattleFlow* battle = engine::Services::Require<BattleFlow>();
    // With no battle found the clock simply keeps running.
    bool ended = battle && battle->isEnded();
    // The test for time left also makes TimeUp fire once: after the clamp to zero this block is
    // not entered again.
    if (remainingTime > 0.0f && !ended) {
        remainingTime -= engine::Time::deltaTime;
        if (remainingTime <= 0.0f) {
            // Clamped before the label is written; otherwise 0.01 s left and a frame of 0.016 s
            // would print "-0.01".
            remainingTime = 0.0f;
            TimeUp();
        }
    }
    TextTimeLabel->text = ClockText(remainingTime);
}

void UICanvasInGame::GameStart() {
    gameStarted = true;
    // The blade can only be chosen before the fight, as taking it reloads the scene.
    if (buttonSpecialBlade) buttonSpecialBlade->gameObject().SetActive(false);
}

void UICanvasInGame::SetTextLevel() {
    if (UITextLevel) UITextLevel->SetTextLevel();
}

void UICanvasInGame::setTextRockCount(const std::string& text) {
    if (TextRockCount) TextRockCount->text = text;
}

void UICanvasInGame::TimeUp() {
    if (auto* battle = engine::Services::Require<BattleFlow>()) battle->TimeUp();
}

void UICanvasInGame::ShowReady() {
    if (!buttonSpecialBlade) return;
    // No offer when the blade is already active or the battle is a bonus, VIP challenger or
    // challenge stage.
    if (Data::IsSpecialBlade || Data::IsBonusStageAccepted || Data::IsVipChallengerAccepted || Data::IsChallengeStage) return;
    if (!Quorvane::DataConfig::Get_Quorvane_Enabled_BeforeBattle_SpecialBlade()) return;
    if (!SpecialBladeOpen(Quorvane::DataConfig::Get_Quorvane_SpecialBladeStartStage(), Data::CurrentLevel(),
                          Data::CurrentSubLevel()))
        return;
    buttonSpecialBlade->gameObject().SetActive(true);
    // An earlier click may have left the button disabled.
    buttonSpecialBlade->interactable = true;
}

void UICanvasInGame::specialBladeClick() {
    // The click disables the button, so a second one can't request another video while the first
    // is pending.
    if (!buttonSpecialBlade || !buttonSpecialBlade->interactable) return;
    engine::Time::timeScale = 0.0f;
    buttonSpecialBlade->interactable = false;
    if (auto* ads = engine::Services::Require<RewardedVideo>()) {
        // A checked reference rather than a bare this: the video can close after the canvas has
        // been destroyed.
        engine::Ref<UICanvasInGame> self(this);
        ads->ShowRewardedAd([self](bool completed) {
            if (self) self->OnAdsClosed(completed);
        });
    } else {
        // No video service counts as an unfinished video, which undoes the freeze and the disabled
        // button set above.
        OnAdsClosed(false);
    }
}

void UICanvasInGame::OnAdsClosed(bool completed) {
    // Comes before the branch so that game time resumes on both outcomes.
    engine::Time::timeScale = 1.0f;
    if (!completed) {
        // The video was not completed, so the player may try again.
        if (buttonSpecialBlade) buttonSpecialBlade->interactable = true;
        return;
    }
    // The choice and the analytics event come before the reload, which replaces the scene this
    // canvas belongs to.
    special_blade::Choose();
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->AnalyticsLogEventDadPlayReward("special_blade_activate");
    Global::ReloadScene();
}

UICanvasInGame* UICanvasInGame::Create(engine::Transform* parent) {
    // Uses the caller's parent when given, otherwise makes a canvas of its own.
    engine::Transform* canvas = parent ? parent : &ui::MakeCanvas("UICanvasInGameRoot", 5)->transform();
    ui::RectTransform* rootRt = ui::MakeNode(canvas, "UICanvasInGame", ui::Placing::Fill());
    engine::GameObject* root = &rootRt->gameObject();

    // League 1 is only initial text; the UILevel added below holds this label and SetTextLevel
    // refreshes it through that.
    ui::Text* levelText = ui::MakeText(root, "UITextLevel", Tr("battle.league", 1), ui::TextRole::Title,
                                       ui::Placing::At({0.5f, 1.0f}, {0, -150}, {900, 130}), glm::vec4(1.0f));
    levelText->style.outlineWidth = ui::style::kNumberOutline;
    auto* level = levelText->gameObject().AddComponent<UILevel>();
    level->TextLevel = levelText;
    // Stands in for the league label in a VIP challenger battle (the label swaps itself for it).
    ui::Text* vipLabel = ui::MakeText(root, "UITextLevelChallenger", Tr("vip.title"), ui::TextRole::Title,
                                      ui::Placing::At({0.5f, 1.0f}, {0, -150}, {900, 130}), ui::style::kCoin);
    vipLabel->style.outlineWidth = ui::style::kNumberOutline;
    // Shares the league label's place exactly, so the two must not show together.
    vipLabel->gameObject().SetActive(false);

    ui::RectTransform* clockRt = ui::MakeNode(&root->transform(), "UITextTime", ui::Placing::At({0.5f, 1.0f}, {0, -290}, {420, 130}));
    // The 20 seconds are initial text; Start writes the configured time over it.
    ui::Text* clock = ui::MakeText(&clockRt->gameObject(), "TextTimeLabel", ClockText(20.0f), ui::TextRole::Number,
                                   ui::Placing::Fill(), ui::style::kCoin);
    clock->style.outlineWidth = ui::style::kNumberOutline;

    ui::RectTransform* rockRt = ui::MakeNode(&root->transform(), "UITextRockCount", ui::Placing::At({0.0f, 1.0f}, {260, -290}, {420, 100}));
    ui::Text* rocks = ui::MakeText(&rockRt->gameObject(), "TextRockCount", "", ui::TextRole::Body, ui::Placing::Fill(),
                                   glm::vec4(1.0f));
    rocks->style.outlineWidth = ui::style::kNumberOutline;

    // Low on the screen, clear of the arena and the Ready banner; the menu button's purple, emblem and a
    // video badge, since this offer always costs a video.
    ui::Button* blade = ui::MakeButton(root, "buttonSpecialBlade", Tr("battle.specialBlade"), ui::ButtonStyle::Secondary,
                                       {0, -620}, {760, 170});
    if (auto* img = blade->gameObject().GetComponent<ui::Image>()) img->color = ui::Hex(0x6A3DF0);
    // The label is found by the button's name plus "Label", so renaming the button silently drops
    // these insets, which keep the text clear of the emblem.
    if (engine::Transform* label = blade->transform().Find("buttonSpecialBladeLabel"))
        if (auto* rt = label->gameObject().GetComponent<ui::RectTransform>()) rt->Stretch({150, 8, 24, 8});
    ui::MakeNode(blade, "emblem", ui::Placing::At({0.0f, 0.5f}, {95, 0}, {130, 130}))->gameObject().AddComponent<BladeEmblem>();
    ui::MakeNode(blade, "videoBadge", ui::Placing::At({1.0f, 1.0f}, {-16, -16}, {72, 72}))->gameObject().AddComponent<BladeBadge>();

    // Fields are wired before the component wakes, as the scene would have them.
    root->SetActive(false);
    auto* self = root->AddComponent<UICanvasInGame>();
    self->UITextTime = &clockRt->gameObject();
    self->TextTimeLabel = clock;
    self->UITextRockCount = &rockRt->gameObject();
    self->TextRockCount = rocks;
    self->buttonSpecialBlade = blade;
    self->UITextLevel = level;
    // Waking must come last: Awake hides the clock, counter and button and hooks the click, and it
    // would skip any field still empty.
    root->SetActive(true);
    return self;
}
