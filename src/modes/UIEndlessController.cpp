// Builds and drives the endless HUD: a node per battle of the boss cycle, the boss band, break and end cards.
#include "modes/UIEndlessController.h"
#include "common/Global.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Factory.h"
#include "state/Localization.h"
#include <string>

namespace ui = engine::ui;
using engine::GameObject;

namespace {
// Builds the endless HUD in code and switches its parts as the run goes on. Create makes the whole
// tree once, hidden cards included, and the other methods toggle and fill it. Progress takes its
// node states from endless_rules and lays the bar out again on each refresh. Battle clear and
// break share one card, while the end card opens in two steps. Decisions stay outside: the buttons
// call the onNext, onReDraw and onBack callbacks.
constexpr int kMaxNodes = 10;
constexpr float kNodeSpacing = 96.0f;
const glm::vec4 kBossRed = ui::Hex(0xE8305E);
const glm::vec4 kTrack = glm::vec4(0.08f, 0.1f, 0.18f, 0.55f);

// Markers start hidden, since NodeProcessEndlessMode::Show decides which appear, and they ignore
// taps.
GameObject* Marker(GameObject* node, const char* name, ui::Shape shape, float size, glm::vec4 colour) {
    ui::Image* img = ui::MakeImage(node, name, shape, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {size, size}), colour);
    img->raycastTarget = false;
    img->gameObject().SetActive(false);
    return &img->gameObject();
}

void SetShown(GameObject* g, bool shown) {
    if (g) g->SetActive(shown);
}
}  // namespace

// All markers are cleared first, so nothing lingers from the previous state. Marks can combine: a
// boss battle being fought shows boss, current, icon and bossCurrent together.
void NodeProcessEndlessMode::Show(const endless_rules::NodeView& v) {
    SetShown(root.get(), v.used);
    for (auto* m : {pass.get(), icon.get(), current.get(), boss.get(), bossCurrent.get()}) SetShown(m, false);
    if (!v.used) return;
    SetShown(boss.get(), v.boss);
    SetShown(pass.get(), v.pass);
    SetShown(current.get(), v.current);
    SetShown(icon.get(), v.current);
    SetShown(bossCurrent.get(), v.bossCurrent);
}

// The callbacks are looked up at click time, so they may be set or changed after this runs; with
// none set, a click just makes its sound.
void UIEndlessController::Start() {
    if (btnNext) btnNext->onClick.Add([this] {
        Global::PlayButtonClick();
        if (onNext) onNext();
    });
    if (btnReDraw) btnReDraw->onClick.Add([this] {
        Global::PlayButtonClick();
        if (onReDraw) onReDraw();
    });
    if (btnBack) btnBack->onClick.Add([this] {
        Global::PlayButtonClick();
        if (onBack) onBack();
    });
}

void UIEndlessController::Layout(int bossInterval) {
    // The nodes in use sit centred on the track, which spans them.
    const int interval = endless_rules::NodeInterval(bossInterval);
    // With an interval of 5, ids 0 to 4 land at -192, -96, 0, 96 and 192. Ids beyond the interval
    // are moved too, but Show hides them.
    for (auto& n : nodes)
        if (GameObject* g = n.root.get())
            if (auto* rt = g->GetComponent<ui::RectTransform>())
                rt->anchoredPosition = {(static_cast<float>(n.id) - 0.5f * static_cast<float>(interval - 1)) * kNodeSpacing, 0.0f};
    // Reaches from the first node's centre to the last, so it counts gaps, not nodes: 4 * 96 = 384
    // for five nodes.
    if (track)
        if (auto* rt = track->GetComponent<ui::RectTransform>()) rt->sizeDelta = {kNodeSpacing * static_cast<float>(interval - 1), 18.0f};
}

void UIEndlessController::SetProgressSingle(int bossInterval, int battleNumber) {
    Layout(bossInterval);
    for (auto& n : nodes) n.Show(endless_rules::NodeSingle(n.id, bossInterval, battleNumber));
}

void UIEndlessController::RefreshNodesMulti(int bossInterval, int spawned, int beaten) {
    Layout(bossInterval);
    for (auto& n : nodes) n.Show(endless_rules::NodeMulti(n.id, bossInterval, spawned, beaten));
}

// Fills the gap between two battle numbers. With an interval of 5, battle 5 shows the last node as
// current and battle 6 already wraps to the first, so neither would show the boss as passed. The
// next progress refresh overwrites it.
void UIEndlessController::ShowBossStagePassed(int bossInterval) {
    const int last = endless_rules::NodeInterval(bossInterval) - 1;
    for (auto& n : nodes)
        if (n.id == last) {
            SetShown(n.current.get(), false);
            SetShown(n.icon.get(), false);
            SetShown(n.bossCurrent.get(), false);
            SetShown(n.pass.get(), true);
        }
}

