// Mystery bonus flow: gauge fill, reveal of a secret skin, unlock by rewarded video or decline; the gauge persists between battles.
#include "progression/MysteryBonusPanel.h"
#include "common/Global.h"
#include "common/Store.h"
#include "common/StoreUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/Templates.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Factory.h"
#include "progression/MysteryGauge.h"
#include "progression/RewardVisuals.h"
#include "progression/UIWin.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/DataConfig.h"

namespace ui = engine::ui;
using engine::GameObject;
using Quorvane::DataConfig;

namespace {
// Runs the mystery bonus from the win to the return to the result flow. The feature picks a secret
// skin, opens the panel and calls Begin, whose routine adds this win's share to the stored gauge.
// Below 100 the card shrinks away; at 100 a chain of tweens reveals the skin and then the buttons,
// and the player watches a video or declines. These paths meet in destroySelf, which restores the
// win panel and runs the caller's callback. The gauge lives in Data, so it outlasts the panel.
void Show(const engine::Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
// The play count and the percentage start over together. The number of unlocks is kept, as it
// feeds into the next gauge's gain.
void EmptyGauge() {
    Data::levelPlayCount(0);
    Data::MysteryBonusPercent(0);
}
}  // namespace

// This has to happen before Begin, whose routine would otherwise see a full gauge and go straight
// to a reveal without counting the new win.
void MysteryBonusPanel::Awake() {
    // A reveal the player never answered (the game was closed on it) costs the full gauge.
    if (Data::MysteryBonusPercent() >= 100) EmptyGauge();
}

void MysteryBonusPanel::Start() {
    if (buttonMysteryUnlock) buttonMysteryUnlock->onClick.Add([this] { OpenItem(); });
    if (buttonMysteryNoThanks) buttonMysteryNoThanks->onClick.Add([this] {
        Global::PlayButtonClick();
        engine::EventLog::Emit("mystery_bonus", {{"step", "declined"}, {"item", itemInfo.ID}});
        destroySelf();
    });
}

// itemInfo must be set before this call, since the reveal reads it. The callback is held until the
// panel closes.
void MysteryBonusPanel::Begin(std::function<void()> done) {
    callback_ = std::move(done);
    Show(body, true);
    StartRoutine(PlayPRBarAnimation());
}

void MysteryBonusPanel::ShowFigure(int figure) {
    if (TextPercent) TextPercent->text = std::to_string(figure) + "%";
    if (BarImage) BarImage->fillAmount = static_cast<float>(figure) / 100.0f;
}

engine::Routine MysteryBonusPanel::PlayPRBarAnimation() {
    float revealDelay = 0.0f;
    // A gauge that is already full skips the fill: the bar stays hidden, the delay stays 0 and the
    // reveal starts directly.
    if (Data::MysteryBonusPercent() < 100) {
        Show(ProgressBar, true);
        revealDelay = 0.75f;
        const int addition = mystery_gauge::Addition(Data::countTimeUnlockMysteryItem(), DataConfig::Get_Quorvane_MysteriousBonus_AdditionValue1(),
                                                     DataConfig::Get_Quorvane_MysteriousBonus_AdditionValue2(),
                                                     DataConfig::Get_Quorvane_MysteriousBonus_ValueSwitchTimes());
        const mystery_gauge::Fill fill = mystery_gauge::Add(Data::MysteryBonusPercent(), addition);
        // Stored before the animation, so a kill half-way keeps the win's share.
        Data::MysteryBonusPercent(fill.after);
        Data::levelPlayCount(Data::levelPlayCount() + 1);
        engine::EventLog::Emit("mystery_bonus", {{"step", "fill"}, {"before", fill.before}, {"after", fill.after}, {"gain", fill.gain}});
        ShowFigure(fill.before);
        const std::vector<int> figures = mystery_gauge::Figures(fill);
        // With AnimPlayTime at 1.2 each wait is 0.08 seconds. The last figure is left out of the
        // loop and shown right after it, so the gauge ends exactly on the stored value; this needs
        // at least one figure in the list.
        for (size_t i = 0; i + 1 < figures.size(); ++i) {
            co_await engine::Wait(AnimPlayTime / 15.0f);
            ShowFigure(figures[i]);
        }
        ShowFigure(figures.back());
    }
    // Read again from Data, so one test serves both a gauge that was full on entry and one this
    // win has just filled.
    if (Data::MysteryBonusPercent() >= 100) {
        ShowFigure(100);
        co_await engine::Wait(revealDelay);
        if (ProgressBar && ProgressBar->activeSelf()) {
            // "ScaleBack02": the gauge makes room for the prize.
            engine::Ref<MysteryBonusPanel> self(this);
            // The next step hangs on the end of the tween. The reference turns null if the panel
            // is destroyed first, and the chain then stops.
            engine::Tween::Scale(ProgressBar->transform(), glm::vec3(0.0f), 0.3f).SetEase(engine::Ease::InBack).OnComplete([self] {
                if (self) self->ShowMysteryItem();
            });
        } else {
            ShowMysteryItem();
        }
    } else {
        // Leaves the new percentage readable for a moment before the card closes.
        co_await engine::Wait(0.75f);
        ScaleBack();
    }
}

void MysteryBonusPanel::ShowMysteryItem() {
    // The panel is created beside the win panel, not inside it, so hiding that one leaves this one
    // visible. Only destroySelf turns it on again, so an exit that bypassed it would leave the
    // result screen hidden.
    if (UIWin::instance) UIWin::instance->gameObject().SetActive(false);
    reward_visuals::SetSkin(ItemImage.get(), itemInfo.ID);
    Show(ProgressBar, false);
    Show(Question, true);
    engine::EventLog::Emit("mystery_bonus", {{"step", "reveal"}, {"item", itemInfo.ID}});
    // "ScaleBack03": the question mark pops, then the prize takes its place.
    if (Question) {
        Question->transform().setLocalScale(glm::vec3(0.4f));
        engine::Ref<MysteryBonusPanel> self(this);
        engine::Tween::Scale(Question->transform(), glm::vec3(1.15f), 0.45f).SetEase(engine::Ease::OutBack).OnComplete([self] {
            if (!self) return;
            Show(self->Question, false);
            Show(self->MysteryItem, true);
            if (self->MysteryItem) {
                self->MysteryItem->transform().setLocalScale(glm::vec3(0.3f));
                engine::Tween::Scale(self->MysteryItem->transform(), glm::vec3(1.0f), 0.4f).SetEase(engine::Ease::OutBack).OnComplete([self] {
                    if (self) self->ScaleBack03Done();
                });
            }
        });
    } else {
        Show(MysteryItem, true);
        ScaleBack03Done();
    }
}

void MysteryBonusPanel::ScaleBack03Done() {
    if (MysteryItem) reward_visuals::Burst(MysteryItem.get(), ui::Hex(0xFFE27A), 18, 460.0f);
    Show(Buttons, true);
    if (!Buttons) return;
    // The buttons take presses once they have landed, so a tap never hits the one growing under it.
    auto* group = Buttons->GetComponent<ui::CanvasGroup>();
    // Reuses a group that is already there, so the node does not end up with two.
    if (!group) group = Buttons->AddComponent<ui::CanvasGroup>();
    group->interactable = false;
    engine::Ref<ui::CanvasGroup> g(group);
    Buttons->transform().setLocalScale(glm::vec3(0.0f));
    engine::Tween::Scale(Buttons->transform(), glm::vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack).OnComplete([g] {
        if (g) g->interactable = true;
    });
}

void MysteryBonusPanel::OpenItem() {
    if (adPending_ || closing_ || !buttonMysteryUnlock) return;
    Global::PlayButtonClick();
    // Switched off before the ad is requested, so a second press cannot ask for another one.
    buttonMysteryUnlock->interactable = false;
    adPending_ = true;
    ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>();
    // Without an ad service nothing is unlocked, and declining remains the way out.
    if (!sdk) {
        adPending_ = false;
        return;
    }
    engine::Ref<MysteryBonusPanel> self(this);
    sdk->ShowRewardedAd([self](bool watched) {
        if (!self) return;
        self->adPending_ = false;
        // A video not watched to the end unlocks nothing; the button stays off and NO THANKS still works.
        if (!watched) return;
        Data::countTimeUnlockMysteryItem(Data::countTimeUnlockMysteryItem() + 1);
        // Emptied before closing, so the check in destroySelf is left to handle a reveal that was
        // not unlocked.
        EmptyGauge();
        StoreUtil::AddNewSlot(self->itemInfo, self->keyStore);
        engine::EventLog::Emit("mystery_bonus", {{"step", "unlocked"}, {"item", self->itemInfo.ID}});
        // Looked up again because this runs when the ad ends, which may be well after the pointer
        // above was fetched.
        if (auto* s = engine::Services::Find<ThirdPartySDK>()) s->AnalyticsLogEventDadPlayReward("mysterious_bonus");
        self->destroySelf();
    });
}

void MysteryBonusPanel::ScaleBack() {
    // With no card there is no tween to finish, so the panel closes at once; otherwise the caller
    // would wait forever.
    if (!body) {
        destroySelf();
        return;
    }
    engine::Ref<MysteryBonusPanel> self(this);
    engine::Tween::Scale(body->transform(), glm::vec3(0.0f), 0.3f).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (self) self->destroySelf();
    });
}

