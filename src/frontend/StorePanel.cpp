// Store panel: page building, prices, equipping, the ten-step random draw, the coin advert and the refund.
#include "frontend/StorePanel.h"
#include "common/Global.h"
#include "common/StoreUtil.h"
#include "frontend/CustomizePopup.h"
#include "frontend/MenuRailButton.h"
#include "frontend/ReviewItems.h"
#include "tops/SkinIcons.h"
#include "frontend/UIModal.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Services.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Factory.h"
#include "progression/CoinFlight.h"
#include "progression/UICoin.h"
#include "services/RewardedVideo.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/Localization.h"
#include "tops/TopTemplates.h"
#include "tops/UpgradePrices.h"
#include <nlohmann/json.hpp>

namespace ui = engine::ui;
using Quorvane::DataConfig;

namespace {

// Builds and runs the skin store: pages of up to nine slots, equipping, a paid random draw, coins
// for a video and a refund of upgrades. Build creates the widgets and Start connects them. From
// then on createNewPage copies ownership from storage into the slots and ends in setItemPrice,
// which sets the price and the buttons below; paging, buying and reopening go through it again.
// AnimRunning blocks paging, equipping, closing and a second purchase while a draw runs, since the
// draw holds slot numbers of the open page.
struct TypeLook {
    glm::vec4 slot, selected, hidden, draw;
    const char* title;
};

// The title is a translation key that createNewPage passes to Tr. PageType::none, the type of an
// empty page, falls to the default and gets the normal look.
TypeLook LookOf(PageType t) {
    switch (t) {
        case PageType::gorgeous: return {ui::Hex(0xFFF1C1), ui::Hex(0xFFC83D), ui::Hex(0xC9B27A), ui::Hex(0xFF9F1C), "store.page.gorgeous"};
        case PageType::secret: return {ui::Hex(0xE3D6FF), ui::Hex(0xB45CFF), ui::Hex(0x6B5B95), ui::Hex(0xB45CFF), "store.page.secret"};
        case PageType::mission: return {ui::Hex(0xD6E4FF), ui::Hex(0x1C46E3), ui::Hex(0x5B6C9F), ui::Hex(0x1C46E3), "store.page.mission"};
        case PageType::challenger: return {ui::Hex(0xFFD6D6), ui::Hex(0xC35252), ui::Hex(0x8F5B5B), ui::Hex(0xC35252), "store.page.challenger"};
        default: return {ui::Hex(0xE8F6FF), ui::Hex(0x3CCB5A), ui::Hex(0x9AA7B8), ui::Hex(0x27D3F5), "store.page.normal"};
    }
}

// Puts the equipped skin on the menu's preview top (its wing follows the drawing by itself).
void SwapPreview(const std::string& id) {
    // Both objects are looked up by name; with no preview root to be found the swap is skipped,
    // and the equipping itself is not affected.
    engine::GameObject* root = engine::GameObject::Find("PreviewTopRoot");
    if (!root) return;
    if (engine::GameObject* old = engine::GameObject::Find("PreviewTop")) engine::GameObject::Destroy(old);
    TopTemplates::BuildPreview(id, &root->transform());
}


}  // namespace

