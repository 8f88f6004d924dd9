// Challenge stages on the menu: which stages are open, bought or played, the first-clear rewards, and entering challenge mode.
#include "frontend/ChallengeStageMenu.h"
#include "common/Global.h"
#include "common/Store.h"
#include "common/StoreUtil.h"
#include "modes/ButtonEndlessMode.h"
#include "modes/ChallengeRules.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/ui/Factory.h"
#include "platform/ui/ScrollRect.h"
#include "progression/PanelKit.h"
#include "progression/RewardVisuals.h"
#include "progression/Toast.h"
#include "services/ThirdPartySDK.h"
#include "state/Config.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/LevelTable.h"
#include "state/Localization.h"
#include <algorithm>
#include <type_traits>

namespace ui = engine::ui;
using engine::GameObject;
using Quorvane::DataConfig;

namespace {

// Builds and runs the menu's challenge stages: a controller assembles the widgets and makes one
// cell per stage in the level table, and each cell shows itself as unreleased, for sale or
// playable. Progress lives in Data's challenge score, which is copied, changed and written back as
// a whole, while cells redraw from it through SwitchView. Choosing a stage runs from the cell's
// Play, which sets the level and its coin win, to the controller's EnableChallengeStage, which
// turns the mode on, closes the list and tells the listeners. Everything is wired while the root
// is inactive, because Awake and Start rely on those references.
constexpr float kCellWidth = 300.0f, kCellHeight = 640.0f, kCellGap = 24.0f;
constexpr float kViewWidth = 940.0f, kViewHeight = 680.0f;
const glm::vec4 kOverlay = ui::Hex(0x2B2F3A, 0.55f);

// A null object is skipped, so callers can pass optional widgets without checking them first.
void Show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
// For a component this switches its whole GameObject, children included, not just the component. A
// Ref to a GameObject is passed on to the pointer overload above.
template <class T> void Show(const engine::Ref<T>& c, bool on) {
    if constexpr (std::is_same_v<T, GameObject>) Show(c.get(), on);
    else if (c) c->gameObject().SetActive(on);
}

// Declared early because InitializeContents calls it before the building section defines it.
ChallengeStageSelect* BuildChallengeCell(engine::Transform* parent, int stageNo, ChallengeStageController* controller);

}  // namespace

// ---- reward display ----

void ChallengeStageSelect::InitialReward::ShowInitialReward(bool isReleased, const ChallengeStageLevelData::ChallengeLevelData& data,
                                                            const ChallengeScore::ChallengeStageScore* score) {
    // The rules function decides what is visible and this method only applies the answer. A null
    // score means the stage has no stored record yet.
    const challenge_rules::RewardView v = challenge_rules::ShowInitialReward(isReleased, data, score);
    Show(rewardIcon, v.rewardIcon);
    // Icon and coin share one spot on the card, so exactly one of them is switched on.
    Show(coinImage, !v.rewardIcon);
    // The skin is set only while the icon is shown, so a coin-only reward never asks for a skin
    // id.
    if (v.rewardIcon && rewardIcon) reward_visuals::SetSkin(rewardIcon.get(), challenge_rules::SkinId(data.initialReward.skin));
    Show(rewardOverlay, v.iconOverlay);
    if (coinBG) coinBG->color = v.coinRewardBG ? ui::style::kCoin : ui::Hex(0xE8EAF0);
    if (coinText) coinText->text = std::to_string(v.amount);
    Show(coinOverlay, !isReleased);
    Show(andText, v.andText);
    Show(andTextOverlay, v.andTextOverlay);
    Show(getText, v.getText);
}

// ---- one cell ----

void ChallengeStageSelect::Initialize(int challengeNo, const ChallengeStageLevelData::ChallengeLevelData& data,
                                      const ChallengeStageReleaseData* release) {
    // Fills a freshly built cell; challengeNo counts from 1. Stage number, level data and release
    // details must be set before the closing SwitchView, which reads them all. Without a release
    // table the cell counts as unreleased.
    stageNo = challengeNo;
    levelData = data;
    const auto* detail = release ? release->GetClearLeagueNo(challengeNo) : nullptr;
    // Copied into the cell, with default details when the table has no entry for this stage, so
    // later reads need no null check.
    releasedDetail = detail ? *detail : ChallengeStageReleaseData::ReleasedDetail{};
    isRelease = release && release->IsReleased(challengeNo);
    // Noting the balance here keeps the first Update from redrawing a cell that has just been
    // drawn.
    currentCoin_ = Data::CurrentCoin();
    if (title) title->text = Tr("battle.challenge", challengeNo);
    SwitchView();
}

void ChallengeStageSelect::Start() {
    if (playButton) playButton->onClick.Add([this] { Play(); });
    if (rewardPlayButton) rewardPlayButton->onClick.Add([this] { RewardToPlay(); });
    if (unlockButton) unlockButton->onClick.Add([this] { Unlock(); });
}

