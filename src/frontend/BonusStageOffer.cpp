// Bonus offer: draws the stage's coin values, shows the bonus arena with its objects, and hands the choice to the battle or back to the league's end.
#include "frontend/BonusStageOffer.h"
#include "frontend/OfferVideo.h"
#include "battle/GridMap.h"
#include "battle/MapController.h"
#include "common/Global.h"
#include "common/ResourcesLoader.h"
#include "frontend/TitleBackGroundLoad.h"
#include "modes/BonusStage.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Services.h"
#include "platform/core/Templates.h"
#include "platform/ui/Factory.h"
#include "progression/LeagueEndSequence.h"
#include "progression/PanelKit.h"
#include "progression/Toast.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/Localization.h"

namespace ui = engine::ui;
using engine::GameObject;
using Quorvane::DataConfig;

namespace {

// Builds the bonus stage offer over the menu and carries out the player's choice. BuildOffer puts
// the card and a preview on one canvas; the preview's Start swaps the menu arena for a bonus arena
// filled with still objects, while the card's Start draws the coin values. Accepting goes through
// offer_video::Ask and then loads the battle scene; declining clears the drawn values and resumes
// the league-end sequence. Both paths use Close, and the preview's OnDestroy then brings the menu
// back.
bool RockVariant() { return DataConfig::Get_Quorvane_BonusStage_Object() == "rock"; }

// Previewed objects keep still: no hits, no homing, no physics.
void MakeStill(GameObject* obj) {
    for (engine::Component* c : obj->GetComponentsInChildren<engine::Component>(true))
        if (dynamic_cast<BonusBreakable*>(c) || dynamic_cast<Coin*>(c)) c->setEnabled(false);
}

void PlaceOn(GridMap* grid, const std::string& templ, int count, float scale, float lift) {
    if (!grid) return;
    for (int i = 0; i < count; ++i) {
        auto [point, reused] = grid->getRandomPos();
        (void)reused;
        // Without a point from the grid the loop ends, so fewer than count objects may be placed.
        if (!point) return;
        GameObject* obj = engine::Instantiate(templ, point->parent ? point->parent.get() : &point->transform());
        if (!obj) return;
        // The position is copied in world space because the object may hang under the point's
        // parent instead of the point itself. The lift is then added along the local z axis.
        obj->transform().setPosition(point->transform().position());
        obj->transform().setLocalPosition(obj->transform().localPosition() + glm::vec3(0, 0, lift));
        // Multiplies the template's own scale instead of replacing it: 0.5 with a scale of 0.8
        // becomes 0.4.
        obj->transform().setLocalScale(obj->transform().localScale() * scale);
        MakeStill(obj);
    }
}

}  // namespace