// Returns the price steps of the configured list, or an empty vector when the data is missing,
// does not parse or holds no list. PriceOf and setItemPrice take empty as not for sale. The table
// is loaded and parsed on each call.
std::vector<int> StorePanel::GorgeousPrices() {
    auto text = engine::Resources::TryLoadText("Data/ItemPriceTable");
    if (!text) return {};
    try {
        nlohmann::json doc = nlohmann::json::parse(*text);
        const auto list = doc.value("gorgeousTopPriceList", nlohmann::json::array());
        if (list.empty()) return {};
        const std::string wanted = DataConfig::Get_Quorvane_GorgeousTopPriceId();
        const nlohmann::json* active = nullptr;
        for (const auto& e : list)
            if (e.value("gorgeousTopPriceId", std::string("0")) == wanted) active = &e;
        // An unknown id falls back to the first list, and the id of that list is written to the
        // config. So this getter can change the configuration.
        if (!active) {
            active = &list.front();
            DataConfig::Quorvane_GorgeousTopPriceId(active->value("gorgeousTopPriceId", std::string("0")));
        }
        std::vector<int> out;
        // Entries that are not numbers are skipped, which moves later prices one step down, and
        // negative ones become 0. For example 100, "x", -5 gives 100, 0.
        for (const auto& p : active->value("gorgeousTopPrices", nlohmann::json::array()))
            if (p.is_number()) out.push_back(std::max(0, p.get<int>()));
        return out;
    } catch (const nlohmann::json::exception& e) {
        // Wrong types end here as well as bad syntax, because value() throws when it is called on
        // something that is not an object.
        engine::LogError(std::string("Data/ItemPriceTable does not parse: ") + e.what());
        return {};
    }
}

// onShow raises this flag and onClose lowers it; a panel destroyed while open never gets to
// onClose.
void StorePanel::OnDestroy() { isOpening = false; }

void StorePanel::Start() {
    if (popup) popup->SetActive(false);
    if (buttonPanel) buttonPanel->SetActive(false);
    // Granted before createNewPage below, so the first page already shows the gift as owned.
    if (FreeFirstItem) {
        StoreUtil::GrantFirstItemIfNone(Store::NameOfSecondTab);
        StoreUtil::GrantFirstItemIfNone(Store::NameOfFirstTab);
    }
    // The click sound sits here because onShow makes none, while onClose plays its own.
    if (buttonStore) buttonStore->onClick.Add([this] {
        Global::PlayButtonClick();
        onShow();
    });
    if (buttonClose) buttonClose->onClick.Add([this] { onClose(); });
    if (ButtonNext) ButtonNext->onClick.Add([this] { NextPage(); });
    if (ButtonBack) ButtonBack->onClick.Add([this] { BackPage(); });
    if (ButtonUnlock) ButtonUnlock->onClick.Add([this] { UnlockRandomItem(); });
    if (ButtonWatchAds) ButtonWatchAds->onClick.Add([this] { WatchAds(); });
    if (buttonResetUpgrade) buttonResetUpgrade->onClick.Add([this] { _resetUpgrade(); });
    // The index is captured by value, since the loop variable is gone by the time a slot is
    // clicked.
    for (int i = 0; i < static_cast<int>(slots.size()); ++i)
        if (slots[static_cast<size_t>(i)].button) slots[static_cast<size_t>(i)].button->onClick.Add([this, i] { onClickItem(i); });
    // Equipping a slot and finishing a draw both raise this event, so the preview follows either.
    onClickItemFirstTabEvent.Add([](const ItemInfo& item) { SwapPreview(item.ID); });
    createNewPage();
}

// curPageIndex counts from 1 and is clamped: 5 with three pages gives pages[2], the last one. The
// empty test has to come first, because clamp needs an upper bound that is not below the lower
// one.
ItemPage StorePanel::CurrentPage() const {
    ItemPages pages = ItemManager::FirstTab();
    if (pages.empty()) return {};
    const int i = std::clamp(curPageIndex, 1, static_cast<int>(pages.size()));
    return pages[static_cast<size_t>(i - 1)];
}

// The first item decides the type for the whole page, so items of different types on one page
// would be coloured and priced by that item.
PageType StorePanel::CurrentPageType() const {
    ItemPage page = CurrentPage();
    return page.empty() ? PageType::none : page.front().itemType;
}

int StorePanel::TotalItemsOfCurrentStore() const {
    int n = 0;
    for (const ItemPage& p : ItemManager::FirstTab()) n += static_cast<int>(p.size());
    return n;
}