void ChallengeStageSelect::Update() {
    // The unlock button follows the coin balance.
    if (Data::CurrentCoin() == currentCoin_) return;
    // Stored before the redraw, so one change of balance causes one SwitchView instead of one
    // every frame.
    currentCoin_ = Data::CurrentCoin();
    SwitchView();
}

// Chooses one of three views and can be called again at any time, so every path sets all three.
// Release is tested first: an unreleased stage shows neither a price nor a play button, even if a
// stored record says it was bought.
void ChallengeStageSelect::SwitchView() {
    const ChallengeScore::ChallengeStageScore* stored = Data::ChallengeScore().Find(stageNo);
    initialReward.ShowInitialReward(isRelease, levelData, stored);
    if (!isRelease) {
        Show(unReleaseView, true);
        Show(lockView, false);
        Show(unlockView, false);
        if (releaseMessage) releaseMessage->text = Tr("challengeClearMessage", releasedDetail.clearLeague);
        return;
    }
    Show(unReleaseView, false);
    // A stage without a record gets a temporary one in the cell. Nothing is saved here; Data gains
    // a record only through FindOrAdd and a write back.
    currentScore = stored ? *stored : ChallengeScore::ChallengeStageScore(stageNo, 0, -1.0f);
    if (challenge_rules::IsUnlocked(stored, releasedDetail.price)) {
        // Marks only the cell's copy. The stored flag is set in Unlock, when the player pays.
        currentScore.isUnlock = true;
        Show(unlockView, true);
        Show(lockView, false);
        const std::string best = challenge_rules::BestTimeText(stored);
        if (bestScore) {
            bestScore->text = best.empty() ? std::string("-") : best;
            // The value sits left of its unit; a lone dash stands in the middle.
            bestScore->style.alignment = best.empty() ? ui::TextAnchor::MiddleCenter : ui::TextAnchor::MiddleRight;
            if (auto* rt = bestScore->GetComponent<ui::RectTransform>()) rt->anchoredPosition.x = best.empty() ? 0.0f : -20.0f;
        }
        // With no best time the value is a dash, and a unit beside it would make no sense.
        Show(bestScoreUnit, !best.empty());
        SwitchPlayButton();
        return;
    }
    Show(lockView, true);
    Show(unlockView, false);
    // A balance equal to the price is enough: with a price of 500, 500 coins enable the button and
    // 499 turn it to the danger colour. Unlock applies the same limit.
    const bool affordable = Data::CurrentCoin() >= releasedDetail.price;
    if (unlockButton) {
        unlockButton->interactable = affordable;
        if (auto* img = unlockButton->gameObject().GetComponent<ui::Image>())
            img->color = affordable ? ui::style::kPrimary : ui::style::kDanger;
    }
    if (unlockPriceText) unlockPriceText->text = std::to_string(releasedDetail.price);
}

// Exactly one of the two play buttons is visible. The choice uses the cell's currentScore rather
// than Data, so whoever changes the stored record must update that copy before calling this.
void ChallengeStageSelect::SwitchPlayButton() {
    const bool free = challenge_rules::PlayButtonShown(currentScore.playCount, DataConfig::Get_ChallengeStageFreeTryCount(),
                                                       currentScore.isShowAds);
    Show(playButton, free);
    Show(rewardPlayButton, !free);
}

// Level and coin win are set before the controller is called, because EnableChallengeStage fires
// the switch event and UpdateLabel then reads CurrentChallengeLevel. The play count is only logged
// here, not raised.
void ChallengeStageSelect::Play() {
    Global::PlayButtonClick();
    Data::CurrentChallengeLevel = stageNo;
    Quorvane::Config::challengeCoinWin = levelData.coinWin;
    engine::EventLog::Emit("challenge_stage", {{"step", "chosen"}, {"stage", stageNo}, {"coinWin", levelData.coinWin},
                                               {"playCount", currentScore.playCount}});
    if (controller) controller->EnableChallengeStage();
}

// Asks for a rewarded video and starts the stage only if it was watched. Without the SDK service
// the press does nothing.
void ChallengeStageSelect::RewardToPlay() {
    ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>();
    // While a request is pending, asking_ makes further presses do nothing, so one cell can't ask
    // for two videos at once. The callback clears it whether or not the video was watched.
    if (!sdk || asking_) return;
    Global::PlayButtonClick();
    asking_ = true;
    // The answer may come after the cells have been rebuilt. The Ref lets the callback notice that
    // this cell is gone and stop before touching it.
    engine::Ref<ChallengeStageSelect> self(this);
    bool answered = false, granted = false;
    bool* answeredNow = &answered;
    bool* grantedNow = &granted;
    sdk->ShowRewardedAd([self, answeredNow, grantedNow](bool watched) {
        if (answeredNow) *answeredNow = true;
        if (!self) return;
        self->asking_ = false;
        if (!watched) return;  // nothing changes
        if (grantedNow) *grantedNow = true;
        ::ChallengeScore score = Data::ChallengeScore();
        // The watched video is saved in the stage's record before play begins. FindOrAdd creates
        // the record if this stage has none.
        score.FindOrAdd(self->stageNo).isShowAds = true;
        Data::ChallengeScore(score);
        // SwitchPlayButton reads the cell's copy, so the flag is set here as well as in the stored
        // score.
        self->currentScore.isShowAds = true;
        self->SwitchPlayButton();
        self->Play();
        if (auto* s = engine::Services::Find<ThirdPartySDK>()) s->AnalyticsLogEventDadPlayReward("challenge_stage_play");
    });
    if (answered && !granted) toast::Show(&transform(), toast::kNoVideo);
    answeredNow = nullptr;
    grantedNow = nullptr;
}

