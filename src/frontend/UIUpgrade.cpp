// The upgrade buttons' display rules, presses (coins or advert), advert offers and purchase effects.
#include "frontend/UIUpgrade.h"
#include "battle/UICameraController.h"
#include "common/Global.h"
#include "frontend/UIModal.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Services.h"
#include "platform/render/Camera.h"
#include "platform/ui/Factory.h"
#include "services/RewardedVideo.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/Localization.h"
#include <algorithm>

namespace ui = engine::ui;

namespace {

// Sells the three upgrades for coins or for a rewarded video, and plays the effects of a purchase.
// UIUpgrade holds the price table and the alert, and its Start gives each button a pointer to the
// table and to itself. When coins change, the panel picks which unaffordable buttons offer a video
// by setting canShowIconAds; each button notices the flag, a new level or new coins in its own
// Update and redraws. Coin presses go through the panel's Upgrade, while a finished video grants
// the level directly from the button.
engine::Transform* PreviewTop() {
    engine::GameObject* top = engine::GameObject::Find("PreviewTop");
    return top ? &top->transform() : nullptr;
}

// The burst of sparkles around the top that was just made stronger.
engine::ParticleSystem* MakeBurst(engine::Transform* parent, const char* name, glm::vec4 a, glm::vec4 b, int count) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->burstCount = count;
    ps->shapeAngle = 180.0f;
    ps->shapeRadius = 0.4f;
    ps->startSpeed = {1.5f, 3.5f};
    ps->startSize = {0.08f, 0.18f};
    ps->startLifetime = {0.4f, 0.8f};
    ps->startColorMin = a;
    ps->startColorMax = b;
    ps->gravityModifier = 0.3f;
    return ps;
}

const char* LevelKey(UpgradeType type) {
    switch (type) {
        case UpgradeType::POWER: return "upgrade.power";
        case UpgradeType::INK: return "upgrade.ink";
        case UpgradeType::SPEED: break;
    }
    return "upgrade.speed";
}

// One row of the table in Build, giving what differs between the upgrade buttons.
struct Look {
    const char* name;
    UpgradeType type;
    ui::Shape icon;
    glm::vec4 colour;
};

}  // namespace

// --- One button ---

void UIButtonUpgrade::Start() {
    // Keeps a second call from adding another click listener, which would make one press upgrade
    // twice.
    if (started_) return;
    started_ = true;
    if (buttonUpgrade) buttonUpgrade->onClick.Add([this] { Upgrade(); });
    Refresh();
}

// A negative next price means there is no further level to buy. Without a price table nothing can
// be bought either, so that counts as the maximum too.
bool UIButtonUpgrade::atMax() const {
    if (!upgradePrices) return true;
    return UpgradeShop::NextPrice(upgradePrices->GetTypePrices(type), UpgradeShop::GetUpgradeLevel(type)) < 0;
}

void UIButtonUpgrade::Update() {
    // Compares with the values last drawn, so texts are rebuilt only after a change, wherever in
    // the program it was made.
    if (UpgradeShop::GetUpgradeLevel(type) != upgradeLevel || Data::CurrentCoin() != currentCoin ||
        canShowIconAds != _canShowIconAds)
        Refresh();
}

void UIButtonUpgrade::Refresh() {
    upgradeLevel = UpgradeShop::GetUpgradeLevel(type);
    currentCoin = Data::CurrentCoin();
    _canShowIconAds = canShowIconAds;
    // Levels are stored from 0 and shown from 1, so a stored 0 reads as level 1.
    for (auto& t : textLevel)
        if (t) t->text = Tr(LevelKey(type), upgradeLevel + 1);
    // The -1 for a missing table takes the same path as an upgrade at its maximum: no video sign
    // and a disabled button.
    const int price = upgradePrices ? UpgradeShop::NextPrice(upgradePrices->GetTypePrices(type), upgradeLevel) : -1;
    bool interactable = Data::IsEnableUpgrade() && !adRunning_;
    if (price < 0) {
        for (auto& t : textPrice)
            if (t) {
                t->text = Tr("upgrade.max");
                t->gameObject().SetActive(true);
            }
        if (iconAds) iconAds->SetActive(false);
        interactable = false;
    } else {
        for (auto& t : textPrice)
            if (t) {
                t->text = Tr("upgrade.price", price);
                // Price and video sign occupy the same place on the button, so exactly one of them
                // is switched on.
                t->gameObject().SetActive(!canShowIconAds);
            }
        // More than a matter of looks: Upgrade reads this object's active state to choose between
        // video and coins.
        if (iconAds) iconAds->SetActive(canShowIconAds);
    }
    if (buttonUpgrade) buttonUpgrade->interactable = interactable;
}

// At a price of 100 this is true with 99 coins and false with 100. At the maximum the price is
// negative and the answer is false, so such a button is never offered a video.
bool UIButtonUpgrade::IsNotEnoughMoneyToUpgrade() {
    if (Data::IsEnableUpgrade()) upgradeLevel = UpgradeShop::GetUpgradeLevel(type);
    const int price = upgradePrices ? UpgradeShop::NextPrice(upgradePrices->GetTypePrices(type), UpgradeShop::GetUpgradeLevel(type)) : -1;
    return price >= 0 && price > Data::CurrentCoin();
}