// Ownership is looked up by item ID in the stored record; no record at all counts as nothing
// owned.
int StorePanel::CountUnlockedItemsOnCurPage() const {
    auto owned = StoreUtil::getJsonData(keyStore);
    if (!owned) return 0;
    int n = 0;
    for (const ItemInfo& i : CurrentPage()) n += owned->count(i.ID) > 0;
    return n;
}

// An empty page counts as full (0 >= 0), which keeps the unlock button off.
bool StorePanel::isFullSlotInCurrentPage() const { return CountUnlockedItemsOnCurPage() >= static_cast<int>(CurrentPage().size()); }

// Price of the next draw on a page, or -1 when nothing can be bought there: an empty page, a type
// other than normal or gorgeous, no price list, or a page owned completely.
int StorePanel::PriceOf(const ItemPage& page) {
    if (page.empty()) return -1;
    const PageType t = page.front().itemType;
    if (t != PageType::normal && t != PageType::gorgeous) return -1;
    const std::vector<int> list = t == PageType::gorgeous ? GorgeousPrices() : kNormalPrices;
    if (list.empty()) return -1;
    auto owned = StoreUtil::getJsonData(Store::NameOfFirstTab);
    int n = 0;
    for (const ItemInfo& i : page) n += owned && owned->count(i.ID) > 0;
    if (n >= static_cast<int>(page.size())) return -1;
    // The number owned picks the step: with 3 owned it is list[3], the fourth price. Past the end
    // the last price repeats, so 7 owned with five prices gives list[4].
    return list[static_cast<size_t>(std::min(n, static_cast<int>(list.size()) - 1))];
}

bool StorePanel::SkinForSale(int coins) {
    for (const ItemPage& page : ItemManager::FirstTab()) {
        const int price = PriceOf(page);
        // The lower bound filters out the -1 of pages that sell nothing, which would otherwise
        // pass as affordable; a price of 0 still counts.
        if (price >= 0 && price <= coins) return true;
    }
    return false;
}

int StorePanel::GetItemPrice() const { return PriceOf(CurrentPage()); }

// Ownership is read from the slots, not from storage, so createNewPage must have run for this
// page. The bound by page size matters too: createNewPage leaves itemInfo untouched in slots
// beyond the page's items.
std::vector<int> StorePanel::restSlots() const {
    std::vector<int> out;
    const ItemPage page = CurrentPage();
    for (int i = 0; i < static_cast<int>(slots.size()) && i < static_cast<int>(page.size()); ++i)
        if (!slots[static_cast<size_t>(i)].itemInfo) out.push_back(i);
    return out;
}

void StorePanel::createNewPage() {
    const ItemPage page = CurrentPage();
    const PageType type = CurrentPageType();
    const TypeLook look = LookOf(type);
    auto owned = StoreUtil::getJsonData(keyStore);
    const std::string equipped = Store::getSelectedItem(keyStore);
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        Slot& s = slots[static_cast<size_t>(i)];
        const bool exists = i < static_cast<int>(page.size());
        if (s.button) s.button->gameObject().SetActive(exists);
        if (!exists) continue;
        const ItemInfo& item = page[static_cast<size_t>(i)];
        const bool has = owned && owned->count(item.ID) > 0;
        // An empty itemInfo is how the panel marks a skin as not owned: onClickItem ignores such a
        // slot, and restSlots offers it to the draw.
        s.itemInfo = has ? std::optional<ItemInfo>(item) : std::nullopt;
        if (s.background) s.background->color = has ? (item.ID == equipped ? look.selected : look.slot) : look.hidden;
        if (s.icon) s.icon->Show(has ? item.ID : "");
        if (s.hidden) s.hidden->SetActive(!has);
    }
    if (textPage) textPage->text = Tr(look.title);
    const int pages = static_cast<int>(ItemManager::FirstTab().size());
    // Each arrow is hidden at its end of the range; with a single page both are.
    if (ButtonNext) ButtonNext->gameObject().SetActive(curPageIndex < pages);
    if (ButtonBack) ButtonBack->gameObject().SetActive(curPageIndex != 1);
    setItemPrice();
}

