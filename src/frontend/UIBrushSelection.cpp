// Brush panel: start-up (older format, allowance, order, config sync), selection, buying and advert unlocks.
#include "frontend/UIBrushSelection.h"
#include "common/Global.h"
#include "frontend/BrushSwatch.h"
#include "frontend/MenuRailButton.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/ui/Factory.h"
#include "services/RewardedVideo.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/Localization.h"
#include "tops/BrushRules.h"
#include "tops/DrawLine.h"
#include <algorithm>
#include <cctype>

namespace ui = engine::ui;
using Quorvane::DataConfig;

namespace {

// Builds the menu's brush panel and handles selecting, buying and unlocking brushes. Build makes
// the hidden panel with its cells, and the panel's Start brings the stored data up to date, lays
// out the cells and applies the current brush. A cell press either selects the brush, buys it or
// plays a rewarded video; each successful path ends in the panel's BrushButtonClick, which stores
// the choice and closes the panel. The panel's watchingAd flag is shared with the cells and holds
// back presses, opening and closing while a video runs.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Empty parts are kept: "A,,B" gives three names and an empty text gives one empty name. Spaces
// are not trimmed, so "A, B" yields " B", and DisplayOrder compares names exactly.
std::vector<std::string> SplitOrder(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

constexpr glm::vec2 kCell{272.0f, 330.0f};

// Three columns, filled row by row from the top left. Index 0 lies at (-290, 190); index 4 is
// column 1 of row 1, so x is 0 and y is 190 - 350 = -160.
glm::vec2 CellPosition(int i) { return {(i % 3 - 1) * 290.0f, 190.0f - (i / 3) * 350.0f}; }

}  // namespace

// --- One brush ---

void UIBrushButton::Start() {
    if (auto* b = GetComponent<ui::Button>()) b->onClick.Add([this] { BrushButtonClick(); });
    ReadState();
    initialized = true;
}

void UIBrushButton::OnEnable() {
    // An enable that comes before Start is skipped, as Start reads the state itself.
    if (initialized) ReadState();
}

void UIBrushButton::ReadState() {
    if (!panel) return;
    // The Normal brush needs no stored entry, has no price and does not run out, so only its
    // selection ring is set.
    if (brushType == BrushType::Normal) {
        isUnlock = isCanUse = true;
        if (selectedT) selectedT->SetActive(Data::CurrentBrushName() == "Normal");
        return;
    }
    usagesCount = panel->usagesCount;
    // An entry means the brush is owned, while its remaining uses decide whether it can be used.
    // With an allowance of 5 and num at 0 it is unlocked but not usable; an allowance of 0 or less
    // turns the limit off.
    if (const auto* e = BrushRules::Entry(name())) {
        isUnlock = true;
        numCount = e->num;
        isCanUse = e->num > 0 || usagesCount <= 0;
    } else {
        isUnlock = isCanUse = false;
    }
    brushPrice = panel->GetBrushPrice(name());
    // A brush without a price shows no lock: while it has no entry an advert unlocks it.
    if (brushPrice <= 0 || !priceT) isUnlock = true;
    UIUpdate();
}

// Works from the isUnlock, isCanUse and numCount set earlier, but reads coins and the selected
// brush afresh. That is why the panel can call it on opening without reading the entries again.
void UIBrushButton::UIUpdate() {
    if (!panel) return;
    usagesCount = panel->usagesCount;
    if (batch) batch->SetActive(isCanUse && usagesCount > 0);
    if (batchText) batchText->text = Tr("brush.uses", numCount);
    // At a price of 500 a locked brush can be bought with 500 coins but not with 499, and the
    // price is then hidden in favour of the video sign.
    isCanBuy = !isUnlock && Data::CurrentCoin() >= brushPrice && priceT;
    if (priceT) {
        priceT->text = Tr("upgrade.price", brushPrice);
        priceT->gameObject().SetActive(isCanBuy);
    }
    if (coinframeT) coinframeT->SetActive(isCanBuy);
    // An owned brush shows the video sign when its uses are gone, a locked one when it cannot be
    // bought. Price and video share one place in the cell and are never shown together.
    if (videoT) videoT->SetActive(!(isUnlock ? isCanUse : isCanBuy));
    if (lockT) lockT->SetActive(!isUnlock);
    if (selectedT) selectedT->SetActive(Data::CurrentBrushName() == name());
}

void UIBrushButton::BrushButtonClick() {
    if (!panel || panel->watchingAd) return;
    Global::PlayButtonClick();
    // Asks for the entry instead of using isUnlock, which ReadState also sets for a brush that has
    // no price and no entry.
    const bool unlockedEntry = BrushRules::Entry(name()) != nullptr;
    if (isCanUse) {
        panel->BrushButtonClick(name());
        return;
    }
    // A priced brush with coins enough is bought; anything else (no coins, no uses, free but locked) is a video.
    if (!unlockedEntry && brushPrice > 0 && Data::CurrentCoin() >= brushPrice) {
        // The cell changes only when Buy reports success; a refused purchase leaves the state and
        // the selection as they were.
        if (BrushRules::Buy(name(), brushPrice, usagesCount)) UnlockBrush();
        return;
    }
    auto* video = engine::Services::Find<RewardedVideo>();
    if (!video) return;
    // Set before the video is requested: if the callback ran before ShowRewardedAd returned,
    // setting it afterwards would leave the panel blocked.
    panel->watchingAd = true;
    // Held as a Ref, so the callback can find out that the cell has gone while the video was
    // playing.
    engine::Ref<UIBrushButton> self(this);
    video->ShowRewardedAd([self](bool completed) {
        if (!self || !self->panel) return;
        // Must be cleared before UnlockBrush, whose selection ends in Toggle. Toggle does nothing
        // while watchingAd is set, so the panel would stay open. It is cleared for a video broken
        // off as well.
        self->panel->watchingAd = false;
        if (!completed) return;
        BrushRules::Unlock(self->name(), self->usagesCount);
        self->UnlockBrush();
        if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->AnalyticsLogEventDadPlayReward("brush");
    });
}

// Brings the cell's own fields in line with a freshly granted allowance without reading the entry
// again, then selects the brush, which closes the panel. Callers have already changed the stored
// entry.
void UIBrushButton::UnlockBrush() {
    isUnlock = isCanUse = true;
    numCount = usagesCount;
    UIUpdate();
    panel->BrushButtonClick(name());
}

// --- The panel ---

void UIBrushSelection::Awake() {
    facade_ = engine::Services::Find<ThirdPartySDK>() != nullptr;
    if (!facade_) return;
    // Start passes this count to the brush rules, so it has to be read by then.
    usagesCount = DataConfig::Get_Quorvane_BrushUsagesCount();
}

engine::Transform* UIBrushSelection::ListContainer() const {
    if (!mainPanel) return nullptr;
    engine::Transform* t = &mainPanel->transform();
    // Index 1 is the scroll node, because Build makes the card first; the two zeros then lead
    // through the viewport to the content. A missing child gives null, which the callers test for.
    for (int i : {1, 0, 0}) {
        if (t->childCount() <= i) return nullptr;
        t = t->GetChild(i);
    }
    return t;
}

void UIBrushSelection::Start() {
    if (mainPanel) mainPanel->SetActive(false);
    if (!DataConfig::Get_Quorvane_Enable_BrushSelection()) {
        if (buttonBrush) buttonBrush->gameObject().SetActive(false);
        // With the feature off there is no button to change the brush, so one chosen earlier must
        // not stay in use.
        Data::CurrentBrushName("Normal");
        return;
    }
    if (buttonBrush) buttonBrush->onClick.Add([this] {
        Global::PlayButtonClick();
        Toggle();
    });
    if (buttonCancel) buttonCancel->onClick.Add([this] {
        if (watchingAd) return;
        Global::PlayButtonClick();
        Close();
    });
    BrushRules::MigrateOlderFormat(usagesCount);
    BrushRules::ApplyAllowance(usagesCount);
    // Comes before the sync and the selection because it may put the current brush back to Normal,
    // and both must work with the final choice.
    DisplayOrder();
    BrushRules::SyncConfig(*brushTable, usagesCount);
    // Selecting the brush already in use changes no stored name, but it paints the round button,
    // resets the drawing and leaves the panel closed.
    BrushButtonClick(Data::CurrentBrushName());
}

void UIBrushSelection::DisplayOrder() {
    engine::Transform* list = ListContainer();
    if (!list || list->childCount() < 3) {
        engine::LogError("BrushSelection: No brush list found");
        return;
    }
    // Hiding everything first leaves unlisted brushes out. It also makes the active state a mark
    // for cells already placed, so a name listed twice takes a single slot.
    for (int i = 0; i < list->childCount(); ++i) list->GetChild(i)->gameObject().SetActive(false);
    const std::vector<std::string> order = SplitOrder(DataConfig::Get_Quorvane_BrushDisplayOrder());
    bool currentShown = false;
    int slot = 0;
    for (const std::string& name : order) {
        for (int i = 0; i < list->childCount(); ++i) {
            engine::GameObject& child = list->GetChild(i)->gameObject();
            if (child.name != name || child.activeSelf()) continue;
            if (auto* rt = child.GetComponent<ui::RectTransform>()) rt->anchoredPosition = CellPosition(slot);
            // Moves on only for a name that found a cell, so unknown names leave no gap in the
            // grid.
            ++slot;
            child.SetActive(true);
            currentShown = currentShown || name == Data::CurrentBrushName();
            break;
        }
    }
    // A current brush missing from the list could not be seen in the panel, so the choice falls
    // back to Normal.
    if (!currentShown) Data::CurrentBrushName("Normal");
}

void UIBrushSelection::BrushButtonClick(const std::string& brushType) {
    auto it = std::find_if(brushList.begin(), brushList.end(), [&](const std::string& s) { return SameName(s, brushType); });
    // A name outside brushList, compared without regard to case, changes nothing and leaves the
    // panel as it is.
    if (it == brushList.end()) return;
    if (Data::CurrentBrushName() != brushType) {
        Data::CurrentBrushName(brushType);
        BrushRules::SyncConfig(*brushTable, usagesCount);
    }
    if (btnBrushImage) btnBrushImage->brush = *it;
    // A wing drawn with another brush would not match the new stats or look.
    if (drawLine) drawLine->ResetDrawLine();
    engine::EventLog::Emit("brush_selected", {{"brush", Data::CurrentBrushName()}});
    // Forced open so that the flip in Toggle always means closing, whether the panel was open or
    // this is the call from Start.
    isOpened = true;
    Toggle();
}

void UIBrushSelection::Toggle() {
    if (watchingAd) return;
    isOpened = !isOpened;
    if (mainPanel) mainPanel->SetActive(isOpened);
    // Coins may have changed while the panel was closed, so prices and video signs are worked out
    // again on each opening.
    if (isOpened) RefreshButtons();
}

void UIBrushSelection::Close() {
    if (watchingAd) return;
    isOpened = false;
    if (mainPanel) mainPanel->SetActive(false);
}

void UIBrushSelection::RefreshButtons() {
    engine::Transform* list = ListContainer();
    if (!list) return;
    for (int i = 0; i < list->childCount(); ++i)
        if (auto* b = list->GetChild(i)->gameObject().GetComponent<UIBrushButton>()) b->UIUpdate();
}

// The round button goes on the canvas and the panel on the overlay, under different parents. The
// component sits on the canvas side, so hiding the panel does not deactivate it.
UIBrushSelection* UIBrushSelection::Build(engine::Transform* canvas, engine::Transform* overlay, DrawLine* drawLine) {
    engine::GameObject* host = engine::GameObject::Create("UIBrushSelection", canvas);
    host->AddComponent<ui::RectTransform>()->Stretch();
    auto* sel = host->AddComponent<UIBrushSelection>();
    sel->drawLine = drawLine;

    // The round button on the right rail: the selected brush's stroke over a small caption.
    ui::Button* button = MenuRailButton::Make(host, "buttonBrush", true, 780.0f, glm::vec4(1.0f), Tr("brush.button"));
    sel->btnBrushImage = ui::MakeNode(button, "btnBrushImage", ui::Placing::At({0.5f, 0.5f}, {0, 14}, {120, 70}))
                             ->gameObject().AddComponent<BrushSwatch>();
    sel->buttonBrush = button;

    // The panel: a dim, a card with the title (child 0) and the list (child 1 -> 0 -> 0).
    ui::Image* dim = ui::MakeImage(overlay, "UIBrushPanel", ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x000000, 0.5f));
    ui::Image* card = ui::MakePanel(dim, "BrushCard", ui::Placing::At({0.5f, 0.5f}, {0, 60}, {940, 1020}));
    sel->mainPanel = &dim->gameObject();
    ui::MakeText(card, "textBrushTitle", Tr("brush.title"), ui::TextRole::Title, ui::Placing::At({0.5f, 1.0f}, {0, -80}, {700, 110}));
    // The list sits over the card as the panel's second child, where the order code looks for it.
    ui::RectTransform* scroll = ui::MakeNode(dim, "BrushScroll", ui::Placing::At({0.5f, 0.5f}, {0, -20}, {940, 860}));
    ui::RectTransform* viewport = ui::MakeNode(scroll, "Viewport", ui::Placing::Fill());
    ui::RectTransform* content = ui::MakeNode(viewport, "Content", ui::Placing::Fill());
    sel->buttonCancel = ui::MakeButton(card, "buttonBrushCancel", "", ui::ButtonStyle::Danger, {400, 440}, {110, 110});
    ui::MakeImage(sel->buttonCancel.get(), "buttonBrushCancelIcon", ui::Shape::Cross, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {56, 56}));

    // The index is cast straight to BrushType, so this count has to match the enum's values.
    for (int i = 0; i < 6; ++i) {
        const BrushType type = static_cast<BrushType>(i);
        const std::string name = BrushName(type);
        sel->brushList.push_back(name);
        // The cell's object name is the brush name, and DisplayOrder finds the cell by it. The
        // position set here is replaced once the order is applied.
        ui::Button* cell = ui::MakeButton(content, name, "", ui::ButtonStyle::Secondary, CellPosition(i), kCell);
        if (auto* img = cell->GetComponent<ui::Image>()) img->color = ui::Hex(0xEEF4FB);
        auto* b = cell->gameObject().AddComponent<UIBrushButton>();
        b->brushType = type;
        b->panel = sel;
        ui::Image* ring = ui::MakeImage(cell, name + "Selected", ui::Shape::RoundedRect, ui::Placing::Fill({-8, -8, -8, -8}),
                                        ui::style::kPrimary);
        // Decoration must not take the press meant for the cell's button; the same goes for the
        // face below.
        ring->raycastTarget = false;
        b->selectedT = &ring->gameObject();
        // Made after the ring, which reaches 8 units further on each side, so that only a rim of
        // the ring shows round the face.
        ui::Image* face = ui::MakeImage(cell, name + "Face", ui::Shape::RoundedRect, ui::Placing::Fill(), ui::Hex(0xEEF4FB));
        face->raycastTarget = false;
        ui::MakeNode(cell, name + "Swatch", ui::Placing::At({0.5f, 1.0f}, {0, -100}, {230, 130}))->gameObject().AddComponent<BrushSwatch>()->brush = name;
        const std::string nameKey = "brush.name." + name;  // one key a brush in every language table
        ui::MakeText(cell, name + "Name", Localization::Text(nameKey), ui::TextRole::Body, ui::Placing::At({0.5f, 0.5f}, {0, -30}, {250, 60}))
            ->style.bold = true;
        // The Normal cell gets none of these parts. Their references stay null, which is why
        // UIUpdate tests each one before using it.
        if (type != BrushType::Normal) {
            ui::Image* frame = ui::MakeImage(cell, "CoinFrame", ui::Shape::RoundedRect, ui::Placing::At({0.5f, 0.0f}, {0, 58}, {220, 76}),
                                             ui::Hex(0x2B2F3A));
            frame->cornerRadius = 38.0f;
            ui::MakeImage(frame, name + "Coin", ui::Shape::Coin, ui::Placing::At({0.0f, 0.5f}, {40, 0}, {52, 52}), ui::style::kCoin);
            b->coinframeT = &frame->gameObject();
            b->priceT = ui::MakeText(cell, "Price", "", ui::TextRole::Button, ui::Placing::At({0.5f, 0.0f}, {24, 58}, {150, 70}),
                                     ui::style::kCoin);
            b->priceT->style.bestFit = true;
            ui::Image* video = ui::MakeImage(cell, "Video", ui::Shape::RoundedRect, ui::Placing::At({0.5f, 0.0f}, {0, 58}, {140, 76}),
                                             ui::style::kSecondary);
            video->cornerRadius = 20.0f;
            ui::MakeImage(video, name + "VideoPlay", ui::Shape::Play, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {52, 52}), ui::Hex(0xFF8A3D));
            b->videoT = &video->gameObject();
            ui::Image* lock = ui::MakeImage(cell, "Lock", ui::Shape::Lock, ui::Placing::At({1.0f, 1.0f}, {-40, -40}, {56, 56}),
                                            ui::Hex(0x9AA0A8));
            b->lockT = &lock->gameObject();
            ui::Image* badge = ui::MakeImage(cell, "Batch", ui::Shape::Circle, ui::Placing::At({0.0f, 1.0f}, {38, -38}, {70, 70}),
                                             ui::Hex(0xF04B4B));
            b->batchText = ui::MakeText(badge, name + "BatchText", "", ui::TextRole::Small, ui::Placing::Fill(), glm::vec4(1.0f));
            b->batchText->style.bold = true;
            b->batch = &badge->gameObject();
        }
    }
    dim->gameObject().SetActive(false);
    return sel;
}
