// The menu's upgrade shop: the SPEED, POWER and INK buttons, their advert offers and the purchase effects.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Controls.h"
#include "tops/UpgradePrices.h"
#include <vector>

class UIUpgrade;
class UICameraController;
class UIModal;

class UIButtonUpgrade : public engine::Component {
public:
    engine::Ref<engine::ui::Button> buttonUpgrade;
    std::vector<engine::Ref<engine::ui::Text>> textPrice, textLevel;
    engine::Ref<engine::GameObject> iconAds;
    engine::Ref<engine::ParticleSystem> particle, spinnerParticle;
    engine::Ref<engine::Transform> spinnerPoints;  // unset: the menu's preview top
    float EFSize = 0.45f;
    const UpgradePrices* upgradePrices = nullptr;  // set by the panel
    UpgradeType type = UpgradeType::SPEED;
    bool canShowIconAds = false;
    int upgradeLevel = -1;
    int currentCoin = -1;
    bool _canShowIconAds = false;
    UIUpgrade* uiUpgrade = nullptr;
    engine::Ref<UICameraController> _UICameraControler;
    float zoomAfter = 8.0f;  // field of view degrees taken off at full zoom

    void Start() override;
    void Update() override;
    // The press: an advert while the advert icon is shown, otherwise a purchase.
    void Upgrade();
    // True when the next level exists and costs more than the coins.
    bool IsNotEnoughMoneyToUpgrade();
    void Refresh();
    bool atMax() const;

private:
    void PlayEffects();
    void StartZoomCamera();
    bool adRunning_ = false;
    bool started_ = false;
};

class UIUpgrade : public engine::Component {
public:
    engine::Ref<UIButtonUpgrade> uiButtonUpgradeSpeed, uiButtonUpgradePower, uiButtonUpgradeInk;
    engine::Ref<UIModal> alertDialog;  // "not enough coins"
    UpgradePrices upgradePrices;
    engine::Ref<UIButtonUpgrade> lastUIButtonUpgrade;
    int maxNumButtonsAds = 3;
    int currentCoin = -1;

    // The row under the start button, with its missing-coins dialog on the overlay.
    static UIUpgrade* Build(engine::Transform* canvas, engine::Transform* overlay);

    void Awake() override;
    void Start() override;
    void Update() override;

    std::vector<int> GetTypePrices(UpgradeType type) const { return upgradePrices.GetTypePrices(type); }
    UpgradeShop::BuyResult Upgrade(UpgradeType type);
    static void _Upgrade(UpgradeType type, const UpgradePrices& prices) { UpgradeShop::Grant(type, prices); }
    static int _GetUpgradeLevel(UpgradeType type) { return UpgradeShop::GetUpgradeLevel(type); }
    void UpdateButtonsAds();
    std::vector<UIButtonUpgrade*> Buttons() const;
};
