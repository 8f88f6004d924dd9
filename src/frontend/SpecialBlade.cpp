// The menu's special-blade button: availability, free uses, the refill video and the switch to a battle without drawing.
#include "frontend/SpecialBlade.h"
#include "frontend/TopSceneController.h"
#include "common/Global.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/ui/Factory.h"
#include "services/RewardedVideo.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/Localization.h"
#include "state/DataConfig.h"
#include "tops/SpecialBladeIcons.h"
#include "tops/SpecialBladeRules.h"

namespace ui = engine::ui;
using Quorvane::DataConfig;

namespace {
// Runs the menu button that spends a stored use to start a battle with the special blade. Create
// builds the widgets while the root is inactive, so Awake finds its fields filled and lets
// CheckEnable hide the button or pick its badge. A click goes straight to Activate while uses are
// left; at zero it first shows a rewarded video, and OnAdsClosed refills the count before the same
// Activate. The count lives in special_blade, outside this component, and Update copies the
// button's interactable state into the colours.
constexpr float kDimmedAlpha = 80.0f / 255.0f;

// The count stands on its own coin-coloured disc: showing or hiding the count takes the disc along.
void ShowLabel(engine::ui::Text* label, bool shown) {
    if (!label) return;
    // The parent is toggled when there is one, so the label needs a holder of its own: as a direct
    // child of the root, hiding the count would hide the whole button.
    engine::Transform* holder = label->transform().parent();
    (holder ? holder->gameObject() : label->gameObject()).SetActive(shown);
}
}  // namespace

void SpecialBlade::Awake() {
    // Without the SDK service live_ stays false, and CheckEnable, ButtonClicked and SwitchButton
    // return at once.
    if (!engine::Services::Find<ThirdPartySDK>()) return;
    live_ = true;
    if (button) button->onClick.Add([this] { ButtonClicked(); });
    CheckEnable();
    // A won league waits for its sequence; the blade is for the battles before it.
    if (button && Data::IsChampion()) button->interactable = false;
}

// Loads the saved tallies that Activate extends and writes back; starting from a blank record
// would overwrite the earlier totals.
void SpecialBlade::Start() { currentEvent = Data::SpecialBladeEvent(); }

void SpecialBlade::CheckEnable() {
    if (!live_) return;
    const bool open = DataConfig::Get_Quorvane_SpecialBlade_Count() >= 1 &&
                      special_blade::StageReached(DataConfig::Get_Quorvane_SpecialBladeStartStage(), Data::CurrentLevel(),
                                                  Data::CurrentSubLevel(), 1);
    if (!open) {
        gameObject().SetActive(false);
        return;
    }
    Data::IsSpecialBlade = false;
    int count = special_blade::Count();
    // The marker for a count never set is swapped for the configured free uses, and the count is
    // then read back. With 3 free uses the badge shows 3; with none it falls to the video branch.
    if (count == special_blade::kNeverInitialised) {
        count = DataConfig::Get_Quorvane_SpecialBlade_FreeCount();
        special_blade::SetCount(count);
        count = special_blade::Count();
    }
    if (count >= 1) {
        ShowCount(count);
    } else {
        if (icon) {
            icon->icon = BladeBadgeIcon::Video;
            icon->gameObject().SetActive(true);
        }
        ShowLabel(textLabel.get(), false);
    }
}

// Badge and disc share one corner of the button, so showing one hides the other.
void SpecialBlade::ShowCount(int count) {
    if (icon) icon->gameObject().SetActive(false);
    ShowLabel(textLabel.get(), true);
    if (textLabel) textLabel->text = std::to_string(count);
}

void SpecialBlade::ButtonClicked() {
    if (!live_ || !button || !button->interactable) return;
    Global::PlayButtonClick();
    // Locked before anything else, so a second click cannot spend another use or open a second
    // video.
    button->interactable = false;
    if (special_blade::Count() < 1) {
        engine::EventLog::Emit("special_blade", {{"action", "advert"}});
        auto* ads = engine::Services::Require<RewardedVideo>();
        // A missing video service is treated as a declined video, which gives the button back.
        if (!ads) {
            OnAdsClosed(false);
            return;
        }
        // The callback may come after the menu is gone, so it holds a Ref and does nothing once
        // the button no longer exists.
        engine::Ref<SpecialBlade> self(this);
        ads->ShowRewardedAd([self](bool completed) {
            if (self) self->OnAdsClosed(completed);
        });
        return;
    }
    Activate(false);
}

void SpecialBlade::OnAdsClosed(bool completed) {
    // Released first, so a declined video leaves the button ready for another try; a completed one
    // locks it again below, since the blade is then chosen.
    if (button) button->interactable = true;
    if (!completed) {
        engine::EventLog::Emit("special_blade", {{"action", "advert_declined"}});
        return;
    }
    // The refill replaces the count instead of adding to it, as the video is reached with less
    // than one use left. Activate takes one at once: a refill of 3 leaves 2.
    special_blade::SetCount(DataConfig::Get_Quorvane_SpecialBlade_Count());
    ShowCount(special_blade::Count());
    if (button) button->interactable = false;
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->AnalyticsLogEventDadPlayReward("special_blade_activate");
    Activate(true);
}