// Buys the stage: saves the unlock, takes the price, brings the displayed balance into line and
// redraws. Other cells notice the new balance in their own Update and recolour their unlock
// buttons.
void ChallengeStageSelect::Unlock() {
    const int price = releasedDetail.price;
    // The balance is compared again at the press, so the purchase doesn't depend on the button's
    // last drawn state. A price of 500 and a balance of 500 leave 0.
    if (Data::CurrentCoin() < price) return;
    Global::PlayButtonClick();
    ::ChallengeScore score = Data::ChallengeScore();
    score.FindOrAdd(stageNo).isUnlock = true;
    Data::ChallengeScore(score);
    Data::CurrentCoin(Data::CurrentCoin() - price);
    Data::CurrentUICoin = Data::CurrentCoin();
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>())
        sdk->AnalyticsSpendVirtualCurrency("challenge_stage_" + std::to_string(stageNo), "challenge_stage", price);
    engine::EventLog::Emit("challenge_stage", {{"step", "unlocked"}, {"stage", stageNo}, {"price", price}});
    SwitchView();
}

// ---- the controller ----

const ChallengeStageLevelData* ChallengeStageController::Levels() const { return levelTable ? levelTable->ChallengeLevel() : nullptr; }
// Null when there is no level table. Callers treat that as nothing released.
const ChallengeStageReleaseData* ChallengeStageController::Releases() const {
    return levelTable ? levelTable->ChallengeRelease() : nullptr;
}

void ChallengeStageController::Awake() {
    Data::IsChallengeStage = false;  // coming back to the menu always ends challenge mode
    // Bound under the popup's interface type, so code that asks Services for that type reaches
    // this controller. OnDestroy undoes it.
    engine::Services::Bind<ChallengeStageReleasedPopup>(this);
}

// The DataConfig events are static and outlive the menu, and their handlers capture this, so they
// have to be removed here. A zero subscription means Start never ran and there is nothing to
// remove.
void ChallengeStageController::OnDestroy() {
    engine::Services::Unbind<ChallengeStageReleasedPopup>(this);
    if (enableSubscription_) DataConfig::OnEnableChallengeStage.Remove(enableSubscription_);
    if (tableSubscription_) DataConfig::OnChallengeStageLevelTabelId.Remove(tableSubscription_);
}

void ChallengeStageController::Start() {
    if (menuButton.defaultButton) menuButton.defaultButton->onClick.Add([this] { CallChallengeStageList(); });
    if (menuButton.backButton) menuButton.backButton->onClick.Add([this] { BackToNormalGame(); });
    Initialize(DataConfig::Get_EnableChallengeStage());
    SwitchMenuButton();
    // UpdateScore comes before CheckBatch because it may rewrite the stored score, and the badge
    // is worked out from that score.
    UpdateScore();
    CheckBatch();
    OnSwitchChallengeGame.Add([this] { UpdateLabel(); });
    // A parameter changed while the menu is open (the debug tools, a late fetch) takes effect at once.
    enableSubscription_ = DataConfig::OnEnableChallengeStage.Add([this](bool enabled) { Initialize(enabled); });
    // A new table id can change both the stages and their rewards, so the cells are rebuilt by
    // UpdateScore and the badge is worked out again.
    tableSubscription_ = DataConfig::OnChallengeStageLevelTabelId.Add([this] {
        UpdateScore();
        CheckBatch();
    });
    if (popupMessage) popupMessage->text = Tr("challengeReleasedTitle");
    UpdateLabel();
}

// The list is hidden in both cases, so switching the feature while the list is open closes it. It
// hangs under the overlay, not under this root, so hiding the root's group would not hide it.
void ChallengeStageController::Initialize(bool enabled) {
    ui::CanvasGroup::SetShown(canvasGroup, enabled);
    ui::CanvasGroup::SetShown(challengeList, false);
}

// The two buttons fill the same place and the mode flag picks one, so callers must set
// Data::IsChallengeStage first.
void ChallengeStageController::SwitchMenuButton() {
    const bool challenge = Data::IsChallengeStage;
    ui::CanvasGroup::SetShown(menuButton.backCanvasGroup, challenge);
    ui::CanvasGroup::SetShown(menuButton.defaultCanvasGroup, !challenge);
    // While the player is champion neither button reacts, so challenge mode can be neither entered
    // nor left from here.
    const bool touchable = !Data::IsChampion();
    for (ui::Button* b : {menuButton.defaultButton.get(), menuButton.backButton.get()})
        if (b) b->interactable = touchable;
}