void BonusStageDisplayPreview::Start() {
    GameObject* background = GameObject::Find("TitleBackGroundLoad");
    auto* title = background ? background->GetComponent<TitleBackGroundLoad>() : nullptr;
    MapController* menuArena = title ? title->previewMap.get() : nullptr;
    std::string templ = ResourcesLoader::LoadChestBonusStageLevel();
    if (RockVariant()) {
        const std::vector<std::string> rocks = ResourcesLoader::LoadBonusStageLevels();
        // The drawn number is an index, so this relies on Range leaving out its upper bound: with
        // 4 levels it must give 0 to 3. An empty list keeps the chest arena.
        if (!rocks.empty()) templ = rocks[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rocks.size())))];
    }
    MapController* arena = MapController::LoadMap(templ, Data::CurrentLevel());
    // Returning before anything is hidden keeps the menu on screen when the arena cannot be
    // loaded.
    if (!arena) return;
    stage = &arena->gameObject();
    if (menuArena) {
        // Takes over the menu arena's parent, position and rotation, so the bonus table appears
        // where the menu's own table stood. The scale comes from displaySize instead.
        arena->transform().SetParent(menuArena->transform().parent(), false);
        arena->transform().setLocalPosition(menuArena->transform().localPosition());
        arena->transform().setLocalRotation(menuArena->transform().localRotation());
    }
    // The menu's own controls go too (as for the VIP offer): nothing peeks out behind the card.
    for (GameObject* g : {menuArena ? &menuArena->gameObject() : nullptr, GameObject::Find("UICanvas")})
        if (g && g->activeSelf()) {
            // Objects that were already inactive are not remembered, so OnDestroy does not switch
            // on something the offer never hid.
            g->SetActive(false);
            hidden.emplace_back(g);
        }
    arena->transform().setLocalScale(glm::vec3(displaySize));
    const int n = std::max(1, DataConfig::Get_Quorvane_BonusStage_RockCount());
    if (RockVariant()) {
        PlaceOn(arena->GetComponentInChildren<GridMap>(true), "Prefabs/BonusStage/Rock" + std::to_string(engine::Random::Range(1, 4)),
                n, displaySizeItems, 0.0f);
        return;
    }
    // A missing child, or one without a GridMap, gives null, and PlaceOn then places nothing.
    auto grid = [arena](const char* name) {
        engine::Transform* t = arena->transform().Find(name);
        return t ? t->gameObject().GetComponent<GridMap>() : nullptr;
    };
    PlaceOn(grid("GridMapChests"), "Prefabs/BonusStage/Chest", n, displaySizeItems, 0.0f);
    PlaceOn(grid("GridMapCoins"), "Prefabs/BonusStage/Coin", std::max(1, DataConfig::Get_Quorvane_BonusStage_CoinCount()),
            displaySizeItems, -0.2f);
}

void BonusStageDisplayPreview::OnDestroy() {
    // When a menu arena was found, the stage hangs beside it and not under this object, so
    // destroying the canvas would leave it behind.
    if (stage) GameObject::Destroy(stage.get());
    for (const auto& g : hidden)
        if (g) g->SetActive(true);
}

void UIBonusStage::Start() {
    if (buttonAccepted) buttonAccepted->onClick.Add([this] { onClickAccepted(); });
    if (buttonNotNow) buttonNotNow->onClick.Add([this] { onClickNotNow(); });
    if (messageText) messageText->text = RockVariant() ? Tr("bonusStageMessage") : Tr("bonus.chestMessage");
    const int clearPay = UIBonusStageRewards::Draw();
    if (coinText) coinText->text = std::to_string(clearPay);
    engine::EventLog::Emit("bonus_offer", {{"step", "offered"}, {"clearPay", clearPay},
                                           {"object", RockVariant() ? "rock" : "chest"}});
}

void UIBonusStage::Close() {
    // The component sits on BonusStageGroup, whose parent canvas also holds the preview.
    // Destroying the canvas takes both, which is what triggers the menu's return.
    GameObject* root = &gameObject();
    if (engine::Transform* canvas = root->transform().parent()) root = &canvas->gameObject();
    GameObject::Destroy(root);
}

void UIBonusStage::onClickNotNow() {
    // A press while the video is busy is ignored, so declining cannot run alongside an acceptance
    // in progress.
    if (video_.busy()) return;
    video_.leaving = true;
    Global::PlayButtonClick();
    // LevelController::NextSubLevel sets this flag at a league's last battle; clearing it here
    // marks the offer as answered.
    Data::CanCheckShowBonusStage = false;
    UIBonusStageRewards::CoinRewardRocks.clear();
    UIBonusStageRewards::CoinRewardCoins.clear();
    engine::EventLog::Emit("bonus_offer", {{"step", "declined"}});
    Close();
    if (auto* sequence = engine::Services::Find<LeagueEndSequence>()) sequence->TournamentMoveCompleted();
}

