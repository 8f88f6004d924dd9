// Reward panel flow: keys, chests, adverts for keys, and the hand-back to the end-of-league sequence.
#include "progression/UIReward.h"
#include "common/Global.h"
#include "progression/LeagueEndSequence.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Templates.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Factory.h"
#include "progression/CoinFlight.h"
#include "progression/ResultRules.h"
#include "progression/Toast.h"
#include "state/Localization.h"
#include "progression/UICoin.h"
#include "platform/core/Services.h"
#include "services/ThirdPartySDK.h"
#include "state/Config.h"
#include "state/Data.h"

namespace {
// Lets the player trade keys for chests and pays random coins for each one opened. Create keeps a
// single panel, and enabling it starts StartUp, which waits for the chests to register before
// UpdateUI decides what to show. A chest passes its tap to UIReward::OpenChest, which spends the
// key, pays, and calls UpdateUI again through the coin flight. When chests run out, or the player
// declines more keys, Continue destroys the panel and hands control to LeagueEndSequence. Key and
// chest counts are held both in the panel and in Data and must change together.
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
// Walks the whole subtree, because setting the layer on the root alone would leave its children on
// their old one.
void SetLayer(engine::GameObject& g, int layer) {
    g.layer = layer;
    for (engine::Transform* c : g.transform().children()) SetLayer(c->gameObject(), layer);
}
constexpr int kRewardLayer = 5;  // the "Reward" display layer
}  // namespace

// An existing panel is switched on again where it stands, and parent is then ignored. Returns null
// when the template cannot be instantiated.
engine::GameObject* UIReward::Create(engine::Transform* parent) {
    if (engine::GameObject* existing = uiReward.get()) {
        existing->SetActive(true);
        return existing;
    }
    if (!parent)
        if (engine::GameObject* ws = engine::GameObject::FindWithTag("UICanvasWorldSpace")) parent = &ws->transform();
    engine::GameObject* panel = engine::Instantiate(kTemplate, parent);
    if (!panel) return nullptr;
    SetLayer(*panel, kRewardLayer);
    uiReward = panel;
    return panel;
}

void UIReward::Awake() {}

// Runs again on each reactivation, so the closed state is reset here and StartUp has to tolerate
// being repeated.
void UIReward::OnEnable() {
    continued_ = false;
    StartRoutine(StartUp());
}

void UIReward::OnDestroy() {
    // Cleared only if it still points here; a newer panel may already have taken the slot after
    // Continue released it.
    if (uiReward.get() == &gameObject()) uiReward.reset();
}

engine::Routine UIReward::StartUp() {
    co_await engine::NextFrame();  // the builder sets our fields after the component is added
    numRewards = Data::NumRewards();
    Show(textChooseReward ? textChooseReward->GetComponent<engine::ui::RectTransform>() : nullptr, true);
    Show(buttonAds, false);
    Show(buttonNoThanks, false);
    Show(buttonContinue, false);
    if (!uiCoin) uiCoin = UICoin::Find();
    // The HasListeners checks keep a reactivated panel from binding twice, which would run the
    // handler twice per tap.
    if (buttonAds && !buttonAds->onClick.HasListeners()) buttonAds->onClick.Add([this] { OpenAds(); });
    if (buttonNoThanks && !buttonNoThanks->onClick.HasListeners()) buttonNoThanks->onClick.Add([this] { Continue(); });
    if (buttonContinue && !buttonContinue->onClick.HasListeners()) buttonContinue->onClick.Add([this] { Continue(); });
    // The chests are the whole screen for now: the greyed drawing panel and the bracket under the
    // dim would crowd the title and the chests.
    hiddenBehind_.clear();
    for (engine::GameObject* g : {engine::GameObject::FindWithTag("DrawLine"), engine::GameObject::Find("TournamentSheet")})
        if (g && g->activeSelf()) {
            g->SetActive(false);
            hiddenBehind_.emplace_back(g);
        }
    co_await engine::NextFrame();  // the chests register themselves meanwhile
    // The stored limit cannot exceed the chests present: 9 stored with 6 registered becomes 6,
    // while 4 stored stays 4.
    if (Data::MaxNumRewards() > maxNumRewards) Data::MaxNumRewards(maxNumRewards);
    UpdateUI();
}

void UIReward::UpdateUI() {
    if (textKeys) textKeys->text = "x" + std::to_string(std::max(0, numRewards));
    // No chest may be opened any more, so the panel closes itself instead of waiting for a tap.
    if (maxNumRewards <= 0 || Data::MaxNumRewards() <= 0) {
        Continue();
        return;
    }
    // With a key in hand the prompt shows; with none, the video offer and the way out replace it.
    bool noKeys = numRewards <= 0;
    Show(textChooseReward ? textChooseReward->GetComponent<engine::ui::RectTransform>() : nullptr, !noKeys);
    Show(buttonAds, noKeys);
    Show(buttonNoThanks, noKeys);
    Show(buttonContinue, false);
}

