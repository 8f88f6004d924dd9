// Mission panel behaviour (start, per-frame checks, claims, refresh by video, popups) and its layout on the menu.
#include "frontend/DailyMission.h"
#include "common/Global.h"
#include "common/Store.h"
#include "frontend/PreviewSkin.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Factory.h"
#include "progression/RewardVisuals.h"
#include "progression/UICoin.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/DateTimeText.h"
#include "state/Localization.h"

namespace ui = engine::ui;
using engine::GameObject;
using Quorvane::DataConfig;

namespace {
// Skips null objects and those already in the wanted state, so it can be called repeatedly without
// toggling anything.
void Show(const engine::Ref<GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}
auto Now() { return engine::DateTime::Now(); }
}  // namespace

// ---------------------------------------------------------------- a row

void DailyMissionDetail::Initialize(const DailyMissionSet::Row& row) {
    if (missionText) missionText->text = row.data.GetMessage();
    // A row pays either a skin or coins. The optional skin decides which, and the coin icon and
    // the skin icon are shown in turn.
    const bool skin = row.skin.has_value();
    if (rewardIcon) {
        rewardIcon->gameObject().SetActive(skin);
        if (skin) reward_visuals::SetSkin(rewardIcon.get(), row.skin->skin);
    }
    Show(coinIcon, !skin);
    if (coinText) coinText->text = skin ? Tr("missions.get") : std::to_string(row.data.rewardCoin);
    const bool timeAttack = row.data.missionType == DailyMissionData::MissionType::TimeAttack;
    // A time attack has no partial progress, so it reads "0 / 1" until it is cleared. Other
    // missions cap progress at the target, so a count of 7 on a target of 5 is never shown as more
    // than 5.
    const int target = timeAttack ? 1 : row.data.count;
    const int progress = timeAttack ? 0 : std::min(row.progress, target);
    // The two flags give three looks: not cleared shows neither the icon nor the button, cleared
    // but unclaimed shows the claim button, and claimed shows the icon.
    Show(completeIcon, row.cleared && row.claimed);
    if (button) button->gameObject().SetActive(row.cleared && !row.claimed);
    if (missionProgress) {
        // A cleared row is full whatever its counter says. Otherwise 2 of 5 gives a fill of 0.4
        // and the text "2 / 5".
        missionProgress->fillAmount = row.cleared ? 1.0f : static_cast<float>(progress) / static_cast<float>(target);
        missionProgress->color = row.cleared ? ui::style::kPrimary : ui::style::kSecondary;
    }
    if (progressText)
        progressText->text = row.cleared ? Tr(row.claimed ? "missions.completed" : "missions.claim")
                                         : std::to_string(progress) + " / " + std::to_string(target);
}

// ---------------------------------------------------------------- the panel