void ChallengeStageController::UpdateScore() {
    const ChallengeStageLevelData* levels = Levels();
    ::ChallengeScore score = Data::ChallengeScore();
    const std::string tableId = DataConfig::Get_ChallengeStageLevelTableId();
    // Runs once per table: the id is saved with the score, so the next call with the same id skips
    // this. If the levels are not there the id stays as it was, and the step is left for a later
    // call.
    if (levels && score.lastLevelTableId != tableId) {
        // The rules get a callback for ownership, which looks each skin up in the store's first
        // tab.
        challenge_rules::ReopenUnownedSkins(score, *levels,
                                            [](const std::string& id) { return StoreUtil::Owns(Store::NameOfFirstTab, id); });
        score.lastLevelTableId = tableId;
        Data::ChallengeScore(score);
    }
    // Cells are rebuilt even when the table id is unchanged; on the first call this is what
    // creates them.
    InitializeContents();
}

void ChallengeStageController::CheckBatch() {
    const ChallengeStageLevelData* levels = Levels();
    const ChallengeStageReleaseData* release = Releases();
    // No level table means no badge, and without release data each stage counts as unreleased.
    const bool shown = levels && challenge_rules::BadgeShown(Data::ChallengeScore(), static_cast<int>(levels->levels.size()),
                                                             [release](int n) { return release && release->IsReleased(n); });
    Show(batchIcon.get(), shown);
}

// Throws away the old cells and builds one per level. The vector is cleared before the early
// return, so a missing scroll view or table leaves an empty list and not references to destroyed
// cells.
void ChallengeStageController::InitializeContents() {
    for (const auto& cell : challengeContents)
        if (cell) GameObject::Destroy(&cell->gameObject());
    challengeContents.clear();
    ui::RectTransform* content = scrollRect ? scrollRect->content.get() : nullptr;
    const ChallengeStageLevelData* levels = Levels();
    if (!content || !levels) return;
    const int n = static_cast<int>(levels->levels.size());
    // A gap, then a cell and a gap for each stage: three stages need 24 + 3 * 324 = 996, a little
    // more than the 940 of the view, while two need 672 and fit.
    content->sizeDelta = {kCellGap + n * (kCellWidth + kCellGap), kCellHeight};
    // Indices count from 0 and stage numbers from 1. Positions are cell centres: index 0 sits at
    // 24 + 150 = 174 and index 1 at 498.
    for (int i = 0; i < n; ++i) {
        ChallengeStageSelect* cell = BuildChallengeCell(&content->transform(), i + 1, this);
        if (auto* rt = cell->GetComponent<ui::RectTransform>())
            rt->anchoredPosition = {kCellGap + kCellWidth / 2.0f + i * (kCellWidth + kCellGap), 0.0f};
        // Comes after building because Initialize writes into the widgets that BuildChallengeCell
        // has just made.
        cell->Initialize(i + 1, levels->levels[static_cast<size_t>(i)], Releases());
        challengeContents.emplace_back(cell);
    }
    content->anchoredPosition = {0.0f, 0.0f};
}

void ChallengeStageController::CallChallengeStageList() {
    Global::PlayButtonClick();
    // Scores may have changed since the cells were last drawn, so each one redraws before the list
    // appears. The cells themselves are kept.
    for (const auto& cell : challengeContents)
        if (cell) cell->SwitchView();
    ui::CanvasGroup::SetShown(challengeList, true);
    engine::EventLog::Emit("challenge_stage", {{"step", "list"}});
}

void ChallengeStageController::CloseChallengeStageList() {
    Global::PlayButtonClick();
    ui::CanvasGroup::SetShown(challengeList, false);
}

// Called by a cell's Play once the level is chosen. The flag goes first, because both
// SwitchMenuButton and the event's listeners read it.
void ChallengeStageController::EnableChallengeStage() {
    Data::IsChallengeStage = true;
    SwitchMenuButton();
    ui::CanvasGroup::SetShown(challengeList, false);
    OnSwitchChallengeGame();
}

// Clears the flag before the buttons and listeners are updated. The chosen level stays in Data,
// but UpdateLabel ignores it while the mode is off.
void ChallengeStageController::BackToNormalGame() {
    Global::PlayButtonClick();
    Data::IsChallengeStage = false;
    SwitchMenuButton();
    OnSwitchChallengeGame();
    engine::EventLog::Emit("challenge_stage", {{"step", "back"}});
}

void ChallengeStageController::UpdateLabel() {
    if (!challengeTitle) return;
    challengeTitle->gameObject().SetActive(Data::IsChallengeStage);
    if (Data::IsChallengeStage) challengeTitle->text = Tr("battle.challenge", Data::CurrentChallengeLevel);
}

bool ChallengeStageController::Due() const {
    // The endless entry opens its own announcement as the menu starts; two cards never stack.
    if (endlessEntry && endlessEntry->PopupShown()) return false;
    // Without release data nothing is due; otherwise the answer depends on whether the next stage
    // to announce has been released.
    const ChallengeStageReleaseData* release = Releases();
    return release && release->IsReleased(Data::ReleasedChallengeStageNo());
}