void StorePanel::setItemPrice() {
    const PageType t = CurrentPageType();
    const bool special = t == PageType::secret || t == PageType::mission || t == PageType::challenger;
    if (SecretSkinPage) SecretSkinPage->SetActive(t == PageType::secret);
    if (MissionSkinPage) MissionSkinPage->SetActive(t == PageType::mission);
    if (ChallengerSkinPage) ChallengerSkinPage->SetActive(t == PageType::challenger);
    // Stored until the next refresh: the button state, the checks before a draw and the amount
    // charged use this field instead of working out the price again.
    CurrentItemPrice = GetItemPrice();
    // A gorgeous page without a price list shows its skins as not for sale.
    const bool notForSale = t == PageType::gorgeous && GorgeousPrices().empty();
    if (NotForSalePage) NotForSalePage->SetActive(notForSale);
    const bool selling = !special && !notForSale;
    if (ButtonUnlock) ButtonUnlock->gameObject().SetActive(selling);
    // This does not depend on selling, so a gorgeous page without prices still offers the video.
    if (ButtonWatchAds) ButtonWatchAds->gameObject().SetActive(!special);
    // A negative price means there is nothing left to buy here and shows the max text; 0 is still
    // printed as a price.
    if (textPrice) textPrice->text = CurrentItemPrice >= 0 ? Tr("upgrade.price", CurrentItemPrice) : Tr("upgrade.max");
    UpdateButtonUnlock(true, true);
}

// With check set, the active argument is ignored and the state follows from price, coins and page.
// Without it active is applied as given, which is how Draw locks the button.
void StorePanel::UpdateButtonUnlock(bool check, bool active) {
    if (!ButtonUnlock) return;
    bool on = active;
    if (check) on = CurrentItemPrice >= 0 && Data::CurrentCoin() >= CurrentItemPrice && !isFullSlotInCurrentPage();
    ButtonUnlock->interactable = on;
}

void StorePanel::onShow() {
    // A repeated call while open would raise openStoreEvent twice.
    if (isOpenStore) return;
    isOpening = true;
    isOpenStore = true;
    openStoreEvent();
    if (popup) popup->SetActive(true);
    // Worked out on each opening, because the upgrades it depends on can change between visits.
    const int refund = Refund();
    if (buttonPanel) buttonPanel->SetActive(DataConfig::Get_Quorvane_Enable_ResetUpgrade() && refund > 0);
    // Found while it is still shown: a hidden object is not found by name.
    if (!bracketSheet) bracketSheet = engine::GameObject::Find("TournamentSheet");
    if (bracketSheet) bracketSheet->SetActive(false);
    // Closing does not reset curPageIndex, so the store reopens on the page last seen. The rebuild
    // is needed because coins and ownership may have changed in the meantime.
    createNewPage();
    engine::EventLog::Emit("store", {{"open", true}, {"page", ItemTypeName(CurrentPageType())}});
}

void StorePanel::onClose() {
    // Refused during a draw, so the panel cannot disappear while the result is still pending.
    if (AnimRunning || !isOpenStore) return;
    Global::PlayButtonClick();
    isOpening = false;
    isOpenStore = false;
    closeStoreEvent();
    if (popup) popup->SetActive(false);
    if (buttonPanel) buttonPanel->SetActive(false);
    if (bracketSheet) bracketSheet->SetActive(!Data::IsChallengeStage);  // challenge mode shows its stage instead
    engine::EventLog::Emit("store", {{"open", false}});
}

void StorePanel::NextPage() {
    if (AnimRunning) return;
    Global::PlayButtonClick();
    if (curPageIndex >= static_cast<int>(ItemManager::FirstTab().size())) return;
    ++curPageIndex;
    createNewPage();
}