// The flag makes closing happen once, even if a decline and a finished tween both arrive. The win
// panel comes back before the callback runs, so the next step of the result flow finds it active.
void MysteryBonusPanel::destroySelf() {
    if (closing_) return;
    closing_ = true;
    if (Data::MysteryBonusPercent() >= 100) EmptyGauge();  // the revealed skin was declined
    if (UIWin::instance) UIWin::instance->gameObject().SetActive(true);
    handleCallback();
    GameObject::Destroy(&gameObject());
}

void MysteryBonusPanel::handleCallback() {
    Show(body, false);
    // Moved into a local first, so the function stays alive while it runs even if it brings down
    // the panel. An empty callback is skipped.
    if (auto cb = std::move(callback_)) cb();
}

// The caller's flow waits for done, so the early exits run it as well: no secret skin left, no
// template, or a template without the panel component.
void MysteryBonusFeature::Show(std::function<void()> done) {
    std::optional<ItemInfo> item = StoreUtil::GetRandomItemByItemType(Store::NameOfFirstTab, ItemType::secret);
    if (!item || !engine::Templates::Exists(MysteryBonusPanel::kTemplate)) {
        engine::EventLog::Emit("mystery_bonus", {{"step", "skipped"}, {"reason", item ? "no panel" : "no secret skin left"}});
        if (done) done();
        return;
    }
    ItemInfo chosen = *item;
    // The skin and the callback are captured by value because this function has returned by the
    // time the delay ends.
    engine::Tween::Delay(0.5f, [chosen, done] {
        // Looked up after the delay, since the win panel may have changed in between. Without one
        // the parent is null and the panel gets its own canvas.
        engine::Transform* beside = UIWin::instance ? UIWin::instance->transform().parent() : nullptr;
        GameObject* go = engine::Instantiate(MysteryBonusPanel::kTemplate, beside);
        MysteryBonusPanel* panel = go ? go->GetComponentInChildren<MysteryBonusPanel>() : nullptr;
        if (!panel) {
            if (done) done();
            return;
        }
        panel->itemInfo = chosen;
        panel->Begin(done);
    });
}