// Returns false with nothing spent when there is no chest, no key, or the panel is closing; the
// chest then stays shut.
bool UIReward::OpenChest(UIChest* uiChest) {
    if (!uiChest || numRewards <= 0 || continued_) return false;
    // With 3 keys, 6 chests and a stored limit of 6, one opening leaves 2, 5 and 5, and the new
    // values are stored at once.
    maxNumRewards -= 1;
    numRewards -= 1;
    Data::NumRewards(numRewards);
    Data::MaxNumRewards(Data::MaxNumRewards() - 1);
    const auto& range = Data::IsChallengeStage ? Quorvane::Config::challengeCoinReward : Quorvane::Config::coinReward;
    int coins = results::RollChestCoins(range);
    uiChest->coins = coins;
    // Paid before the animation, so closing the panel in mid-flight loses no coins.
    Data::CurrentCoin(results::AddCoins(Data::CurrentCoin(), coins));
    engine::EventLog::Emit("coins_paid", {{"source", "league_reward"}, {"amount", coins}});
    // Only the key count is refreshed now. A full UpdateUI here would close the panel on the last
    // chest before its coins had flown.
    if (textKeys) textKeys->text = "x" + std::to_string(std::max(0, numRewards));

    engine::Transform* at = uiChest->uiCoinRewardPosition ? &uiChest->uiCoinRewardPosition->transform() : &uiChest->transform();
    if (engine::GameObject* label = engine::Instantiate(UICoinRewardPrefab, at)) {
        if (auto* r = label->GetComponent<UICoinReward>()) r->SetCoin(coins);
        label->transform().setLocalScale(glm::vec3(0.3f));
        engine::Tween::Scale(label->transform(), glm::vec3(0.75f), 0.35f).SetEase(engine::Ease::OutBack);
    }
    // Held as Refs because the start function may run after the chest is gone; it checks them on
    // each call.
    engine::Ref<engine::GameObject> lo = uiChest->uiItemCoinPositionMin, hi = uiChest->uiItemCoinPositionMax;
    engine::Ref<engine::GameObject> chestObj = &uiChest->gameObject();
    auto start = [lo, hi, chestObj] {
        if (!lo || !hi) return chestObj ? CoinFlight::ScreenCentre(*chestObj.get()) : glm::vec2(540, 960);
        glm::vec2 a = CoinFlight::ScreenCentre(*lo.get()), b = CoinFlight::ScreenCentre(*hi.get());
        // The two markers may be any opposite corners: (300, 500) and (200, 700) give x from 200
        // to 300 and y from 500 to 700.
        return glm::vec2(engine::Random::Range(std::min(a.x, b.x), std::max(a.x, b.x)),
                         engine::Random::Range(std::min(a.y, b.y), std::max(a.y, b.y)));
    };
    StartRoutine(CoinFlight::Fly(&transform(), start, uiCoin, [this] { UpdateUI(); }));
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->AnalyticsEarnVirtualCurrency("league_reward", coins);
    return true;
}

void UIReward::OpenAds() {
    if (adPending_ || continued_) return;
    Global::PlayButtonClick();
    adPending_ = true;
    if (buttonAds) buttonAds->interactable = false;
    if (buttonNoThanks) buttonNoThanks->interactable = false;
    ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>();
    if (!sdk) {
        OnAdsClosed(false);
        return;
    }
    engine::Ref<UIReward> self(this);
    // Marks an answer that arrives during the request itself, which is the one case where
    // OnAdsClosed shows the no-video message.
    askingForVideo_ = true;
    sdk->ShowRewardedAd([self](bool completed) {
        if (self) self->OnAdsClosed(completed);
    });
    askingForVideo_ = false;
}

void UIReward::OnAdsClosed(bool completed) {
    // Cleared first, because UpdateUI below may call Continue, which refuses to run while an
    // advert is pending.
    adPending_ = false;
    if (buttonAds) buttonAds->interactable = true;
    if (buttonNoThanks) buttonNoThanks->interactable = true;
    if (!completed && askingForVideo_ && !continued_) {
        engine::Transform* card = transform().Find("card");
        toast::Show(card ? card : &transform(), Tr(toast::kNoVideo));
    }
    if (!completed || continued_) return;
    numRewards += 1;
    Data::NumRewards(numRewards);
    UpdateUI();
    // Counts finished videos on this panel, so the second one is logged as champion_2.
    playedAd += 1;
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->AnalyticsLogEventDadPlayReward("champion_" + std::to_string(playedAd));
}

void UIReward::Continue() {
    if (continued_ || adPending_) return;
    continued_ = true;
    // Keys with no chest left to open would bring this panel straight back on every call of the
    // end-of-league sequence; they are spent with the panel.
    if (maxNumRewards <= 0 || Data::MaxNumRewards() <= 0 || numRewards <= 0) Data::NumRewards(0);
    for (auto& g : hiddenBehind_)
        if (g) g->SetActive(true);
    hiddenBehind_.clear();
    // Released before the hand-back, so that a Create call made from there builds a new panel
    // instead of reviving this one.
    uiReward.reset();
    engine::GameObject::Destroy(&gameObject());
    if (auto* menu = engine::Services::Require<LeagueEndSequence>()) menu->TournamentMoveCompleted();
}

void UIChest::Start() {
    if (!uiReward) uiReward = GetComponentInParent<UIReward>();
    // StartUp waits a frame for this call; a chest that registered later would be missing when the
    // stored limit is lowered.
    if (uiReward) uiReward->RegisterChest();
    if (button) button->onClick.Add([this] { OpenChest(); });
}

// Checked every frame, so unopened chests lock when the last key goes and unlock again when a
// video adds one.
void UIChest::Update() {
    if (button) button->interactable = !opened && uiReward && uiReward->numRewards > 0;
}

void UIChest::OpenChest() {
    if (opened || !uiReward) return;
    // The panel has the last word: opened is set only after a key was really spent, so a refused
    // tap can be repeated.
    if (!uiReward->OpenChest(this)) return;
    opened = true;
    Global::PlaySound("chest_open");
    if (BoxModel)
        if (auto* anim = BoxModel->GetComponent<engine::ui::Animator>()) anim->SetTrigger("Open");
}