void StorePanel::BackPage() {
    if (AnimRunning || curPageIndex <= 1) return;
    Global::PlayButtonClick();
    // The test above keeps the index at 1 or higher, the lowest page number.
    --curPageIndex;
    createNewPage();
}

void StorePanel::onClickItem(int index) {
    if (AnimRunning || index < 0 || index >= static_cast<int>(slots.size())) return;
    // A copy, so a handler of the event below that rebuilds the slots cannot change the item being
    // equipped.
    const std::optional<ItemInfo> item = slots[static_cast<size_t>(index)].itemInfo;
    if (!item) return;
    Global::PlayButtonClick();
    // Stored before the recolouring, because RefreshSelection reads the equipped id back from
    // storage.
    Store::setSelectedItem(keyStore, item->ID);
    onClickItemFirstTabEvent(*item);
    RefreshSelection();
    engine::EventLog::Emit("store_equip", {{"item", item->ID}});
}

// Recolours owned slots without touching icons or price. Slots with an empty itemInfo are skipped
// and keep their hidden colour.
void StorePanel::RefreshSelection() {
    const TypeLook look = LookOf(CurrentPageType());
    const std::string equipped = Store::getSelectedItem(keyStore);
    for (Slot& s : slots)
        if (s.itemInfo && s.background) s.background->color = s.itemInfo->ID == equipped ? look.selected : look.slot;
}

void StorePanel::UnlockRandomItem() {
    if (AnimRunning) return;
    // These checks repeat what the button already shows, since its state dates from the last
    // refresh and the coins or the record can have changed since.
    if (isFullSlotInCurrentPage() || CurrentItemPrice < 0) return;
    if (auto owned = StoreUtil::getJsonData(keyStore); owned && static_cast<int>(owned->size()) >= TotalItemsOfCurrentStore()) return;
    if (Data::CurrentCoin() < CurrentItemPrice) return;
    StartRoutine(Draw());
}

// Highlights ten random slots, 0.15 s apart (1.5 s in all), and the last one highlighted is the
// prize. Coins are touched only after the wait. UnlockRandomItem is the way in, as it makes sure
// that the page has something left to win and that the coins suffice.
engine::Routine StorePanel::Draw() {
    UpdateButtonUnlock(false, false);
    AnimRunning = true;
    const TypeLook look = LookOf(CurrentPageType());
    const std::vector<int> rest = restSlots();
    int chosen = rest.empty() ? -1 : rest.front();
    // With a single candidate the loop below would never end: its second step looks for a pick
    // that differs from the first, and there is none.
    if (rest.size() == 1) {
        co_await engine::Wait(0.15);
    } else {
        int previous = -1;
        for (int step = 0; step < 10; ++step) {
            // previous starts at -1, which is no slot, so the first pick passes at once. Later
            // steps repeat the roll until it differs, so the highlight moves on each step.
            int pick = previous;
            while (pick == previous) pick = rest[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rest.size())))];
            if (previous >= 0 && slots[static_cast<size_t>(previous)].background) slots[static_cast<size_t>(previous)].background->color = look.hidden;
            if (slots[static_cast<size_t>(pick)].background) slots[static_cast<size_t>(pick)].background->color = look.draw;
            Global::PlaySound("btn_click");
            previous = pick;
            chosen = pick;
            co_await engine::Wait(0.15);
        }
    }
    // Lowered before the exits below, so that none of them leaves the panel locked.
    AnimRunning = false;
    const ItemPage page = CurrentPage();
    if (chosen < 0 || chosen >= static_cast<int>(page.size())) co_return;
    const ItemInfo item = page[static_cast<size_t>(chosen)];
    // Kept in a local because createNewPage moves CurrentItemPrice on to the next step, while the
    // final log entry needs the amount paid.
    const int price = CurrentItemPrice;
    // Paid and granted together: a kill during the draw costs nothing, after it leaves the skin owned.
    if (!StoreUtil::BuySlot(item, keyStore, price)) {
        // The rebuild puts back the slot colours that the draw changed and works out the unlock
        // button, switched off at the start, afresh.
        createNewPage();
        co_return;
    }
    Data::CurrentUICoin = Data::CurrentCoin();
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>())
        sdk->AnalyticsSpendVirtualCurrency(item.Name, CurrentPageType() == PageType::gorgeous ? "gorgeous_top_skin" : "normal_top_skin", price);
    // Has to come before RefreshSelection, which passes over the new slot until its itemInfo is
    // filled.
    createNewPage();
    onClickItemFirstTabEvent(item);
    RefreshSelection();
    engine::EventLog::Emit("store_draw", {{"item", item.ID}, {"price", price}});
}