void DailyMission::Start() {
    enableDailyMission = DataConfig::Get_EnableDailyMission();
    Show(dailyMissionGroup, enableDailyMission);
    // The layers are hidden before the feature check, so they stay closed and let presses through
    // even when missions are disabled.
    if (missionsGroup) Fade(missionsGroup.get(), false);
    if (popup) Fade(popup.get(), false);
    // Leaving here keeps set_ null and adds no handlers. The other methods test enableDailyMission
    // or set_ for this reason.
    if (!enableDailyMission) return;
    if (openMission) openMission->interactable = !Data::IsChampion();

    // These counters remember what the rows were last drawn from. Update compares them with the
    // live score to notice a change.
    const DailyMissionScore& score = Data::DailyMissionScore();
    currentChangeSkinCount = score.ChangeSkinCount;
    currentClearMissionCount = score.ClearMissionCount;
    currentUpgradeCount = score.Upgrade.Any;
    // Must exist before the first RefreshMissions or DetailInitialize below, since both return at
    // once without it.
    set_ = std::make_unique<DailyMissionSet>(DailyMissionContent::Shipped(), Data::DailyMissionDay());
    currentEnableTaskBadge = DataConfig::Get_EnableDailyMissionTaskBadge();

    if (openMission) openMission->onClick.Add([this] { OpenMissions(); });
    if (closeMission) closeMission->onClick.Add([this] { CloseMissions(); });
    if (refreshMission) refreshMission->onClick.Add([this] { RewardToRefreshMission(); });
    // The row index is captured by value, so each claim button passes its own row to GetReward.
    for (int i = 0; i < DailyMissionSet::kRows; ++i)
        if (auto& d = dailyMissionDetails[static_cast<size_t>(i)]; d && d->button) d->button->onClick.Add([this, i] { GetReward(i); });
    if (popupBackground) popupBackground->onClick.Add([this] { ClosePopup(); });
    if (popupButton) popupButton->onClick.Add([this] {
        ClosePopup();
        OpenMissions();
    });
    // Another mission table means new missions for the same day, hence no day increment. The
    // returned handle is kept so that OnDestroy can remove the subscription, whose lambda holds a
    // raw this.
    tableChanged_ = DataConfig::OnChangeDailyMissionTableId.Add([this](bool) { RefreshMissions(false); });

    // A set whose start lies ahead (the clock went back a day or more) is drawn again; the day stays.
    if (DailyMissionSet::Expired(score, Now()) || DailyMissionSet::StartsInTheFuture(score, Now())) RefreshMissions(true);
    else DetailInitialize();
    // The owners are set before binding, because a bound popup may be asked from then on whether
    // it is due.
    clearedPopup_.owner = this;
    newDayPopup_.owner = this;
    engine::Services::Bind<DailyMissionClearedPopup>(&clearedPopup_);
    engine::Services::Bind<DailyMissionNewDayPopup>(&newDayPopup_);
}

void DailyMission::OnDestroy() {
    // The handle is unset when Start left early because missions are disabled, and then there is
    // no subscription to remove.
    if (tableChanged_) DataConfig::OnChangeDailyMissionTableId.Remove(tableChanged_);
    engine::Services::Unbind<DailyMissionClearedPopup>(&clearedPopup_);
    engine::Services::Unbind<DailyMissionNewDayPopup>(&newDayPopup_);
}

// Polls the score instead of listening for events: the badge and the time limit are checked every
// frame, while the rows are rebuilt only when one of the three counters has moved.
void DailyMission::Update() {
    if (!enableDailyMission || !set_) return;
    UpdateBadge();
    const DailyMissionScore& score = Data::DailyMissionScore();
    // refreshing_ is raised while set_ is working on the score, so rows are not rebuilt from a
    // half-finished change.
    if (!refreshing_ && (score.ClearMissionCount != currentClearMissionCount || score.Upgrade.Any != currentUpgradeCount ||
                         score.ChangeSkinCount != currentChangeSkinCount)) {
        currentClearMissionCount = score.ClearMissionCount;
        currentUpgradeCount = score.Upgrade.Any;
        currentChangeSkinCount = score.ChangeSkinCount;
        DetailInitialize();
    }
    UpdateLimitText();
    // When a refresh has been refused, refusedLimit_ holds the limit it was refused for. Without
    // this comparison an expired set would be tried again every frame. A different limit text
    // allows the next attempt.
    if (DailyMissionSet::Expired(score, Now()) && score.LimitDateTime != refusedLimit_) RefreshMissions(true);
}

void DailyMission::UpdateLimitText() {
    if (!limitText) return;
    // A limit that cannot be parsed leaves the label blank instead of showing a made-up time.
    auto limit = DateTimeText::Parse(Data::DailyMissionScore().LimitDateTime);
    if (!limit) {
        limitText->text.clear();
        return;
    }
    // Rounds down to whole minutes and stops at 0 once the limit has passed. With 125 minutes left
    // the label says 2 hours, with 60 it says 1 hour, and with 59 it switches to minutes. The last
    // 59 seconds read as 0 minutes.
    const long long minutes = std::max<long long>(0, std::chrono::duration_cast<std::chrono::minutes>(*limit - Now()).count());
    // Whole hours while there are any; the last hour counts down in minutes.
    limitText->text = minutes >= 60 ? Tr("missions.limitHours", minutes / 60) : Tr("missions.limitMinutes", minutes);
}