// Shows the card without asking Due, so that check belongs to the caller. The message was already
// set in Start.
void ChallengeStageController::CallPopup() {
    ui::CanvasGroup::SetShown(popup, true);
    engine::EventLog::Emit("popup_shown", {{"popup", "ChallengePopup"}, {"stage", Data::ReleasedChallengeStageNo()}});
}

void ChallengeStageController::ClosePopup() {
    Global::PlayButtonClick();
    ui::CanvasGroup::SetShown(popup, false);
}

// The list opens first, then scrolls to the announced stage. If stage 3 was announced the stored
// number is now 4, and 4 - 2 gives index 2, the third cell.
void ChallengeStageController::PopupPlay() {
    ClosePopup();
    CallChallengeStageList();
    // The popup controller has moved on to the next stage to announce; the one just announced is before it.
    ScrollToTarget(Data::ReleasedChallengeStageNo() - 2);
}

void ChallengeStageController::ScrollToTarget(int index) {
    // An index outside the list is ignored, which also covers -1 from a stored number of 1 and an
    // empty list.
    if (index < 0 || index >= static_cast<int>(challengeContents.size()) || !scrollRect || !scrollRect->content) return;
    auto* cell = challengeContents[static_cast<size_t>(index)]->GetComponent<ui::RectTransform>();
    if (!cell) return;
    const ui::Rect r = cell->rect();
    const auto t = challenge_rules::ScrollTarget(cell->anchoredPosition.x, r.min.x, r.max.x - r.min.x, kViewWidth,
                                                 scrollRect->content->sizeDelta.x);
    // The rules may return no target, and then the content stays where it is.
    if (t) StartRoutine(ScrollTo(*t));
}

// Slides the content over scrollToDuration to a target given as a fraction of the scrollable
// width. It runs across frames, so the content may be destroyed midway; the Ref is tested on each
// pass and ends the loop.
engine::Routine ChallengeStageController::ScrollTo(float target) {
    ui::RectTransform* content = scrollRect ? scrollRect->content.get() : nullptr;
    if (!content) co_return;
    engine::Ref<ui::RectTransform> ref(content);
    const float range = content->sizeDelta.x - kViewWidth;
    const float from = content->anchoredPosition.x;
    // Content moves left to reveal cells on the right, hence the minus. With three cells the range
    // is 996 - 940 = 56, so a target of 0.5 ends at -28.
    const float to = -target * range;
    for (float t = 0.0f; t < scrollToDuration && ref;) {
        // Clamping makes the last step land on the target instead of past it. Unscaled time keeps
        // the slide moving even when the game's time scale is 0.
        t = std::min(scrollToDuration, t + static_cast<float>(engine::Time::unscaledDeltaTime));
        ref->anchoredPosition.x = from + (to - from) * (t / scrollToDuration);
        co_await engine::NextFrame();
    }
}

// ---- building ----