void StorePanel::WatchAds() {
    if (AnimRunning || !ButtonWatchAds || !ButtonWatchAds->interactable) return;
    auto* video = engine::Services::Find<RewardedVideo>();
    if (!video) return;
    // Locked until the callback, so a second click cannot request another video meanwhile.
    ButtonWatchAds->interactable = false;
    // The callback may come after the panel is destroyed, so it goes through a Ref that can be
    // tested.
    engine::Ref<StorePanel> self(this);
    video->ShowRewardedAd([self](bool completed) {
        if (!self) return;
        // Unlocked before the result is looked at, so a video that was not completed can be tried
        // again.
        if (self->ButtonWatchAds) self->ButtonWatchAds->interactable = true;
        if (!completed) return;
        // The reward is added before the coin flight starts and so does not depend on the
        // animation running to its end.
        Data::CurrentCoin(Data::CurrentCoin() + WatchAdsReward);
        // The counter is set at once, as the coins land they only show the way: five of them.
        Data::CurrentUICoin = Data::CurrentCoin();
        if (self->coinCounter && self->ButtonWatchAds) {
            engine::Ref<ui::Button> from = self->ButtonWatchAds;
            // The starting point is passed as a function that tests the button when called; if the
            // button is gone by then, the point (540, 960) is used.
            self->StartRoutine(CoinFlight::Fly(
                &self->popup->transform(), [from] { return from ? CoinFlight::ScreenCentre(from->gameObject()) : glm::vec2(540, 960); },
                self->coinCounter, nullptr));
        }
        // The new coins may reach the price, so the unlock button is worked out again.
        self->UpdateButtonUnlock(true, true);
        if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) {
            sdk->AnalyticsEarnVirtualCurrency("ad", WatchAdsReward);
            sdk->AnalyticsLogEventDadPlayReward("ad");
        }
    });
}

int StorePanel::Refund() const { return UpgradeShop::Refund(UpgradePrices::Load(), DataConfig::Get_Quorvane_ResetUpgrade_BackRate()); }

void StorePanel::_resetUpgrade() {
    if (!alertDialog) return;
    Global::PlayButtonClick();
    // Fixed before the dialog opens, so the amount in the message is the one handed to ResetAll on
    // confirming.
    resetUpgradeReturn = Refund();
    // Assigned rather than added: opening the dialog again replaces the action instead of stacking
    // a second refund.
    alertDialog->OnConfirm = [this] {
        UpgradeShop::ResetAll(resetUpgradeReturn);
        if (buttonPanel) buttonPanel->SetActive(false);
        // The coins paid back can make the next draw affordable, so price and buttons are
        // refreshed.
        setItemPrice();
    };
    alertDialog->Show(Tr("resetUpgradeMessage", resetUpgradeReturn));
}

void StorePanel::reloadStore() {
    // The free item is granted when the tab has no record at all; an existing record is left as it
    // is.
    if (!StoreUtil::getJsonData(keyStore) && FreeFirstItem) StoreUtil::GrantFirstItemIfNone(keyStore);
    createNewPage();
}

