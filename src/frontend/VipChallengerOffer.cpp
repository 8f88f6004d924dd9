// VIP offer: picks a challenger top the player does not own, shows it, and hands the choice to the battle or back to the league's end.
#include "frontend/VipChallengerOffer.h"
#include "common/Global.h"
#include "common/Store.h"
#include "common/StoreUtil.h"
#include "frontend/MenuFeatures.h"
#include "frontend/OfferVideo.h"
#include "frontend/PreviewSkin.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Services.h"
#include "platform/core/Templates.h"
#include "platform/ui/Factory.h"
#include "progression/LeagueEndSequence.h"
#include "progression/PanelKit.h"
#include "progression/RewardVisuals.h"
#include "progression/Toast.h"
#include "progression/VipChallenge.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/Localization.h"

namespace ui = engine::ui;
using engine::GameObject;

// Opens the offer and takes it to one of two exits. Start draws a challenger into VipChallenge,
// hides the menu canvas and puts the challenger on the preview, and when the draw comes back empty
// it leaves through the decline path at once. Declining puts the menu back and lets the league's
// end sequence go on, while accepting goes through offer_video, whose callback marks the battle as
// a VIP one and loads it. The two exits share video_, so a decline is ignored while a video is
// busy.
void UIVIPChallenger::Start() {
    if (buttonAccepted) buttonAccepted->onClick.Add([this] { onClickAccepted(); });
    if (buttonNotNow) buttonNotNow->onClick.Add([this] { onClickNotNow(); });
    VipChallenge::TopVipInfo = StoreUtil::GetRandomItemByItemType(Store::NameOfFirstTab, ItemType::challenger);
    if (!VipChallenge::TopVipInfo) {
        engine::EventLog::Emit("vip_challenger", {{"step", "none_left"}});
        // menuCanvas_ is still unset here, so this decline leaves the menu canvas as it is. It
        // still removes the offer and moves the league sequence on; a bare return would leave an
        // offer on screen with no challenger in it.
        onClickNotNow();
        return;
    }
    VipChallenge::TopVipID = VipChallenge::TopVipInfo->ID;
    if ((menuCanvas_ = GameObject::Find("UICanvas"))) menuCanvas_->SetActive(false);
    reward_visuals::SetSkin(topIcon.get(), VipChallenge::TopVipID);
    // The challenger spins on the menu's table in place of the player's top while the offer is up.
    preview_skin::Show(VipChallenge::TopVipID);
    engine::EventLog::Emit("vip_challenger", {{"step", "offered"}, {"top", VipChallenge::TopVipID}});
}

// Undoes what Start changed: the preview goes back to the selected top and the hidden canvas is
// shown again before the offer itself is destroyed.
void UIVIPChallenger::onClickNotNow() {
    if (video_.busy()) return;
    video_.leaving = true;
    Global::PlayButtonClick();
    Data::CanCheckShowVipChallenger = false;
    preview_skin::Show(Store::getSelectedItem(Store::NameOfFirstTab));
    if (menuCanvas_) menuCanvas_->SetActive(true);
    engine::EventLog::Emit("vip_challenger", {{"step", "declined"}, {"top", VipChallenge::TopVipID}});
    // The component sits on the dim image, one level below the canvas that BuildOffer makes.
    // Destroying only its own object would leave that canvas behind, so the parent is taken when
    // there is one.
    GameObject* root = &gameObject();
    if (engine::Transform* canvas = root->transform().parent()) root = &canvas->gameObject();
    GameObject::Destroy(root);
    if (auto* sequence = engine::Services::Find<LeagueEndSequence>()) sequence->TournamentMoveCompleted();
}

void UIVIPChallenger::onClickAccepted() {
    // The callback captures nothing and works only on static state and services, so it does not
    // need this component when it runs.
    offer_video::Ask(*this, video_, {buttonAccepted.get(), buttonNotNow.get()}, [] {
        // Set before the scene load, so that the flag is already there for whatever the new scene
        // starts.
        Data::IsVipChallengerAccepted = true;
        engine::EventLog::Emit("vip_challenger", {{"step", "accepted"}, {"top", VipChallenge::TopVipID}});
        if (auto* s = engine::Services::Find<ThirdPartySDK>()) s->AnalyticsLogEventDadPlayReward("vip_challenger");
        engine::SceneManager::LoadScene("InGame");
    });
}

namespace {

GameObject* BuildOffer() {
    // Above the menu's popups and the coin counter; the top half stays light so the challenger on the table shows.
    auto* canvas = ui::MakeCanvas("VipChallengerCanvas", 35);
    ui::Image* dim = ui::MakeImage(canvas, "VipChallengerGroup", ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x10142A, 0.35f));
    auto* offer = dim->gameObject().AddComponent<UIVIPChallenger>();
    ui::Text* title = panel_kit::Title(&dim->transform(), Tr("vip.title"), {0, -240}, ui::style::kCoin);
    title->gameObject().name = "textVipTitle";
    ui::Image* card = ui::MakePanel(dim, "card", ui::Placing::At({0.5f, 0.0f}, {0, 560}, {940, 760}));
    panel_kit::SlideIn(card->GetComponent<ui::RectTransform>());
    ui::Image* crown = ui::MakeImage(card, "iconVip", ui::Shape::Trophy, ui::Placing::At({0.5f, 1.0f}, {-300, -110}, {120, 120}), ui::style::kCoin);
    // The crown is decoration and must not take presses.
    crown->raycastTarget = false;
    // The skin to show is known only after the draw, so Start sets it through topIcon.
    offer->topIcon = reward_visuals::SkinIcon(card, "topVipIcon", "", ui::Placing::At({0.5f, 1.0f}, {0, -150}, {260, 260}));
    ui::Text* message = ui::MakeText(card, "textVipMessage", Tr("vip.message"), ui::TextRole::Body,
                                     ui::Placing::At({0.5f, 0.5f}, {0, 20}, {820, 130}), ui::style::kDarkText);
    message->style.bold = true;
    offer->buttonAccepted = panel_kit::VideoButton(&card->transform(), "buttonVipAccept", Tr("vip.accept"), {0, -150}, {760, 180});
    offer->buttonNotNow = ui::MakeButton(card, "buttonVipNotNow", Tr("vip.notNow"), ui::ButtonStyle::Danger, {0, -310}, {520, 120});
    return &canvas->gameObject();
}

// Whether the store still holds a challenger the player does not own.
class StoreChallengerStock : public ChallengerSkinStock {
public:
    // Asks about the same tab and item type that Start draws from, so the answer and the draw look
    // at the same items.
    bool SkinLeft() const override { return StoreUtil::CheckItemsCanUnlockExists(Store::NameOfFirstTab, ItemType::challenger); }
} g_stock;

}  // namespace

void RegisterVipChallengerOffer() {
    // The parent handed to the builder is ignored, because the offer brings its own canvas.
    engine::Templates::Register(UIVIPChallenger::kTemplate, [](engine::Transform*) { return BuildOffer(); });
    engine::Services::Bind<ChallengerSkinStock>(&g_stock, engine::Services::Scope::App);
}
