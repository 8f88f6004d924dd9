// The menu's skin store: pages of nine skins, equipping, the random draw, the coin advert and the upgrade refund.
#pragma once
#include "common/ItemManager.h"
#include "common/Store.h"
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Controls.h"
#include <optional>
#include <string>
#include <vector>

class UIModal;
class UICoin;
class SkinIconImage;
namespace engine::ui { class TextureImage; }

class StorePanel : public engine::Component {
public:
    static inline const std::vector<int> kNormalPrices = {1000, 1300, 1300, 1500, 1500, 1800, 1800, 2000, 2000};
    static constexpr int WatchAdsReward = 100;

    struct Slot {
        engine::Ref<engine::ui::Button> button;
        engine::Ref<engine::ui::Image> background;
        engine::Ref<SkinIconImage> icon;         // the skin's rendered model
        engine::Ref<engine::GameObject> hidden;  // the question mark of a skin not owned yet
        std::optional<ItemInfo> itemInfo;         // none while the slot is not owned
    };

    // Events of the first tab (the second tab's are not shown to the player).
    engine::Event<> openStoreEvent, closeStoreEvent;
    engine::Event<const ItemInfo&> onClickItemFirstTabEvent;

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::ui::Button> buttonStore, buttonClose, ButtonNext, ButtonBack, ButtonUnlock, ButtonWatchAds, buttonResetUpgrade;
    engine::Ref<engine::ui::Text> textPrice, textPage;
    engine::Ref<engine::GameObject> SecretSkinPage, MissionSkinPage, ChallengerSkinPage, NotForSalePage, buttonPanel;
    engine::Ref<UIModal> alertDialog;
    engine::Ref<UICoin> coinCounter;
    engine::Ref<engine::GameObject> bracketSheet;  // hidden while the panel is open
    std::vector<Slot> slots;
    bool FreeFirstItem = true;
    bool isOpenStore = false;
    static inline bool isOpening = false;
    std::string keyStore = Store::NameOfFirstTab;
    int CurrentItemPrice = -1;  // -1: nothing on sale on this page
    int curPageIndex = 1;
    int resetUpgradeReturn = 0;
    bool AnimRunning = false;

    static StorePanel* Build(engine::Transform* canvas, engine::Transform* overlay);

    void Start() override;
    void OnDestroy() override;

    void onShow();
    void onClose();
    void NextPage();
    void BackPage();
    void onClickItem(int slot);
    void UnlockRandomItem();
    void WatchAds();
    void _resetUpgrade();
    void reloadStore();
    // The price of the next skin of the shown page, -1 when nothing is for sale there.
    int GetItemPrice() const;
    int CountUnlockedItemsOnCurPage() const;
    bool isFullSlotInCurrentPage() const;
    int TotalItemsOfCurrentStore() const;
    PageType CurrentPageType() const;
    // Whether the balance buys the next skin of some page on sale (normal, gorgeous), each page priced by what
    // is owned on it.
    static bool SkinForSale(int coins);
    // The price of the next skin of a first-tab page, -1 when nothing is for sale there.
    static int PriceOf(const ItemPage& page);
    // The gorgeous page's prices from "Data/ItemPriceTable" ("Quorvane_GorgeousTopPriceId"); may be empty.
    static std::vector<int> GorgeousPrices();

private:
    void createNewPage();
    void setItemPrice();
    void UpdateButtonUnlock(bool check, bool active);
    void RefreshSelection();
    std::vector<int> restSlots() const;
    engine::Routine Draw();
    ItemPage CurrentPage() const;
    int Refund() const;
};