void UIEndlessController::ShowDanger(float seconds, bool withBackground) {
    if (!panelBossAppear) return;
    panelBossAppear->SetActive(true);
    // The first child is the red band, so this depends on Create adding it before the text.
    // Without the background, the call still shows.
    if (panelBossAppear->transform().childCount() > 0)
        panelBossAppear->transform().GetChild(0)->gameObject().SetActive(withBackground);
    panelBossAppear->transform().setLocalScale(glm::vec3(1.25f));
    engine::Tween::Scale(panelBossAppear->transform(), glm::vec3(1.0f), 0.35f).SetEase(engine::Ease::OutBack);
    Global::PlaySound("whoosh_start");
    StartRoutine(HideDangerAfter(seconds));
}

engine::Routine UIEndlessController::HideDangerAfter(float seconds) {
    // Each warning takes a new token, so an older wait cannot hide a newer warning. Shown for 2
    // seconds at time 0 and again at time 1, the first wait wakes at 2, finds its token outdated
    // and does nothing; the second hides the band at 3.
    const int token = ++dangerToken_;
    co_await engine::Wait(seconds);
    // The panel is tested again because it may have gone during the wait.
    if (token == dangerToken_ && panelBossAppear) panelBossAppear->SetActive(false);
}

// Uses the break card as a plain notice, without break line or buttons. It does not close by
// itself: HideWin has to follow.
void UIEndlessController::ShowBattleClear(int battleNumber) {
    if (!panelWin) return;
    panelWin->SetActive(true);
    if (txtWin) txtWin->text = Tr("endless.battleClear", battleNumber);
    if (txtBreakTime) txtBreakTime->gameObject().SetActive(false);
    if (btnNext) btnNext->gameObject().SetActive(false);
    if (btnReDraw) btnReDraw->gameObject().SetActive(false);
}

void UIEndlessController::HideWin() {
    if (panelWin) panelWin->SetActive(false);
}

// Switches back on what ShowBattleClear turned off and replaces its title, so the two can follow
// each other in either order.
void UIEndlessController::ShowBreak(int battleNumber) {
    if (!panelWin) return;
    panelWin->SetActive(true);
    if (txtWin) txtWin->text = Tr("endless.bossDown");
    if (txtBreakTime) {
        txtBreakTime->gameObject().SetActive(true);
        txtBreakTime->text = Tr("endless.breakTime", battleNumber);
    }
    if (btnNext) btnNext->gameObject().SetActive(true);
    if (btnReDraw) btnReDraw->gameObject().SetActive(true);
    // Starts slightly small, so the card pops in even if it was already open as a battle notice.
    panelWin->transform().setLocalScale(glm::vec3(0.85f));
    engine::Tween::Scale(panelWin->transform(), glm::vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack);
}

void UIEndlessController::ShowLose(int battleNumber, int coins) {
    // Kept before the panel check, so the amount can be read even when there is no end card.
    coinReward = coins;
    HideWin();
    if (progress) progress->SetActive(false);
    if (!uiLose) return;
    uiLose->SetActive(true);
    if (txtEnd) txtEnd->text = Tr("endless.reached", battleNumber);
    if (txtCoinReward) txtCoinReward->text = "+" + std::to_string(coins);
    // The pay and the way back stay hidden until ShowLoseButtons; until that call the card offers
    // no button.
    SetShown(coinRow.get(), false);
    if (btnBack) btnBack->gameObject().SetActive(false);
}

void UIEndlessController::ShowLoseButtons() {
    SetShown(coinRow.get(), true);
    if (btnBack) btnBack->gameObject().SetActive(true);
}

