// Treasure-box reveal: the box's motion, the grant when it opens, and the services that open it after a VIP win or a challenge's first clear.
#include "progression/TopVipRewardPanel.h"
#include "battle/InGameController.h"
#include "common/Global.h"
#include "common/Store.h"
#include "common/StoreUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/Templates.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Factory.h"
#include "progression/RewardVisuals.h"
#include "progression/UIWin.h"
#include "progression/VipChallenge.h"
#include "state/Data.h"
#include <cmath>

namespace ui = engine::ui;
using engine::GameObject;

namespace {
// Runs the reveal as a chain of timed steps: Start launches Play, which drops the box and leads to
// ShowGetIt; a press runs GetIt, which leads to CollectTopVip and then Finish. Both feature entry
// points go through Open, which hides the win panel, and Finish shows it again before raising the
// callback. The flags opened_ and finished_ let the opening and the ending happen once. Delayed
// steps hold a Ref and test it before use, because the panel or box may be gone by then.
void Show(const engine::Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

// Reads skinId, which Open assigns only after Instantiate has returned, so Start has to run later
// than the instantiation itself.
void TopVipRewardPanel::Start() {
    if (buttonGetIt) buttonGetIt->onClick.Add([this] { GetIt(); });
    reward_visuals::SetSkin(topIcon.get(), skinId);
    engine::EventLog::Emit("treasure_box", {{"step", "shown"}, {"skin", skinId}});
    StartRoutine(Play());
}

engine::Routine TopVipRewardPanel::Play() {
    // The box drops onto the card and settles, then invites the tap.
    if (TreasureBox) {
        auto* rt = TreasureBox->GetComponent<ui::RectTransform>();
        engine::Ref<ui::RectTransform> r(rt);
        // The authored position is the landing point, so it is read before the tween starts
        // writing to it. The offset is 700 * (1 - t): 700 at t = 0, 350 at t = 0.5 and 0 at the
        // end.
        const glm::vec2 to = rt ? rt->anchoredPosition : glm::vec2(0.0f);
        engine::Tween::Value(0.0f, 1.0f, 0.6f, [r, to](float t) {
            if (r) r->anchoredPosition = to + glm::vec2(0.0f, 700.0f * (1.0f - t));
        }).SetEase(engine::Ease::OutBounce).SetLink(TreasureBox.get());
    }
    // Longer than the 0.6 s drop, so the box is at rest when the burst goes off around it.
    co_await engine::Wait(0.7);
    ShowGetIt();
}

void TopVipRewardPanel::ShowGetIt() {
    if (TreasureBox) reward_visuals::Burst(TreasureBox.get(), ui::Hex(0xFFE27A), 12, 380.0f);
    engine::Ref<TopVipRewardPanel> self(this);
    engine::Tween::Delay(0.5f, [self] {
        // If GetIt has already run during this half second, showing the canvas now would bring
        // back what it has just hidden.
        if (!self || self->opened_) return;
        Show(self->TopVipRewardCanvas, true);
        if (self->TopVipRewardCanvas) {
            self->TopVipRewardCanvas->transform().setLocalScale(glm::vec3(0.6f));
            engine::Tween::Scale(self->TopVipRewardCanvas->transform(), glm::vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack);
        }
    }).SetLink(&gameObject());
}

void TopVipRewardPanel::GetIt() {
    // A second press would schedule another CollectTopVip, and with it a second grant check and
    // event.
    if (opened_) return;
    opened_ = true;
    Global::PlayButtonClick();
    Show(TopVipRewardCanvas, false);
    // "Open": the box shakes, the lid flies off, and the prize comes out.
    if (TreasureBox) {
        engine::Ref<GameObject> box(TreasureBox.get());
        engine::Tween::Value(0.0f, 1.0f, 0.45f, [box](float t) {
            // A damped wobble: the sine runs through about five cycles (31.4 / 6.28), and the
            // factor (1 - t) shrinks its 8% swing to nothing, so the box ends at scale 1.
            if (box) box->transform().setLocalScale(glm::vec3(1.0f + 0.08f * std::sin(t * 31.4f) * (1.0f - t)));
        }).SetLink(box.get());
    }
    if (lid) {
        auto* rt = lid->GetComponent<ui::RectTransform>();
        engine::Ref<ui::RectTransform> r(rt);
        engine::Ref<GameObject> l(lid.get());
        const glm::vec2 from = rt ? rt->anchoredPosition : glm::vec2(0.0f);
        engine::Tween::Value(0.0f, 1.0f, 0.5f, [r, l, from](float t) {
            if (r) r->anchoredPosition = from + glm::vec2(160.0f * t, 260.0f * t);
            // The lid starts 0.35 s in, while the 0.45 s shake is still dying down, and has faded
            // out at 0.85 s, just after CollectTopVip fires at 0.8 s.
            if (l)
                if (auto* img = l->GetComponent<ui::Image>()) img->color.a = 1.0f - t;
        }).SetDelay(0.35f).SetLink(l.get());
    }
    engine::Ref<TopVipRewardPanel> self(this);
    engine::Tween::Delay(0.8f, [self] {
        if (self) self->CollectTopVip();
    }).SetLink(&gameObject());
}

void TopVipRewardPanel::CollectTopVip() {
    Show(Shine, true);
    Show(TopVip, true);
    if (TopVip) {
        auto* rt = TopVip->GetComponent<ui::RectTransform>();
        engine::Ref<ui::RectTransform> r(rt);
        // As with the box, the authored position is the end point; the top starts 260 below it and
        // rises while it grows from 0.2 to full size.
        const glm::vec2 to = rt ? rt->anchoredPosition : glm::vec2(0.0f);
        TopVip->transform().setLocalScale(glm::vec3(0.2f));
        engine::Tween::Scale(TopVip->transform(), glm::vec3(1.0f), 0.5f).SetEase(engine::Ease::OutBack);
        engine::Tween::Value(0.0f, 1.0f, 0.5f, [r, to](float t) {
            if (r) r->anchoredPosition = to + glm::vec2(0.0f, -260.0f * (1.0f - t));
        }).SetEase(engine::Ease::OutQuad).SetLink(TopVip.get());
        reward_visuals::Burst(TopVip.get(), ui::Hex(0xFFFFFF), 16, 520.0f);
    }
    // Granted as a challenger skin, owned and worn; one the player has already is not granted again.
    const std::string tab = Store::NameOfFirstTab;
    // Stays false when the skin is already owned; otherwise it carries the result of AddNewSlot
    // into the event below.
    bool granted = false;
    if (!StoreUtil::Owns(tab, skinId)) {
        // TopVipInfo is used only when it describes this very skin. Present can be called with a
        // different id, and then a challenger item is built from the id alone.
        ItemInfo item = VipChallenge::TopVipInfo && VipChallenge::TopVipInfo->ID == skinId ? *VipChallenge::TopVipInfo
                                                                                          : ItemInfo(skinId, skinId, ItemType::challenger);
        if (item.sprite.empty()) item.SetSprite(tab);
        granted = StoreUtil::AddNewSlot(item, tab);
    }
    engine::EventLog::Emit("treasure_box", {{"step", "collected"}, {"skin", skinId}, {"granted", granted}});
    engine::Ref<TopVipRewardPanel> self(this);
    engine::Tween::Delay(3.0f, [self] {
        if (self) self->Finish();
    }).SetLink(&gameObject());
}

void TopVipRewardPanel::Finish() {
    if (finished_) return;
    finished_ = true;
    // The win panel comes back before the callback, so whatever the callback continues with finds
    // it active.
    if (UIWin::instance) UIWin::instance->gameObject().SetActive(true);
    engine::EventLog::Emit("treasure_box", {{"step", "finished"}, {"skin", skinId}});
    // The callback is moved into a local and run from there. Destroy comes last because members
    // are still used up to this point.
    if (auto cb = std::move(callback)) cb();
    GameObject::Destroy(&gameObject());
}

bool TopVipRewardFeature::Due() const { return VipChallenge::DueSkin().has_value(); }

// Calls done on the paths that show nothing as well, so a caller waiting for this step carries on.
void TopVipRewardFeature::Show(engine::Transform* parent, std::function<void()> done) {
    std::optional<std::string> skin = VipChallenge::DueSkin();
    if (!skin) {
        if (done) done();
        return;
    }
    // Asked before the reveal and captured, so the callback acts on the answer as it stood when
    // the box appeared.
    const bool challenge = VipChallenge::IsChallengeReward();
    Open(parent ? parent->parent() : nullptr, *skin, [challenge, done] {
        // The stage's one-off reward is taken once the box has been opened.
        if (challenge)
            if (auto* game = engine::Services::Find<InGameController>()) game->SaveChallengeResult(true);
        if (done) done();
    });
}

void TopVipRewardFeature::Present(const std::string& skinId, std::function<void()> done) {
    // The panel becomes a sibling of the win panel, not its child: Open deactivates the win panel,
    // which would hide its children too.
    Open(UIWin::instance ? UIWin::instance->transform().parent() : nullptr, skinId, std::move(done));
}

void TopVipRewardFeature::Open(engine::Transform* parent, const std::string& skinId, std::function<void()> done) {
    GameObject* go = engine::Templates::Exists(TopVipRewardPanel::kTemplate) ? engine::Instantiate(TopVipRewardPanel::kTemplate, parent) : nullptr;
    auto* panel = go ? go->GetComponent<TopVipRewardPanel>() : nullptr;
    // With no panel to show, done runs at once. This comes before the win panel is hidden, since
    // only Finish would bring it back.
    if (!panel) {
        if (done) done();
        return;
    }
    // The box has the screen to itself until it is over.
    if (UIWin::instance) UIWin::instance->gameObject().SetActive(false);
    panel->skinId = skinId;
    panel->callback = std::move(done);
}