void UIButtonUpgrade::Upgrade() {
    if (adRunning_) return;
    if (iconAds && iconAds->activeSelf()) {
        auto* video = engine::Services::Find<RewardedVideo>();
        if (!video) return;
        // Set before the video is requested, so the Refresh below disables the button and further
        // presses are ignored until the callback.
        adRunning_ = true;
        Refresh();
        // The button may be gone when the video ends, so the callback holds a Ref and tests it
        // first.
        engine::Ref<UIButtonUpgrade> self(this);
        video->ShowRewardedAd([self](bool completed) {
            if (!self) return;
            self->adRunning_ = false;
            if (completed) {
                if (self->upgradePrices && UpgradeShop::Grant(self->type, *self->upgradePrices)) {
                    self->PlayEffects();
                    // A level won by video leaves the coins unchanged, so the panel's Update would
                    // not choose the offers again. A button that has just reached its maximum has
                    // to ask for that here.
                    if (self->atMax() && self->uiUpgrade) self->uiUpgrade->UpdateButtonsAds();
                }
                if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->AnalyticsLogEventDadPlayReward("upgrade");
            }
            // Also runs after a video that was broken off, since the button has to become
            // pressable again.
            self->Refresh();
        });
        return;
    }
    if (!uiUpgrade) return;
    Global::PlayButtonClick();
    // Effects belong to a completed purchase only; the panel itself raises the alert when coins
    // are short.
    if (uiUpgrade->Upgrade(type) == UpgradeShop::BuyResult::Bought) {
        uiUpgrade->lastUIButtonUpgrade = this;
        PlayEffects();
    }
}

void UIButtonUpgrade::PlayEffects() {
    if (particle) particle->Play();
    // A set spinnerPoints takes precedence; otherwise the burst appears at the preview top.
    engine::Transform* point = spinnerPoints ? spinnerPoints.get() : PreviewTop();
    if (spinnerParticle && point) {
        engine::Transform& fx = spinnerParticle->transform();
        fx.setPosition(point->position());
        // Prefers the point's grandparent and settles for its parent, so the effect does not hang
        // on the point itself.
        engine::Transform* holder = point->parent() && point->parent()->parent() ? point->parent()->parent() : point->parent();
        fx.SetParent(holder, true);
        fx.setLocalScale(glm::vec3(EFSize));
        spinnerParticle->Play();
    }
    StartZoomCamera();
}

void UIButtonUpgrade::StartZoomCamera() {
    engine::Camera* cam = engine::Camera::main();
    engine::Transform* top = PreviewTop();
    if (!cam || !top) return;
    if (!_UICameraControler) {
        _UICameraControler = cam->GetComponent<UICameraController>();
        if (!_UICameraControler) _UICameraControler = cam->gameObject().AddComponent<UICameraController>();
        // Started by hand because its fields are read further down in this same call.
        _UICameraControler->Start();
    }
    UICameraController& z = *_UICameraControler;
    // A third of the way to the top, so the whole wing stays in view.
    const glm::vec3 before(z.camBeforePos_x, z.camBeforePos_y, z.camBeforePos_z);
    // Measured from the controller's "before" position, not from where the camera is now. With 0
    // before and the top at 10 on one axis, the target is 3.
    const glm::vec3 after = before + (top->position() - before) * 0.3f;
    z.camAfterPos_x = after.x;
    z.camAfterPos_y = after.y;
    z.camAfterPos_z = after.z;
    // The button's zoomAfter is an amount to take off, while the controller's field of the same
    // name is the result: 60 before and an amount of 10 give 50.
    z.zoomAfter = z.zoomBefore - zoomAfter;
    z.StartZoomIn();
}

// --- The panel ---

void UIUpgrade::Awake() { upgradePrices = UpgradePrices::Load(); }

// Leaves out references that are not set, so callers can use each pointer untested.
std::vector<UIButtonUpgrade*> UIUpgrade::Buttons() const {
    std::vector<UIButtonUpgrade*> out;
    for (const auto& b : {uiButtonUpgradeSpeed, uiButtonUpgradePower, uiButtonUpgradeInk})
        if (b) out.push_back(b.get());
    return out;
}

void UIUpgrade::Start() {
    for (UIButtonUpgrade* b : Buttons()) {
        // Points into the panel's own table, so it holds good only while the panel exists.
        b->upgradePrices = &upgradePrices;
        b->uiUpgrade = this;
    }
    currentCoin = Data::CurrentCoin();
    UpdateButtonsAds();
}

void UIUpgrade::Update() {
    // Offers are chosen again only when coins change; a random choice made every frame would make
    // the video signs jump about.
    if (Data::CurrentCoin() == currentCoin) return;
    currentCoin = Data::CurrentCoin();
    UpdateButtonsAds();
}