// The root is switched off before the component is added and switched on at the very end, so the
// controller wakes with its references filled in. The callbacks are left for the caller to set.
UIEndlessController* UIEndlessController::Create(engine::Transform* canvas) {
    ui::RectTransform* rootRt = ui::MakeNode(canvas, "UIEndless", ui::Placing::Fill());
    GameObject* root = &rootRt->gameObject();
    root->SetActive(false);  // wired before it wakes
    auto* self = root->AddComponent<UIEndlessController>();

    // The node bar sits under the "Battle N" label, top centre.
    ui::RectTransform* bar = ui::MakeNode(root, "progress", ui::Placing::At({0.5f, 1.0f}, {0, -270}, {kNodeSpacing * kMaxNodes, 110}));
    ui::Image* track = ui::MakeImage(bar, "progressTrack", ui::Shape::RoundedRect, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {kNodeSpacing * 4, 18}), kTrack);
    track->cornerRadius = 9;
    track->raycastTarget = false;
    self->track = &track->gameObject();
    self->progress = &bar->gameObject();
    // All ten are made up front because NodeInterval allows up to 10; a higher limit there needs a
    // higher kMaxNodes, or the last nodes, boss included, would be missing. They are stacked at
    // the centre until Layout spreads them.
    for (int i = 0; i < kMaxNodes; ++i) {
        NodeProcessEndlessMode n;
        n.id = i;
        ui::RectTransform* node = ui::MakeNode(bar, "node" + std::to_string(i), ui::Placing::At({0.5f, 0.5f}, {0, 0}, {90, 90}));
        GameObject* g = &node->gameObject();
        ui::Image* base = ui::MakeImage(g, "base", ui::Shape::Circle, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {54, 54}), glm::vec4(1, 1, 1, 0.85f));
        base->raycastTarget = false;
        n.root = g;
        // The sizes nest: the boss disc of 76 covers the base of 54, and the ring of 84 still
        // shows around both.
        n.boss = Marker(g, "boss", ui::Shape::Circle, 76, kBossRed);
        n.pass = Marker(g, "pass", ui::Shape::Check, 44, ui::style::kPrimary);
        n.current = Marker(g, "current", ui::Shape::Ring, 84, ui::style::kCoin);
        n.icon = Marker(g, "icon", ui::Shape::Circle, 30, ui::style::kCoin);
        n.bossCurrent = Marker(g, "bossCurrent", ui::Shape::Star, 56, glm::vec4(1.0f));
        self->nodes.push_back(n);
    }

    // Boss warning: a red band across the middle with its call.
    ui::RectTransform* danger = ui::MakeNode(root, "panelBossAppear", ui::Placing::At({0.5f, 0.5f}, {0, 260}, {1080, 260}));
    // Has to stay the first child of the panel, as ShowDanger toggles child 0.
    ui::Image* band = ui::MakeImage(danger, "bandBossAppear", ui::Shape::Rect, ui::Placing::Fill(), glm::vec4(kBossRed.r, kBossRed.g, kBossRed.b, 0.82f));
    band->raycastTarget = false;
    ui::Text* call = ui::MakeText(danger, "txtBossAppear", Tr("endless.bossIncoming"), ui::TextRole::Number, ui::Placing::Fill(), glm::vec4(1.0f));
    call->style.fontSize = 110;
    call->style.outlineWidth = 6;
    danger->gameObject().SetActive(false);
    self->panelBossAppear = &danger->gameObject();

    // The break card: the boss is down, go on or redraw the wing.
    ui::Image* win = ui::MakePanel(root, "panelWin", ui::Placing::At({0.5f, 0.5f}, {0, 120}, {900, 720}));
    self->panelWin = &win->gameObject();
    self->txtWin = ui::MakeText(win, "txtWin", Tr("endless.bossDown"), ui::TextRole::Title, ui::Placing::At({0.5f, 1.0f}, {0, -110}, {820, 130}), kBossRed);
    self->txtBreakTime = ui::MakeText(win, "txtBreakTime", "", ui::TextRole::Body, ui::Placing::At({0.5f, 1.0f}, {0, -240}, {820, 90}));
    self->btnNext = ui::MakeButton(win, "btnNext", Tr("result.next"), ui::ButtonStyle::Primary, {0, -60}, {720, 170});
    self->btnReDraw = ui::MakeButton(win, "btnReDraw", Tr("endless.redraw"), ui::ButtonStyle::Secondary, {0, -260}, {720, 150});
    win->gameObject().SetActive(false);

    // The run's end: how far it went and what it paid.
    ui::Image* lose = ui::MakePanel(root, "uiLose", ui::Placing::At({0.5f, 0.5f}, {0, 100}, {900, 820}));
    self->uiLose = &lose->gameObject();
    ui::MakeText(lose, "imageLose", Tr("endless.runOver"), ui::TextRole::Title, ui::Placing::At({0.5f, 1.0f}, {0, -110}, {820, 130}), kBossRed);
    self->txtEnd = ui::MakeText(lose, "txtEnd", "", ui::TextRole::Body, ui::Placing::At({0.5f, 1.0f}, {0, -240}, {820, 90}));
    // The pay shows as one row, icon and amount, once the run's end has sunk in.
    ui::RectTransform* payRow = ui::MakeNode(lose, "coinReward", ui::Placing::At({0.5f, 0.5f}, {0, 20}, {600, 150}));
    ui::MakeImage(payRow, "coinIcon", ui::Shape::Coin, ui::Placing::At({0.5f, 0.5f}, {-170, 0}, {110, 110}), ui::style::kCoin);
    // The row is switched as a whole, so icon and amount appear together.
    self->coinRow = &payRow->gameObject();
    self->txtCoinReward = ui::MakeText(payRow, "txtCoinReward", "+0", ui::TextRole::Number, ui::Placing::At({0.5f, 0.5f}, {60, 0}, {360, 140}), ui::style::kCoin);
    self->txtCoinReward->style.outlineWidth = ui::style::kNumberOutline;
    self->btnBack = ui::MakeButton(lose, "btnBack", Tr("endless.back"), ui::ButtonStyle::Primary, {0, -260}, {720, 170});
    lose->gameObject().SetActive(false);

    // Has to stay last: Start skips null buttons, so waking earlier could leave them without click
    // handlers.
    root->SetActive(true);
    return self;
}