void SpecialBlade::Activate(bool paidByAdvert) {
    if (icon) {
        icon->icon = BladeBadgeIcon::Play;
        icon->gameObject().SetActive(true);
    }
    ShowLabel(textLabel.get(), false);
    // Free and paid uses are both taken here, so a caller must make sure at least one is stored.
    const int left = special_blade::Count() - 1;
    special_blade::SetCount(left);
    special_blade::Choose();
    if (TopSceneController* controller = topSceneController.get()) controller->SpecialBlade();
    // Create does not fill the two mode buttons, so null is a normal case here.
    if (challengeStageButton && !DataConfig::Get_Quorvane_Enable_ChallengeStage_SpecialBlade())
        challengeStageButton->gameObject().SetActive(false);
    if (endlessModeButton) endlessModeButton->gameObject().SetActive(false);
    currentEvent = special_blade::Counted(currentEvent, paidByAdvert);
    Data::SpecialBladeEvent(currentEvent);
    engine::EventLog::Emit("special_blade", {{"action", "chosen"}, {"paid", paidByAdvert}, {"left", special_blade::Count()},
                                             {"total", currentEvent.TotalCount}, {"free", currentEvent.FreeCount},
                                             {"reward", currentEvent.RewardCount}});
}

void SpecialBlade::SwitchButton() {
    // Once the blade is chosen, the mode switch no longer shows or hides the button.
    if (!live_ || Data::IsSpecialBlade) return;
    gameObject().SetActive(!Data::IsChallengeStage);
}

void SpecialBlade::Update() {
    // Colours are written on a change, not on each frame. _interactable starts true, so a button
    // locked in Awake is dimmed by the first update.
    if (!button || button->interactable == _interactable) return;
    _interactable = button->interactable;
    const float a = _interactable ? 1.0f : kDimmedAlpha;
    if (icon) icon->color = {1.0f, 1.0f, 1.0f, a};
    if (textLabel) textLabel->color = {1.0f, 1.0f, 1.0f, a};
    if (emblem) emblem->color = {1.0f, 1.0f, 1.0f, a};
}

SpecialBlade* SpecialBlade::Create(engine::Transform* canvas, TopSceneController* controller) {
    // The right rail of the menu, under the brushes.
    ui::RectTransform* rail = ui::MakeNode(canvas, "SpecialBlade", ui::Placing::At({0.0f, 1.0f}, {970, -950}, {150, 150}));
    engine::GameObject* root = &rail->gameObject();
    root->SetActive(false);  // wired before it wakes

    ui::Button* button = ui::MakeButton(root, "buttonSpecialBladeMenu", "", ui::ButtonStyle::Secondary, {0, 0}, {150, 150});
    if (auto* img = button->gameObject().GetComponent<ui::Image>()) {
        // Half of the 150 side, which rounds the square into a circle.
        img->cornerRadius = 75.0f;
        img->color = ui::Hex(0x6A3DF0);
    }
    ui::RectTransform* emblemRt = ui::MakeNode(button, "emblem", ui::Placing::At({0.5f, 0.5f}, {0, 4}, {118, 118}));
    auto* emblem = emblemRt->gameObject().AddComponent<BladeEmblem>();
    emblem->spinDegreesPerSecond = -40.0f;
    ui::Text* caption = ui::MakeText(root, "textSpecialBladeCaption", Tr("menu.specialBlade"), ui::TextRole::Small,
                                     ui::Placing::At({0.5f, 0.0f}, {0, -26}, {220, 48}), glm::vec4(1.0f));
    caption->style.bold = true;
    caption->style.outlineWidth = ui::style::kNumberOutline;

    // The corner badge: the count of uses left, or the play / video icon.
    ui::RectTransform* badgeRt = ui::MakeNode(root, "badge", ui::Placing::At({1.0f, 1.0f}, {-14, -14}, {66, 66}));
    auto* badge = badgeRt->gameObject().AddComponent<BladeBadge>();
    ui::Image* countDisc = ui::MakeImage(root, "countDisc", ui::Shape::Circle, ui::Placing::At({1.0f, 1.0f}, {-14, -14}, {66, 66}),
                                         ui::style::kCoin);
    countDisc->raycastTarget = false;
    // A child of the disc, because ShowLabel toggles the label's parent.
    ui::Text* count = ui::MakeText(countDisc, "textLabel", "", ui::TextRole::Small, ui::Placing::Fill(), ui::style::kDarkText);
    count->style.bold = true;

    auto* self = root->AddComponent<SpecialBlade>();
    self->button = button;
    self->emblem = emblem;
    self->icon = badge;
    self->textLabel = count;
    self->topSceneController = controller;
    // Awake runs from here with the fields in place. CheckEnable may switch the root off again, so
    // the returned component can belong to a hidden object.
    root->SetActive(true);
    return self;
}