void DailyMission::UpdateBadge() {
    const int count = enableDailyMission ? DailyMissionSet::BadgeCount(Data::DailyMissionScore(), currentEnableTaskBadge) : 0;
    // Update calls this every frame, so an unchanged count must end here or the pop below would
    // restart constantly.
    if (count == badgeCount) return;
    badgeCount = count;
    Show(batch, count > 0);
    if (batchText) batchText->text = std::to_string(count);
    // The pop from 1.35 back to normal size plays on any change that leaves a count above zero, so
    // also when a claim lowers it from 3 to 2.
    if (batch && count > 0) {
        batch->transform().setLocalScale(glm::vec3(1.35f));
        engine::Tween::Scale(batch->transform(), glm::vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack);
    }
}

// Asks set_ for new missions and redraws. The expiry check, a table change and a watched video all
// end up here, and incrementDay says whether the mission day should move on.
void DailyMission::RefreshMissions(bool incrementDay) {
    if (!set_) return;
    refreshing_ = true;
    // Read before the call, because a refresh may write a new limit. If it is refused, this is the
    // limit that Update must not retry.
    const std::string before = Data::DailyMissionScore().LimitDateTime;
    if (!set_->RefreshMissions(incrementDay, Now())) refusedLimit_ = before;
    refreshing_ = false;
    const DailyMissionScore& score = Data::DailyMissionScore();
    // Taking over the new counters here keeps the next Update from seeing the refresh as progress
    // and rebuilding the rows a second time.
    currentClearMissionCount = score.ClearMissionCount;
    currentUpgradeCount = score.Upgrade.Any;
    currentChangeSkinCount = score.ChangeSkinCount;
    DetailInitialize();
}

// Gets the current rows from set_ and spreads them over the fixed cells. It is the one place where
// the row widgets are filled, and the other methods call it after changing anything the rows show.
void DailyMission::DetailInitialize() {
    if (!set_) return;
    refreshing_ = true;
    const std::vector<DailyMissionSet::Row> rows = set_->DetailInitialize();
    refreshing_ = false;
    // There can be fewer rows than cells, so every cell is hidden first and only those with a row
    // come back.
    for (auto& d : dailyMissionDetails)
        if (d) d->gameObject().SetActive(false);
    for (const DailyMissionSet::Row& row : rows) {
        // The cell is chosen by the row's own index, not by its place in the list. If the list
        // holds rows 0 and 2, cell 1 stays hidden. The index has to be within the cells of
        // dailyMissionDetails.
        auto& d = dailyMissionDetails[static_cast<size_t>(row.index)];
        if (!d) continue;
        d->gameObject().SetActive(true);
        d->Initialize(row);
    }
    if (noMissionsText) noMissionsText->gameObject().SetActive(rows.empty());
    // Read again after set_ has run, so a clear count changed during that call does not trigger
    // another redraw in the next Update.
    currentClearMissionCount = Data::DailyMissionScore().ClearMissionCount;
}

// Shared by the list and the popup. Showing fades in over 0.2 seconds, while hiding sets alpha to
// 0 directly. Input is switched at once in both directions.
void DailyMission::Fade(ui::CanvasGroup* group, bool shown) {
    if (!group) return;
    group->blocksRaycasts = shown;
    group->interactable = shown;
    if (!shown) {
        group->alpha = 0.0f;
        return;
    }
    // The tween outlives this call, so it holds a Ref it can test and is also linked to the
    // group's object.
    engine::Ref<ui::CanvasGroup> g(group);
    engine::Tween::Value(0.0f, 1.0f, 0.2f, [g](float a) {
        if (g) g->alpha = a;
    }).SetLink(&group->gameObject());
    // Looks the panel up by name. Build calls the panel "card" in both layers, and under another
    // name the layer would still fade but lose its growth from 0.85 to full size.
    if (engine::Transform* card = group->transform().Find("card")) {
        card->setLocalScale(glm::vec3(0.85f));
        engine::Tween::Scale(*card, glm::vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack);
    }
}

void DailyMission::OpenMissions() {
    if (!enableDailyMission || !missionsGroup) return;
    Global::PlayButtonClick();
    // Draws the rows from the current score before the list becomes visible.
    DetailInitialize();
    Fade(missionsGroup.get(), true);
    engine::EventLog::Emit("popup", {{"name", "dailyMissions"}});
}

