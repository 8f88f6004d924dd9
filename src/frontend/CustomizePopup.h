// The store's calls to buy: the badge on the SKINS button while a skin is affordable, and the menu popup
// (one of the menu's announcements, "EnableStorePopup") that opens the store.
#pragma once
#include "frontend/MenuFeatures.h"
#include "platform/core/GameObject.h"

class StorePanel;
class UIModal;

class CustomizePopup : public engine::Component {
public:
    engine::Ref<StorePanel> store;
    engine::Ref<engine::GameObject> badge;  // on the store button
    engine::Ref<UIModal> popup;

    static CustomizePopup* Build(StorePanel* store, engine::Transform* overlay);

    void Start() override;
    void OnDestroy() override;
    void Update() override;  // the badge follows the balance
    void Open();

private:
    struct Announcement : SkinAffordablePopup {
        CustomizePopup* owner = nullptr;
        bool Due() const override;
        void Open() override { owner->Open(); }
    } due_;
    int seenCoins_ = -1;
};
