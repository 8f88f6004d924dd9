// Store badge and skin popup: both ask the store whether the balance buys the next skin of a page.
#include "frontend/CustomizePopup.h"
#include "common/Global.h"
#include "frontend/StorePanel.h"
#include "frontend/UIModal.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/ui/Factory.h"
#include "state/Data.h"
#include "state/Localization.h"

namespace ui = engine::ui;

CustomizePopup* CustomizePopup::Build(StorePanel* store, engine::Transform* overlay) {
    auto* self = store->gameObject().AddComponent<CustomizePopup>();
    self->store = store;
    if (store->buttonStore) {
        ui::Image* dot = ui::MakeImage(store->buttonStore.get(), "ButtonCustomizeBadge", ui::Shape::Circle,
                                       ui::Placing::At({1.0f, 1.0f}, {-18, -18}, {50, 50}), ui::Hex(0xF04B4B));
        dot->raycastTarget = false;
        ui::MakeText(dot, "ButtonCustomizeBadgeMark", "!", ui::TextRole::Small, ui::Placing::Fill(), glm::vec4(1.0f))->style.bold = true;
        dot->gameObject().SetActive(false);
        self->badge = &dot->gameObject();
    }
    self->popup = UIModal::Build(overlay, "customizePopup", Tr("store.popup.open"), Tr("store.popup.later"));
    return self;
}

void CustomizePopup::Start() {
    due_.owner = this;
    engine::Services::Bind<SkinAffordablePopup>(&due_);
    // A champion finishes the league's end first; the store opens again in the next league. Only ever a lock:
    // the first-run tutorial may have locked the button already, and must not find it open under its mask.
    if (store && store->buttonStore && Data::IsChampion()) store->buttonStore->interactable = false;
}

void CustomizePopup::OnDestroy() { engine::Services::Unbind<SkinAffordablePopup>(&due_); }

void CustomizePopup::Update() {
    const int coins = Data::CurrentCoin();
    if (coins == seenCoins_) return;
    seenCoins_ = coins;
    if (badge) badge->SetActive(!Data::IsChampion() && StorePanel::SkinForSale(coins));
}

bool CustomizePopup::Announcement::Due() const { return StorePanel::SkinForSale(Data::CurrentCoin()); }

void CustomizePopup::Open() {
    if (!popup) return;
    engine::Ref<StorePanel> s = store;
    popup->OnConfirm = [s] {
        if (s) s->onShow();
    };
    popup->Show(Tr("store.popup.message"));
    engine::EventLog::Emit("store_popup", {});
}