void DailyMission::CloseMissions() {
    Global::PlayButtonClick();
    Fade(missionsGroup.get(), false);
}

// Trades a rewarded video for a new set of missions. Without the SDK service the press only makes
// its click sound.
void DailyMission::RewardToRefreshMission() {
    if (adPending_) return;
    Global::PlayButtonClick();
    ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>();
    if (!sdk) return;
    // The flag and the disabled button together prevent a second request while a video is pending.
    // The callback undoes both.
    adPending_ = true;
    if (refreshMission) refreshMission->interactable = false;
    // The callback can arrive after the panel has gone, so it captures a Ref and tests it instead
    // of using this.
    engine::Ref<DailyMission> self(this);
    sdk->ShowRewardedAd([self](bool watched) {
        if (!self) return;
        // Released before the watched test, so an aborted video leaves the button usable for
        // another try.
        self->adPending_ = false;
        if (self->refreshMission) self->refreshMission->interactable = true;
        if (!watched) return;
        self->RefreshMissions(true);
        if (auto* s = engine::Services::Find<ThirdPartySDK>()) s->AnalyticsLogEventDadPlayReward("daily_mission");
    });
}

// Claims a row through set_, then shows what was paid. The kind of reward is worked out by
// comparing the state before and after the claim.
void DailyMission::GetReward(int index) {
    if (!set_) return;
    // Both values are read first because the claim itself changes the balance and may replace the
    // stored skin name.
    const std::string skinBefore = Data::DailyMissionScore().SkinName;
    const int coinsBefore = Data::CurrentCoin();
    // A refused claim ends here without sound, effect or redraw.
    if (!set_->GetReward(index)) return;
    Global::PlayButtonClick();
    // A changed balance means that coins were paid. For example, 100 before and 150 after updates
    // the counter, while an equal balance leads to the skin check.
    if (Data::CurrentCoin() != coinsBefore) {
        // The counter jumps to the new balance rather than ticking up to it.
        Data::CurrentUICoin = Data::CurrentCoin();
        // The label is written along with the counter's own value, so the two agree at once.
        if (UICoin* counter = UICoin::Find()) {
            counter->current_text_value = Data::CurrentCoin();
            if (counter->textCoin) counter->textCoin->text = UICoin::Format(Data::CurrentCoin());
        }
    } else if (index == 0 && !skinBefore.empty()) {
        // Only row 0 can lead here, and the preview uses the name saved before the claim.
        preview_skin::Show(skinBefore);
    }
    if (auto& d = dailyMissionDetails[static_cast<size_t>(index)]; d && d->completeIcon) {
        reward_visuals::Burst(d->completeIcon.get(), ui::style::kCoin, 10, 160.0f);
    }
    // Redraws last, so the claimed row swaps its button for the completed icon.
    DetailInitialize();
}

void DailyMission::OpenPopup(PopupType type) {
    const std::string text = Tr(type == PopupType::UpdateMission ? "missions.newDayPopup" : "missions.clearedPopup");
    if (popupMessage) popupMessage->text = text;
    // The shadow is a second text behind the message, so both must be given the same string.
    if (popupMessageCastShadow) popupMessageCastShadow->text = text;
    // The clear is marked as announced when the popup opens, not when it is closed, so leaving the
    // menu with the popup still open does not bring it back. The new-day popup does not touch this
    // mark.
    if (type == PopupType::ClearMission) DailyMissionSet::MarkAnnounced();
    Fade(popup.get(), true);
}

void DailyMission::ClosePopup() { Fade(popup.get(), false); }

// The owner test covers a popup that is asked before Start has linked it, and the flag keeps a
// disabled feature from announcing anything.
bool DailyMission::ClearedPopup::Due() const {
    return owner && owner->enableDailyMission && DailyMissionSet::HasUnannouncedClear(Data::DailyMissionScore());
}
void DailyMission::ClearedPopup::Open() {
    if (owner) owner->OpenPopup(PopupType::ClearMission);
}
void DailyMission::NewDayPopup::Open() {
    if (owner) owner->OpenPopup(PopupType::UpdateMission);
}

// ---------------------------------------------------------------- layout