// The callback may run after the panel is gone, so it holds a Ref and checks it before Close. The
// accepted flag and the scene load do not depend on the panel.
void UIBonusStage::onClickAccepted() {
    engine::Ref<UIBonusStage> self(this);
    offer_video::Ask(*this, video_, {buttonAccepted.get(), buttonNotNow.get()}, [self] {
        // LevelController::RestartLeague reads this flag and then leaves the sub-level alone, so
        // losing a bonus battle does not reset the league.
        Data::IsBonusStageAccepted = true;
        engine::EventLog::Emit("bonus_offer", {{"step", "accepted"}});
        if (auto* s = engine::Services::Find<ThirdPartySDK>()) s->AnalyticsLogEventDadPlayReward("bonus_stage");
        if (self) self->Close();
        engine::SceneManager::LoadScene("InGame");
    });
}

namespace {

GameObject* BuildOffer() {
    // Above the menu's popups and the coin counter; the top half stays clear so the bonus table shows.
    auto* canvas = ui::MakeCanvas("BonusStageCanvas", 35);
    ui::Image* dim = ui::MakeImage(canvas, "BonusStageGroup", ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x10142A, 0.3f));
    auto* offer = dim->gameObject().AddComponent<UIBonusStage>();
    ui::Text* title = panel_kit::Title(&dim->transform(), Tr("bonus.title"), {0, -240}, ui::style::kCoin);
    title->gameObject().name = "textBonusTitle";
    ui::Image* card = ui::MakePanel(dim, "card", ui::Placing::At({0.5f, 0.0f}, {0, 500}, {940, 700}));
    panel_kit::SlideIn(card->GetComponent<ui::RectTransform>());
    ui::Text* message = ui::MakeText(card, "textBonusMessage", Tr("bonusStageMessage"), ui::TextRole::Body,
                                     ui::Placing::At({0.5f, 1.0f}, {0, -90}, {860, 120}), ui::style::kDarkText);
    message->style.bold = true;
    // Start replaces this text to suit the variant in use, as it does the 0 in coinText, so both
    // are placeholders.
    offer->messageText = message;
    ui::MakeText(card, "textBonusClearPays", Tr("bonus.clearPays"), ui::TextRole::Small,
                 ui::Placing::At({0.5f, 1.0f}, {0, -185}, {800, 60}), ui::style::kDarkText);
    ui::Image* coin = ui::MakeImage(card, "iconBonusCoin", ui::Shape::Coin, ui::Placing::At({0.5f, 1.0f}, {-150, -275}, {100, 100}),
                                    ui::style::kCoin);
    coin->raycastTarget = false;
    ui::Text* amount = ui::MakeText(card, "coinText", "0", ui::TextRole::Number, ui::Placing::At({0.5f, 1.0f}, {60, -275}, {360, 130}),
                                    ui::style::kCoin);
    amount->style.outlineWidth = ui::style::kNumberOutline;
    amount->style.alignment = ui::TextAnchor::MiddleLeft;
    offer->coinText = amount;
    offer->buttonAccepted = panel_kit::VideoButton(&card->transform(), "buttonBonusAccept", Tr("bonus.accept"), {0, -90}, {760, 170});
    offer->buttonNotNow = ui::MakeButton(card, "buttonBonusNotNow", Tr("bonus.notNow"), ui::ButtonStyle::Danger, {0, -260}, {520, 120});
    auto* preview = GameObject::Create("BonusStageDisplayPreview", &canvas->transform())->AddComponent<BonusStageDisplayPreview>();
    // The menu's camera is close on its top: the whole bonus table fits in view at this size.
    preview->displaySize = 0.42f;
    // Both sizes are read in the preview's Start, so they must be set before it runs.
    preview->displaySizeItems = 0.8f;
    return &canvas->gameObject();
}

}  // namespace

// BuildOffer makes its own canvas, so the parent handed to the template is ignored.
void RegisterBonusStageOffer() {
    engine::Templates::Register(UIBonusStage::kTemplate, [](engine::Transform*) { return BuildOffer(); });
}