UpgradeShop::BuyResult UIUpgrade::Upgrade(UpgradeType type) {
    Global::VibrationHaptic(1);
    const UpgradeShop::BuyResult r = UpgradeShop::Buy(type, upgradePrices);
    if (r == UpgradeShop::BuyResult::NotEnoughCoins) {
        if (alertDialog) alertDialog->Show(Tr("upgrade.noCoins"));
        // A purchase refused for lack of coins also forgets the button that bought last.
        lastUIButtonUpgrade = nullptr;
    }
    return r;
}

// Clears every offer, collects the buttons whose next level costs too much, then drops random ones
// until the limit is met. With three candidates and a limit of 1, two are dropped; a negative
// limit counts as 0.
void UIUpgrade::UpdateButtonsAds() {
    std::vector<UIButtonUpgrade*> candidates;
    for (UIButtonUpgrade* b : Buttons()) {
        b->canShowIconAds = false;
        if (b->IsNotEnoughMoneyToUpgrade()) candidates.push_back(b);
    }
    while (static_cast<int>(candidates.size()) > std::max(0, maxNumButtonsAds))
        candidates.erase(candidates.begin() + engine::Random::Range(0, static_cast<int>(candidates.size())));
    for (UIButtonUpgrade* b : candidates) b->canShowIconAds = true;
}

UIUpgrade* UIUpgrade::Build(engine::Transform* canvas, engine::Transform* overlay) {
    engine::GameObject* root = engine::GameObject::Create("UIUpgrade", canvas);
    root->tag = "UIUpgrade";
    root->AddComponent<ui::RectTransform>()->Stretch();
    auto* shop = root->AddComponent<UIUpgrade>();
    // The empty cancel label leaves a single OK button, as there is nothing to decide.
    shop->alertDialog = UIModal::Build(overlay, "alertDialog", Tr("common.ok"), "");
    // The order of the rows matters: the loop places the buttons by index and assigns the panel's
    // three references by it.
    const Look looks[] = {
        {"uiButtonUpgradeSpeed", UpgradeType::SPEED, ui::Shape::Arrow, ui::Hex(0x3C8DF0)},
        {"uiButtonUpgradePower", UpgradeType::POWER, ui::Shape::Star, ui::Hex(0xF0603C)},
        {"uiButtonUpgradeInk", UpgradeType::INK, ui::Shape::Circle, ui::Hex(0x17A9C9)},
    };
    // The effects live beside the preview top, so they outlast a swap of the top itself.
    engine::Transform* preview = PreviewTop() ? PreviewTop()->parent() : nullptr;
    for (int i = 0; i < 3; ++i) {
        const Look& l = looks[i];
        // The x positions are -330, 0 and 330; at a width of 310 that leaves 20 units between
        // neighbours.
        ui::Button* b = ui::MakeButton(root, l.name, "", ui::ButtonStyle::Secondary, {(i - 1) * 330.0f, -212.0f}, {310.0f, 124.0f});
        if (auto* img = b->GetComponent<ui::Image>()) img->color = l.colour;
        auto* u = b->gameObject().AddComponent<UIButtonUpgrade>();
        u->type = l.type;
        u->buttonUpgrade = b;
        ui::MakeImage(b, std::string(l.name) + "Icon", l.icon, ui::Placing::At({0.0f, 0.5f}, {52, 0}, {64, 64}), glm::vec4(1.0f));
        ui::Text* level = ui::MakeText(b, std::string(l.name) + "Level", "", ui::TextRole::Small,
                                       ui::Placing::At({0.5f, 1.0f}, {30, -32}, {220, 48}), glm::vec4(1.0f));
        level->style.bold = true;
        level->style.bestFit = true;
        ui::Text* price = ui::MakeText(b, std::string(l.name) + "Price", "", ui::TextRole::Button,
                                       ui::Placing::At({0.5f, 0.0f}, {30, 40}, {220, 64}), ui::style::kCoin);
        price->style.outlineWidth = ui::style::kNumberOutline;
        price->style.outlineColor = ui::style::kOutline;
        price->style.bestFit = true;
        ui::Image* ad = ui::MakeImage(b, std::string(l.name) + "Ads", ui::Shape::RoundedRect,
                                      ui::Placing::At({0.5f, 0.0f}, {30, 40}, {96, 60}), glm::vec4(1.0f));
        ad->cornerRadius = 14.0f;
        ui::MakeImage(ad, std::string(l.name) + "AdsPlay", ui::Shape::Play, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {40, 40}),
                      l.colour);
        // Hidden at first, so a press counts as a coin purchase until Refresh shows the video
        // sign.
        ad->gameObject().SetActive(false);
        u->textLevel.push_back(level);
        u->textPrice.push_back(price);
        u->iconAds = &ad->gameObject();
        // Each button has two bursts. This one plays where it was made, while the one in the
        // button's colour is moved to the top by PlayEffects before it plays.
        u->particle = MakeBurst(preview, "UpgradeSparkles", ui::style::kCoin, glm::vec4(1.0f), 36);
        u->spinnerParticle = MakeBurst(preview, "UpgradeRing", l.colour, glm::vec4(1.0f), 24);
        if (i == 0) shop->uiButtonUpgradeSpeed = u;
        if (i == 1) shop->uiButtonUpgradePower = u;
        if (i == 2) shop->uiButtonUpgradeInk = u;
    }
    return shop;
}