namespace {

// Makes a full-screen dimmed layer that starts invisible and ignores input until Fade shows it.
// The dim image is itself the button handed back through background, which may be null if the
// caller does not need it.
ui::CanvasGroup* HiddenLayer(engine::Transform* overlay, const std::string& name, ui::Button** background) {
    ui::Image* dim = ui::MakeImage(overlay, name, ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x10142A, 0.6f));
    auto* group = dim->gameObject().AddComponent<ui::CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    group->interactable = false;
    auto* b = dim->gameObject().AddComponent<ui::Button>();
    // Scale 1 and plain white switch off the press effect, as otherwise the whole screen would
    // shrink or tint at a touch.
    b->pressedScale = 1.0f;
    b->pressedColor = glm::vec4(1.0f);
    if (background) *background = b;
    return group;
}

// Builds one empty row. Object names count from 1 while i counts from 0, so row 0 owns
// "buttonMissionClaim1".
DailyMissionDetail* BuildRow(engine::Transform* card, int i) {
    const std::string n = std::to_string(i + 1);
    // Rows are 220 high and 250 apart, which leaves a gap of 30. Rows 0, 1 and 2 sit at -400, -650
    // and -900 from the top of the card.
    ui::Image* bg = ui::MakePanel(card, "missionRow" + n, ui::Placing::At({0.5f, 1.0f}, {0, -400.0f - 250.0f * i}, {880, 220}), ui::Hex(0xF2F5FB));
    bg->shadow = false;
    auto* row = bg->gameObject().AddComponent<DailyMissionDetail>();
    row->missionText = ui::MakeText(bg, "missionText" + n, "", ui::TextRole::Body, ui::Placing::At({0.0f, 1.0f}, {300, -55}, {560, 80}));
    row->missionText->style.alignment = ui::TextAnchor::MiddleLeft;
    row->missionText->style.bestFit = true;
    row->missionText->style.bold = true;
    ui::Image* track = ui::MakeImage(bg, "track", ui::Shape::RoundedRect, ui::Placing::At({0.0f, 0.0f}, {300, 70}, {560, 56}), ui::Hex(0xDCE3EE));
    // Half of the 56 height gives round ends. The fill is inset by 5 on each side, so it is 46
    // high and takes a radius of 23.
    track->cornerRadius = 28.0f;
    ui::Image* fill = ui::MakeImage(track, "missionProgress" + n, ui::Shape::RoundedRect, ui::Placing::Fill(glm::vec4(5.0f)), ui::style::kSecondary);
    fill->cornerRadius = 23.0f;
    // The Filled type is what makes the fillAmount set in Initialize visible.
    fill->type = ui::ImageType::Filled;
    row->missionProgress = fill;
    row->progressText = ui::MakeText(track, "progressText" + n, "", ui::TextRole::Small, ui::Placing::Fill(), glm::vec4(1.0f));
    row->progressText->style.bold = true;
    row->progressText->style.outlineWidth = 3.0f;
    // The reward on the right: a coin and its amount, or the skin to win.
    ui::RectTransform* reward = ui::MakeNode(bg, "reward", ui::Placing::At({1.0f, 0.5f}, {-130, 10}, {220, 200}));
    ui::Image* coin = ui::MakeImage(reward, "coinIcon", ui::Shape::Coin, ui::Placing::At({0.5f, 0.5f}, {0, 30}, {100, 100}), ui::style::kCoin);
    row->coinIcon = &coin->gameObject();
    // Shares its position with the coin, which works because Initialize shows only one of them.
    row->rewardIcon = reward_visuals::SkinIcon(reward, "rewardIcon", "", ui::Placing::At({0.5f, 0.5f}, {0, 30}, {150, 150}));
    row->coinText = ui::MakeText(reward, "coinText" + n, "", ui::TextRole::Body, ui::Placing::At({0.5f, 0.5f}, {0, -55}, {220, 60}),
                                 ui::style::kDarkText);
    row->coinText->style.bold = true;
    // 310 from the middle of an 880-wide row is 130 from its right edge, the same centre as the
    // reward. The claim button therefore covers the reward while it is shown.
    row->button = ui::MakeButton(bg, "buttonMissionClaim" + n, Tr("missions.claim"), ui::ButtonStyle::Primary, {310, 0}, {240, 180});
    ui::Image* done = ui::MakeImage(bg, "completeIcon" + n, ui::Shape::Circle, ui::Placing::At({1.0f, 0.5f}, {-60, 60}, {80, 80}), ui::style::kPrimary);
    ui::MakeImage(done, "check", ui::Shape::Check, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {50, 50}), glm::vec4(1.0f));
    row->completeIcon = &done->gameObject();
    // Both start hidden, and Initialize decides which of them appears.
    row->button->gameObject().SetActive(false);
    done->gameObject().SetActive(false);
    return row;
}

}  // namespace