namespace {

// A corner radius of 70 on a 140 square gives a disc. The icon is named after the button plus
// "Icon", and Build relies on that name to find and turn the back arrow.
ui::Button* RoundButton(engine::Transform* parent, const std::string& name, ui::Shape icon, glm::vec4 colour, const std::string& caption) {
    ui::Button* b = ui::MakeButton(parent, name, "", ui::ButtonStyle::Secondary, {0, 0}, {140, 140});
    if (auto* img = b->gameObject().GetComponent<ui::Image>()) {
        img->cornerRadius = 70.0f;
        img->color = colour;
    }
    // Icon and caption inside the disc, as the endless entry beside it has them.
    ui::MakeImage(b, name + "Icon", icon, ui::Placing::At({0.5f, 0.5f}, {0, 16}, {64, 64}), glm::vec4(1.0f))->raycastTarget = false;
    ui::MakeDiscCaption(b, name + "Caption", caption, glm::vec4(1.0f));
    return b;
}

ui::Image* Overlay(ui::Parent parent, const std::string& name, const ui::Placing& at, ui::Shape shape = ui::Shape::RoundedRect) {
    ui::Image* o = ui::MakeImage(parent, name, shape, at, kOverlay);
    // An overlay only dims what it covers; with raycasts off it doesn't take presses or drags.
    o->raycastTarget = false;
    return o;
}

// Creates all the widgets for every state of a cell, with empty or placeholder texts. It doesn't
// pick a view, so the caller must follow with Initialize. The stage number is added to each name
// to keep the cells' widgets apart.
ChallengeStageSelect* BuildChallengeCell(engine::Transform* parent, int n, ChallengeStageController* controller) {
    const std::string num = std::to_string(n);
    ui::Image* card = ui::MakePanel(parent, "challengeCell" + num, ui::Placing::At({0.0f, 0.5f}, {0, 0}, {kCellWidth, kCellHeight}),
                                    ui::Hex(0xF4F6FB));
    auto* cell = card->gameObject().AddComponent<ChallengeStageSelect>();
    cell->controller = controller;
    ui::Text* title = ui::MakeText(card, "title" + num, "", ui::TextRole::Body, ui::Placing::At({0.5f, 1.0f}, {0, -48}, {280, 64}));
    title->style.bold = true;
    cell->title = title;

    // The reward: the skin or a coin, what it pays, and "got" once taken.
    auto& r = cell->initialReward;
    r.rewardIcon = reward_visuals::SkinIcon(card, "rewardIcon" + num, "", ui::Placing::At({0.5f, 1.0f}, {0, -170}, {150, 150}));
    r.coinImage = ui::MakeImage(card, "coinImage" + num, ui::Shape::Coin, ui::Placing::At({0.5f, 1.0f}, {0, -170}, {130, 130}), ui::style::kCoin);
    r.coinImage->raycastTarget = false;
    // Centred on the same point as the icon and the coin and larger than both, 160 against 150 and
    // 130, so one overlay serves either.
    r.rewardOverlay = Overlay(card, "rewardOverlay" + num, ui::Placing::At({0.5f, 1.0f}, {0, -170}, {160, 160}), ui::Shape::Circle);
    r.andText = ui::MakeText(card, "andText" + num, "+", ui::TextRole::Body, ui::Placing::At({0.5f, 1.0f}, {0, -262}, {80, 50}),
                             ui::style::kDarkText);
    r.andText->style.bold = true;
    r.andTextOverlay = Overlay(card, "andTextOverlay" + num, ui::Placing::At({0.5f, 1.0f}, {0, -262}, {60, 50}));
    r.coinBG = ui::MakeImage(card, "coinBG" + num, ui::Shape::RoundedRect, ui::Placing::At({0.5f, 1.0f}, {0, -320}, {230, 72}), ui::style::kCoin);
    r.coinBG->raycastTarget = false;
    ui::MakeImage(r.coinBG.get(), "coinBGIcon" + num, ui::Shape::Coin, ui::Placing::At({0.0f, 0.5f}, {40, 0}, {52, 52}), ui::style::kCoin)
        ->raycastTarget = false;
    r.coinText = ui::MakeText(r.coinBG.get(), "coinText" + num, "0", ui::TextRole::Body, ui::Placing::At({0.5f, 0.5f}, {24, 0}, {160, 64}),
                              ui::style::kDarkText);
    r.coinText->style.bold = true;
    r.coinOverlay = Overlay(card, "coinOverlay" + num, ui::Placing::At({0.5f, 1.0f}, {0, -320}, {230, 72}));
    r.getText = ui::MakeText(card, "getText" + num, Tr("challenge.got"), ui::TextRole::Body, ui::Placing::At({0.5f, 1.0f}, {0, -170}, {280, 70}),
                             glm::vec4(1.0f));
    r.getText->style.bold = true;
    r.getText->style.outlineWidth = ui::style::kNumberOutline;

    // Not released: the league to clear.
    GameObject* unreleased = &ui::MakeNode(card, "unReleaseView" + num, ui::Placing::Fill())->gameObject();
    ui::MakeImage(unreleased, "lockIcon" + num, ui::Shape::Lock, ui::Placing::At({0.5f, 0.0f}, {0, 200}, {90, 90}), ui::Hex(0x9AA0A8))
        ->raycastTarget = false;
    cell->releaseMessage = ui::MakeText(unreleased, "releaseMessage" + num, "", ui::TextRole::Small,
                                        ui::Placing::At({0.5f, 0.0f}, {0, 95}, {270, 110}), ui::style::kDarkText);
    cell->unReleaseView = unreleased;

    // Released but to be bought.
    GameObject* locked = &ui::MakeNode(card, "lockView" + num, ui::Placing::Fill())->gameObject();
    ui::MakeImage(locked, "lockedIcon" + num, ui::Shape::Lock, ui::Placing::At({0.5f, 0.0f}, {0, 215}, {80, 80}), ui::style::kSecondary)
        ->raycastTarget = false;
    cell->unlockButton = ui::MakeButton(locked, "unlockButton" + num, "", ui::ButtonStyle::Primary, {0, 0}, {260, 130});
    if (auto* rt = cell->unlockButton->GetComponent<ui::RectTransform>()) {
        // MakeButton placed it from the card's centre. With both anchors on the bottom edge, the
        // 95 below is measured from there, and the play buttons use the same spot so the button
        // doesn't move when a stage is bought.
        rt->anchorMin = rt->anchorMax = {0.5f, 0.0f};
        rt->anchoredPosition = {0, 95};
    }
    ui::MakeImage(cell->unlockButton.get(), "unlockCoin" + num, ui::Shape::Coin, ui::Placing::At({0.0f, 0.5f}, {48, 0}, {60, 60}),
                  ui::style::kCoin)->raycastTarget = false;
    cell->unlockPriceText = ui::MakeText(cell->unlockButton.get(), "unlockPriceText" + num, "0", ui::TextRole::Button,
                                         ui::Placing::At({0.5f, 0.5f}, {26, 0}, {170, 90}), glm::vec4(1.0f));
    cell->lockView = locked;

    // Open: the best time and the play buttons.
    GameObject* open = &ui::MakeNode(card, "unlockView" + num, ui::Placing::Fill())->gameObject();
    ui::MakeText(open, "bestScoreTitle" + num, Tr("challenge.bestTime"), ui::TextRole::Small,
                 ui::Placing::At({0.5f, 0.0f}, {0, 235}, {280, 44}), ui::style::kDarkText);
    // The x of -20 is also written in SwitchView, which moves the text to 0 for the dash and back
    // again. Change both together.
    cell->bestScore = ui::MakeText(open, "bestScore" + num, "", ui::TextRole::Body, ui::Placing::At({0.5f, 0.0f}, {-20, 190}, {160, 52}),
                                   ui::style::kDarkText);
    cell->bestScore->style.bold = true;
    cell->bestScore->style.alignment = ui::TextAnchor::MiddleRight;
    cell->bestScoreUnit = ui::MakeText(open, "bestScoreUnit" + num, Tr("challenge.sec"), ui::TextRole::Small,
                                       ui::Placing::At({0.5f, 0.0f}, {112, 188}, {100, 48}), ui::style::kDarkText);
    cell->bestScoreUnit->style.alignment = ui::TextAnchor::MiddleLeft;
    cell->playButton = ui::MakeButton(open, "playButton" + num, Tr("challenge.play"), ui::ButtonStyle::Primary, {0, 0}, {260, 130});
    cell->rewardPlayButton = panel_kit::VideoButton(&open->transform(), "rewardPlayButton" + num, Tr("challenge.play"), {0, 0}, {260, 130});
    // The cell is narrower than the panels the video badge was drawn for: a smaller badge, the label beside it.
    const std::string rewardName = "rewardPlayButton" + num;
    // Badge and label are found by the button's name plus a suffix. If panel_kit names them
    // differently the lookup finds nothing and they keep their default layout.
    if (auto* badge = cell->rewardPlayButton->transform().Find(rewardName + "Video"))
        if (auto* rt = badge->gameObject().GetComponent<ui::RectTransform>()) {
            rt->anchoredPosition.x = 56.0f;
            rt->sizeDelta = {76.0f, 76.0f};
        }
    if (auto* label = cell->rewardPlayButton->transform().Find(rewardName + "Label"))
        if (auto* rt = label->gameObject().GetComponent<ui::RectTransform>()) rt->anchoredPosition.x = 40.0f;
    // Both buttons take the same place, since SwitchPlayButton shows one at a time.
    for (ui::Button* b : {cell->playButton.get(), cell->rewardPlayButton.get()})
        if (auto* rt = b->GetComponent<ui::RectTransform>()) {
            rt->anchorMin = rt->anchorMax = {0.5f, 0.0f};
            rt->anchoredPosition = {0, 95};
        }
    cell->unlockView = open;
    return cell;
}

}  // namespace