// The component sits on the host under the canvas, while the panel is a separate object under the
// overlay. Hiding the panel therefore leaves the component, its routines and the opening button
// alone.
StorePanel* StorePanel::Build(engine::Transform* canvas, engine::Transform* overlay) {
    engine::GameObject* host = engine::GameObject::Create("Store", canvas);
    host->AddComponent<ui::RectTransform>()->Stretch();
    auto* store = host->AddComponent<StorePanel>();
    // There may be no counter in the scene; WatchAds then skips the coin flight.
    store->coinCounter = UICoin::Find();

    // The round button on the left rail.
    ui::Button* open = MenuRailButton::Make(host, "buttonStore", false, 780.0f, ui::Hex(0xFFC83D), Tr("store.button"));
    ui::MakeImage(open, "buttonStoreIcon", ui::Shape::Chest, ui::Placing::At({0.5f, 0.5f}, {0, 16}, {78, 64}), ui::Hex(0x8A4B12));
    store->buttonStore = open;

    // The panel leaves the top of the screen to the 3D view of the equipped skin.
    ui::Image* dim = ui::MakeImage(overlay, "StorePopup", ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x000000, 0.25f));
    store->popup = &dim->gameObject();
    ui::Image* card = ui::MakePanel(dim, "StoreCard", ui::Placing::At({0.5f, 0.0f}, {0, 640}, {1000, 1240}));
    store->textPage = ui::MakeText(card, "textStorePage", "", ui::TextRole::Title, ui::Placing::At({0.5f, 1.0f}, {0, -80}, {430, 110}));
    // One line between the page arrows in every language: longer names shrink instead of wrapping.
    store->textPage->style.wrap = false;
    store->textPage->style.bestFit = true;
    store->ButtonBack = ui::MakeButton(card, "ButtonBack", "", ui::ButtonStyle::Secondary, {-310, 540}, {100, 100});
    // The same arrow shape as on ButtonNext, turned half a circle to point the other way.
    ui::MakeImage(store->ButtonBack.get(), "ButtonBackIcon", ui::Shape::Arrow, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {64, 64}))->angle = 180.0f;
    store->ButtonNext = ui::MakeButton(card, "ButtonNext", "", ui::ButtonStyle::Secondary, {310, 540}, {100, 100});
    ui::MakeImage(store->ButtonNext.get(), "ButtonNextIcon", ui::Shape::Arrow, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {64, 64}));

    ui::RectTransform* items = ui::MakeNode(card, "Items", ui::Placing::At({0.5f, 0.5f}, {0, 90}, {900, 840}));
    for (int i = 0; i < 9; ++i) {
        Slot s;
        // Three columns and three rows filled from the top left: slot 0 lands at (-295, 280), slot
        // 4 at (0, 0) and slot 5 at (295, 0).
        const glm::vec2 pos((i % 3 - 1) * 295.0f, 280.0f - (i / 3) * 280.0f);
        s.button = ui::MakeButton(items, "Item" + std::to_string(i + 1), "", ui::ButtonStyle::Secondary, pos, {270, 260});
        s.background = s.button->GetComponent<ui::Image>();
        s.icon = s.button->gameObject().AddComponent<SkinIconImage>();
        s.icon->image = ui::MakeNode(s.button.get(), "Item" + std::to_string(i + 1) + "Icon", ui::Placing::Fill({10, 10, 10, 10}))
                            ->gameObject().AddComponent<ui::TextureImage>();
        ui::Text* q = ui::MakeText(s.button.get(), "Item" + std::to_string(i + 1) + "Hidden", Tr("store.unknown"), ui::TextRole::Title,
                                   ui::Placing::Fill(), glm::vec4(1, 1, 1, 0.85f));
        s.hidden = &q->gameObject();
        // The order is relied upon: slot i shows item i of the page, and the click handlers pass
        // the same index.
        store->slots.push_back(s);
    }
    // The secret, mission and challenger texts share one place on the card. setItemPrice shows the
    // one that fits the page type, so they do not overlap.
    ui::Text* secret = ui::MakeText(card, "SecretSkinPage", Tr("store.info.secret"), ui::TextRole::Body, ui::Placing::At({0.5f, 0.0f}, {0, 150}, {900, 160}));
    store->SecretSkinPage = &secret->gameObject();
    ui::Text* mission = ui::MakeText(card, "MissionSkinPage", Tr("store.info.mission"), ui::TextRole::Body, ui::Placing::At({0.5f, 0.0f}, {0, 150}, {900, 160}));
    store->MissionSkinPage = &mission->gameObject();
    ui::Text* vip = ui::MakeText(card, "ChallengerSkinPage", Tr("store.info.challenger"), ui::TextRole::Body, ui::Placing::At({0.5f, 0.0f}, {0, 150}, {900, 160}));
    store->ChallengerSkinPage = &vip->gameObject();
    // Takes the place and width of ButtonUnlock, which is hidden whenever this text shows. It is
    // narrower than the other info texts because the video button to its right stays visible.
    ui::Text* notForSale = ui::MakeText(card, "NotForSalePage", Tr("store.info.notForSale"), ui::TextRole::Body, ui::Placing::At({0.5f, 0.0f}, {-150, 150}, {560, 160}));
    store->NotForSalePage = &notForSale->gameObject();

    store->ButtonUnlock = ui::MakeButton(card, "ButtonUnlock", "", ui::ButtonStyle::Primary, {-150, -470}, {560, 170});
    ui::MakeImage(store->ButtonUnlock.get(), "ButtonUnlockCoin", ui::Shape::Coin, ui::Placing::At({0.0f, 0.5f}, {80, 0}, {84, 84}), ui::style::kCoin);
    store->textPrice = ui::MakeText(store->ButtonUnlock.get(), "Price", "", ui::TextRole::Number, ui::Placing::Fill({140, 10, 30, 10}), glm::vec4(1.0f));
    store->textPrice->style.bestFit = true;
    store->ButtonWatchAds = ui::MakeButton(card, "ButtonWatchAds", "", ui::ButtonStyle::Secondary, {300, -470}, {300, 170});
    ui::MakeImage(store->ButtonWatchAds.get(), "ButtonWatchAdsPlay", ui::Shape::Play, ui::Placing::At({0.0f, 0.5f}, {60, 0}, {72, 72}), ui::Hex(0xFF8A3D));
    ui::MakeText(store->ButtonWatchAds.get(), "ButtonWatchAdsText", Tr("store.watchAds", WatchAdsReward), ui::TextRole::Button,
                 ui::Placing::Fill({100, 10, 20, 10}), glm::vec4(1.0f))->style.bestFit = true;

    store->buttonClose = ui::MakeButton(card, "buttonStoreClose", "", ui::ButtonStyle::Danger, {445, 585}, {100, 100});
    ui::MakeImage(store->buttonClose.get(), "buttonStoreCloseIcon", ui::Shape::Cross, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {56, 56}));

    // The refund sits above the card's corner, shown only when it would pay something back.
    ui::RectTransform* panel = ui::MakeNode(dim, "buttonPanel", ui::Placing::At({0.5f, 0.0f}, {0, 1320}, {1000, 140}));
    store->buttonPanel = &panel->gameObject();
    ui::MakeNode(panel, "buttonPanelSpacer", ui::Placing::Fill());  // the reset button is the panel's second child
    store->buttonResetUpgrade = ui::MakeButton(panel, "buttonResetUpgrade", Tr("store.resetUpgrades"), ui::ButtonStyle::Danger, {300, 0}, {380, 120});
    store->alertDialog = UIModal::Build(overlay, "resetDialog", Tr("textButtonReset"), Tr("textButtonCancel"));
    // Hidden until onShow. The card and the refund panel are children of this object, so they
    // appear and vanish with it.
    dim->gameObject().SetActive(false);
    ReviewItems::Build(store);
    CustomizePopup::Build(store, overlay);
    return store;
}