// Creates the rail button under canvas and the two layers under overlay, and stores every widget
// in the component. Most click handlers are added later in Start, so a widget left unassigned here
// simply gets none.
DailyMission* DailyMission::Build(engine::Transform* canvas, engine::Transform* overlay) {
    engine::GameObject* host = GameObject::Create("DailyMission", canvas);
    host->AddComponent<ui::RectTransform>()->Stretch();
    host->SetActive(false);  // wired before it starts
    auto* self = host->AddComponent<DailyMission>();

    // The left rail of the menu, under the store.
    ui::RectTransform* rail = ui::MakeNode(host, "dailyMissionGroup", ui::Placing::At({0.0f, 1.0f}, {110, -950}, {150, 150}));
    self->dailyMissionGroup = &rail->gameObject();
    ui::Button* open = ui::MakeButton(rail, "openMission", "", ui::ButtonStyle::Primary, {0, 0}, {150, 150});
    if (auto* img = open->gameObject().GetComponent<ui::Image>()) {
        // Half of the 150 size turns the square button into a circle.
        img->cornerRadius = 75.0f;
        img->color = ui::Hex(0xFF8A3D);
    }
    ui::Image* sheet = ui::MakeImage(open, "iconSheet", ui::Shape::RoundedRect, ui::Placing::At({0.5f, 0.5f}, {0, 6}, {70, 86}), glm::vec4(1.0f));
    sheet->cornerRadius = 12.0f;
    // The decoration must not catch presses meant for the button under it.
    sheet->raycastTarget = false;
    ui::MakeImage(sheet, "iconCheck", ui::Shape::Check, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {52, 52}), ui::Hex(0xFF8A3D))->raycastTarget = false;
    self->openMission = open;
    ui::Text* caption = ui::MakeText(rail, "textMissionsCaption", Tr("missions.button"), ui::TextRole::Small,
                                     ui::Placing::At({0.5f, 0.0f}, {0, -26}, {240, 48}), glm::vec4(1.0f));
    caption->style.bold = true;
    caption->style.outlineWidth = ui::style::kNumberOutline;
    caption->style.bestFit = true;
    ui::Image* badge = ui::MakeImage(rail, "batch", ui::Shape::Circle, ui::Placing::At({1.0f, 1.0f}, {-14, -14}, {66, 66}), ui::Hex(0xF04B4B));
    badge->raycastTarget = false;
    self->batch = &badge->gameObject();
    self->batchText = ui::MakeText(badge, "batchText", "", ui::TextRole::Small, ui::Placing::Fill(), glm::vec4(1.0f));
    self->batchText->style.bold = true;
    badge->gameObject().SetActive(false);

    // The list.
    ui::Button* listBackground = nullptr;
    self->missionsGroup = HiddenLayer(overlay, "missionsGroup", &listBackground);
    // The list's background is wired here because no member keeps it. The popup's background is
    // stored instead and wired in Start.
    listBackground->onClick.Add([self] { self->CloseMissions(); });
    ui::Image* card = ui::MakePanel(self->missionsGroup.get(), "card", ui::Placing::At({0.5f, 0.5f}, {0, 60}, {960, 1280}));
    card->gameObject().AddComponent<ui::Button>()->pressedScale = 1.0f;  // presses on the card stay on it
    ui::Text* title = ui::MakeText(card, "textMissionsTitle", Tr("missions.title"), ui::TextRole::Title,
                                   ui::Placing::At({0.5f, 1.0f}, {0, -115}, {760, 120}), ui::Hex(0xFF8A3D));
    title->style.fontSize = 84.0f;
    title->style.bestFit = true;
    self->limitText = ui::MakeText(card, "limitText", "", ui::TextRole::Body, ui::Placing::At({0.5f, 1.0f}, {0, -215}, {860, 60}),
                                   ui::Hex(0x6B6F7B));
    self->closeMission = ui::MakeButton(card, "buttonMissionClose", "", ui::ButtonStyle::Danger, {0, 0}, {110, 110});
    // MakeButton takes an offset but no anchor, so the button is moved to the card's top right
    // corner afterwards.
    if (auto* rt = self->closeMission->GetComponent<ui::RectTransform>()) {
        rt->anchorMin = rt->anchorMax = {1.0f, 1.0f};
        rt->anchoredPosition = {-80, -80};
    }
    if (auto* img = self->closeMission->gameObject().GetComponent<ui::Image>()) img->cornerRadius = 55.0f;
    ui::MakeImage(self->closeMission.get(), "iconClose", ui::Shape::Cross, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {56, 56}), glm::vec4(1.0f))
        ->raycastTarget = false;
    for (int i = 0; i < DailyMissionSet::kRows; ++i) self->dailyMissionDetails[static_cast<size_t>(i)] = BuildRow(&card->transform(), i);
    self->noMissionsText = ui::MakeText(card, "textNoMissions", Tr("missions.none"), ui::TextRole::Body,
                                        ui::Placing::At({0.5f, 0.5f}, {0, 0}, {860, 80}), ui::Hex(0x6B6F7B));
    self->noMissionsText->gameObject().SetActive(false);
    ui::Button* refresh = ui::MakeButton(card, "buttonMissionRefresh", Tr("missions.refresh"), ui::ButtonStyle::Secondary, {0, -540}, {640, 150});
    ui::MakeImage(refresh, "buttonMissionRefreshVideo", ui::Shape::Play, ui::Placing::At({0.0f, 0.5f}, {80, 0}, {90, 90}), ui::Hex(0xFF8A3D));
    // Moves the caption 40 to the right to make room for the video icon on the left. The label is
    // found by the button's name plus "Label", so renaming the button means changing this string
    // too.
    if (auto* lbl = refresh->transform().Find("buttonMissionRefreshLabel"))
        if (auto* rt = lbl->gameObject().GetComponent<ui::RectTransform>()) rt->anchoredPosition.x += 40.0f;
    self->refreshMission = refresh;

    // The popup.
    ui::Button* popupBackground = nullptr;
    self->popup = HiddenLayer(overlay, "dailyMissionPopup", &popupBackground);
    self->popupBackground = popupBackground;
    ui::Image* pcard = ui::MakePanel(self->popup.get(), "card", ui::Placing::At({0.5f, 0.55f}, {0, 0}, {880, 620}));
    ui::Image* medal = ui::MakeImage(pcard, "iconMission", ui::Shape::Circle, ui::Placing::At({0.5f, 1.0f}, {0, -120}, {170, 170}), ui::Hex(0xFF8A3D));
    ui::MakeImage(medal, "check", ui::Shape::Check, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {100, 100}), glm::vec4(1.0f));
    // Offset by 3 to the right and 3 down from the message, with the same size, so that the two
    // texts wrap alike.
    self->popupMessageCastShadow = ui::MakeText(pcard, "popupMessageCastShadow", "", ui::TextRole::Body,
                                                ui::Placing::At({0.5f, 0.5f}, {3, -23}, {780, 160}), ui::Hex(0x000000, 0.12f));
    self->popupMessage = ui::MakeText(pcard, "popupMessage", "", ui::TextRole::Body, ui::Placing::At({0.5f, 0.5f}, {0, -20}, {780, 160}));
    self->popupMessage->style.bold = true;
    self->popupButton = ui::MakeButton(pcard, "dailyMissionPopupButton", Tr("missions.popupButton"), ui::ButtonStyle::Primary, {0, -210}, {640, 150});
    // Activated only now that every reference is set, because Start skips the handlers of widgets
    // it finds empty.
    host->SetActive(true);
    return self;
}