// Builds the entry button on the canvas and the list and announcement on the overlay, then returns
// the controller. A null table is accepted and gives an empty list. The endless entry isn't set
// here, and Due takes a null one as having no popup open.
ChallengeStageController* ChallengeStageController::Build(engine::Transform* canvas, engine::Transform* overlay, LevelTable* table) {
    // In the top bar beside the endless entry: the right rail's place under the special blade is the upgrade row's.
    ui::RectTransform* rail = ui::MakeNode(canvas, "ChallengeStage", ui::Placing::At({1.0f, 1.0f}, {-410, -90}, {140, 140}));
    GameObject* root = &rail->gameObject();
    // Start adds click handlers only to buttons that are already set, so waking earlier would
    // leave the menu buttons dead.
    root->SetActive(false);  // wired before it wakes
    auto* self = root->AddComponent<ChallengeStageController>();
    self->levelTable = table;
    self->canvasGroup = root->AddComponent<ui::CanvasGroup>();

    ui::RectTransform* def = ui::MakeNode(root, "challengeDefault", ui::Placing::Fill());
    self->menuButton.defaultCanvasGroup = def->gameObject().AddComponent<ui::CanvasGroup>();
    self->menuButton.defaultButton = RoundButton(&def->transform(), "buttonChallengeMenu", ui::Shape::Star, ui::Hex(0xFF8A3D), Tr("challenge.button"));
    ui::Image* badge = ui::MakeImage(self->menuButton.defaultButton.get(), "batchIcon", ui::Shape::Circle, ui::Placing::At({1.0f, 1.0f}, {-14, -14}, {48, 48}), ui::Hex(0xE8453C));
    badge->raycastTarget = false;
    ui::MakeText(badge, "batchMark", "!", ui::TextRole::Small, ui::Placing::Fill(), glm::vec4(1.0f))->style.bold = true;
    self->batchIcon = &badge->gameObject();
    ui::RectTransform* back = ui::MakeNode(root, "challengeBack", ui::Placing::Fill());
    self->menuButton.backCanvasGroup = back->gameObject().AddComponent<ui::CanvasGroup>();
    self->menuButton.backButton = RoundButton(&back->transform(), "buttonChallengeBack", ui::Shape::Arrow, ui::style::kSecondary, Tr("challenge.back"));
    // The arrow shape is turned half round to point back.
    if (auto* icon = self->menuButton.backButton->transform().Find("buttonChallengeBackIcon"))
        if (auto* img = icon->gameObject().GetComponent<ui::Image>()) img->angle = 180.0f;

    // In challenge mode the menu names the stage where the bracket was.
    ui::Text* label = ui::MakeText(canvas, "textChallengeStage", "", ui::TextRole::Title, ui::Placing::At({0.5f, 1.0f}, {0, -260}, {900, 140}),
                                   glm::vec4(1.0f));
    label->style.outlineWidth = 6.0f;
    // The label belongs to the canvas and not to this root, so it is hidden separately until
    // UpdateLabel finds challenge mode on.
    label->gameObject().SetActive(false);
    self->challengeTitle = label;

    // The list: a card over the menu with the stages side by side.
    ui::RectTransform* listRoot = ui::MakeNode(overlay, "challengeList", ui::Placing::Fill());
    self->challengeList = listRoot->gameObject().AddComponent<ui::CanvasGroup>();
    ui::MakeImage(listRoot, "challengeListDim", ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x10142A, 0.55f));
    ui::Image* card = ui::MakePanel(listRoot, "challengeListCard", ui::Placing::At({0.5f, 0.5f}, {0, 140}, {1000, 880}));
    ui::Text* heading = ui::MakeText(card, "textChallengeList", Tr("challenge.listTitle"), ui::TextRole::Title,
                                     ui::Placing::At({0.5f, 1.0f}, {0, -75}, {760, 110}), ui::Hex(0xFF8A3D));
    heading->style.fontSize = 80.0f;
    // The view's width is the same constant that ScrollToTarget and ScrollTo calculate with, so
    // resizing the view here alone would make them stop at the wrong place.
    ui::RectTransform* view = ui::MakeNode(card, "challengeScroll", ui::Placing::At({0.5f, 0.5f}, {0, -55}, {kViewWidth, kViewHeight}));
    ui::RectTransform* content = ui::MakeNode(view, "challengeContents", ui::Placing::At({0.0f, 0.5f}, {0, 0}, {kViewWidth, kCellHeight}));
    // With the pivot on the left edge, x = 0 lines the content up with the start of the view, and
    // a wider content grows to the right when InitializeContents resizes it.
    content->pivot = {0.0f, 0.5f};
    auto* scroll = view->gameObject().AddComponent<ui::ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    scroll->horizontal = true;
    self->scrollRect = scroll;
    ui::Button* close = ui::MakeButton(card, "buttonChallengeListClose", "", ui::ButtonStyle::Danger, {390, 360}, {110, 110});
    if (auto* img = close->GetComponent<ui::Image>()) img->cornerRadius = 55.0f;
    ui::MakeImage(close, "closeIcon", ui::Shape::Cross, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {56, 56}), glm::vec4(1.0f))->raycastTarget = false;
    close->onClick.Add([self] { self->CloseChallengeStageList(); });
    ui::CanvasGroup::SetShown(self->challengeList, false);

    // The release announcement.
    ui::RectTransform* popupRoot = ui::MakeNode(overlay, "ChallengePopup", ui::Placing::Fill());
    self->popup = popupRoot->gameObject().AddComponent<ui::CanvasGroup>();
    ui::MakeImage(popupRoot, "challengePopupDim", ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x10142A, 0.55f));
    ui::Image* pcard = ui::MakePanel(popupRoot, "challengePopupCard", ui::Placing::At({0.5f, 0.5f}, {0, 100}, {880, 720}));
    ui::MakeImage(pcard, "challengePopupIcon", ui::Shape::Star, ui::Placing::At({0.5f, 1.0f}, {0, -120}, {150, 150}), ui::Hex(0xFF8A3D))
        ->raycastTarget = false;
    self->popupMessage = ui::MakeText(pcard, "Message", "", ui::TextRole::Body, ui::Placing::At({0.5f, 1.0f}, {0, -265}, {800, 110}));
    self->popupMessage->style.bold = true;
    ui::Button* go = ui::MakeButton(pcard, "buttonChallengePopupPlay", Tr("challenge.popupPlay"), ui::ButtonStyle::Primary, {0, -80}, {600, 150});
    go->onClick.Add([self] { self->PopupPlay(); });
    ui::Button* later = ui::MakeButton(pcard, "buttonChallengePopupClose", Tr("challenge.popupLater"), ui::ButtonStyle::Danger, {0, -250}, {420, 120});
    later->onClick.Add([self] { self->ClosePopup(); });
    // Start and Initialize leave the popup alone, so it must be hidden here. CallPopup is what
    // shows it.
    ui::CanvasGroup::SetShown(self->popup, false);

    // Comes last: activation lets Awake bind the popup service and Start use the buttons, scroll
    // view and texts assigned above.
    root->SetActive(true);
    return self;
}
