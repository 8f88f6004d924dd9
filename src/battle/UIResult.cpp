// Result host, and the plain result panels that stand in until the full result screens exist.
#include "battle/UIResult.h"
#include "battle/UISpecialButton.h"
#include "state/Localization.h"
#include "common/GameObjectManager.h"
#include "common/Global.h"
#include "battle/InGameController.h"
#include "platform/core/Services.h"
#include "common/LevelController.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/ui/Factory.h"
#include "state/Data.h"

namespace ui = engine::ui;

namespace {
// Registers a panel builder for each result template and opens the chosen one under a full-canvas
// host. The outcome is fixed at registration, but the title, coin amount and right to payment are
// worked out when the panel is built. RegisterMinimalPanels therefore has to run before a Show
// call that relies on these plain panels. The Show methods share Open, which clears the battle
// controls first. Pressing the panel's button credits the coins if they are due and then leaves
// the battle.
InGameController* Battle() { return engine::Services::Find<InGameController>(); }

enum class Outcome { Win, Champion, Perfect, Lose };

// Coins of a lost battle are only paid when the bonus-stage clock ran out with coins gathered.
bool LossPays() {
    // All three conditions must hold, so a loss without a battle controller pays nothing, and
    // neither does a time-out with CoinWin at 0.
    return Battle() && Battle()->IsTimeOver() && Data::CoinWin > 0;
}

void LeaveWithCoins(bool pay) {
    // The balance is written before the scene is left. With 100 coins held and CoinWin at 30, the
    // stored balance becomes 130.
    if (pay) Data::CurrentCoin(Data::CurrentCoin() + Data::CoinWin);
    if (InGameController* battle = Battle()) battle->Claim();
    else Global::LoadScene(LevelController::topScene);
}

engine::GameObject* BuildPanel(engine::Transform* parent, const std::string& name, Outcome outcome) {
    bool lost = outcome == Outcome::Lose;
    // Only a loss can carry the time-over title; the other outcomes ignore the clock.
    bool timeOver = lost && Battle() && Battle()->IsTimeOver();
    std::string title = Tr(outcome == Outcome::Champion ? "result.champion"
                           : outcome == Outcome::Perfect ? "result.perfect"
                           : lost ? (timeOver ? "result.timeOver" : "result.lose")
                                  : "result.win");
    // The condition groups as (lost and not LossPays). A time-out with 12 coins gathered shows
    // +12, any other loss shows +0, and the winning outcomes show CoinWin as it stands.
    int coins = lost && !LossPays() ? 0 : Data::CoinWin;

    ui::Image* panel = ui::MakePanel(parent, name, ui::Placing::At({0.5f, 0.58f}, {0, 0}, {900, 760}));
    engine::GameObject* root = &panel->gameObject();
    ui::MakeText(root, "textTitle", title, ui::TextRole::Title, ui::Placing::At({0.5f, 1.0f}, {0, -130}, {820, 140}),
                 lost ? ui::style::kDarkText : ui::style::kPrimary);
    ui::MakeImage(root, "imageCoin", ui::Shape::Coin, ui::Placing::At({0.5f, 0.5f}, {-150, 40}, {140, 140}), ui::style::kCoin);
    ui::Text* amount = ui::MakeText(root, "uiCoinReward", "+" + std::to_string(coins), ui::TextRole::Number,
                                    ui::Placing::At({0.5f, 0.5f}, {90, 40}, {360, 160}), ui::style::kCoin);
    amount->style.outlineWidth = ui::style::kNumberOutline;
    ui::Button* next = ui::MakeButton(root, "buttonNext", lost ? Tr("result.continue") : Tr("result.next"), ui::ButtonStyle::Primary,
                                      {0, -250}, {760, 180});
    // Decided while the panel is built and captured by value, under the same rule as the amount
    // shown. The sum itself is read from Data::CoinWin at the press, so CoinWin must not change
    // while the panel is open, or the credit will differ from the label.
    bool pay = !lost || LossPays();
    next->onClick.Add([next, pay] {
        // One press leaves; a second tap during the scene change must not pay twice.
        if (!next->interactable) return;
        next->interactable = false;
        Global::PlayButtonClick();
        LeaveWithCoins(pay);
    });
    return root;
}

void RegisterIfMissing(const std::string& path, Outcome outcome, const std::string& name) {
    if (engine::Templates::Exists(path)) return;
    // The builder runs later, when the template is instantiated, so outcome and name are captured
    // by value; references to these parameters would no longer be valid by then.
    engine::Templates::Register(path, [outcome, name](engine::Transform* parent) { return BuildPanel(parent, name, outcome); });
}

}  // namespace

void UIResult::RegisterMinimalPanels() {
    RegisterIfMissing("Prefabs/UI/UIWin", Outcome::Win, "UIWin");
    RegisterIfMissing("Prefabs/UI/UIChampion", Outcome::Champion, "UIChampion");
    RegisterIfMissing("Prefabs/UI/UIPerfect", Outcome::Perfect, "UIPerfect");
    RegisterIfMissing("Prefabs/UI/UILose", Outcome::Lose, "UILose");
}

UIResult* UIResult::Create(engine::Transform* canvas) {
    engine::GameObject* host = engine::GameObject::Create("UIResult", canvas);
    host->tag = "UIResult";
    host->AddComponent<ui::RectTransform>();
    if (auto* rt = host->GetComponent<ui::RectTransform>()) {
        // Anchors at opposite corners with a zero size delta stretch the host over its parent, so
        // the panels' relative anchors refer to the whole canvas.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
    }
    return host->AddComponent<UIResult>();
}

void UIResult::HideDrawLine() {
    if (engine::GameObject* draw = GameObjectManager::DrawLine()) draw->SetActive(false);
}

engine::GameObject* UIResult::Open(const std::string& path) {
    HideDrawLine();
    // Hide switches off only the control's popup; the component itself stays active. Find may
    // return null, as the control is optional here.
    if (auto* special = engine::Services::Find<UISpecialButton>()) special->Hide();
    engine::GameObject* screen = engine::Instantiate(path, &transform());
    // The event is sent only for a screen that was really created. On failure the caller gets
    // null, with the drawing panel and the gauge already hidden.
    if (screen) engine::EventLog::Emit("result_shown", {{"screen", screen->name}});
    return screen;
}

// Instantiate hands every created screen to the scene's context, the win screen included.
engine::GameObject* UIResult::ShowWin() { return Open(UIWin); }

engine::GameObject* UIResult::ShowChampion() { return Open(UIChampion); }
engine::GameObject* UIResult::ShowPerfect() { return Open(UIPerfect); }
engine::GameObject* UIResult::ShowLose() { return Open(UILose); }
