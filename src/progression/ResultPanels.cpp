// Layout and motion of the result screens; the panels' behaviour lives in UIWin, UILose and UIReward.
#include "progression/ResultPanels.h"
#include "progression/PanelKit.h"
#include "state/Localization.h"
#include "platform/core/Templates.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Factory.h"
#include "progression/TrophyLoader.h"
#include "progression/UIButtonNoThanks.h"
#include "progression/UICoin.h"
#include "progression/UILose.h"
#include "progression/UIReward.h"
#include "progression/UIWin.h"
#include "state/Data.h"
#include <cmath>

namespace ui = engine::ui;
using engine::GameObject;

using namespace panel_kit;

namespace {

// Builds the result screens in code as object trees and registers each builder under a template
// path. A screen's root is a Backdrop that also carries the behaviour component, and its content
// hangs on a card that slides in. The builders hand that component pointers to the labels and
// buttons they made and leave the buttons hidden, so what the player can press is decided later by
// the component. The three win kinds share one builder. The registered lambdas only fix the
// builder's arguments, so no objects exist until a template is asked for.
enum class WinKind { Win, Champion, Perfect };

// Buttons start hidden: a panel shows its offer only once it has decided it, and a tap in the
// panel's first frame must find nothing to press.
void Hidden(std::initializer_list<ui::Button*> buttons) {
    // Null entries are skipped, so a builder may list a button it did not make.
    for (ui::Button* b : buttons)
        if (b) b->gameObject().SetActive(false);
}

// SlideIn takes the anchored position it finds as the landing point, so pos must be set when the
// panel is made. With the defaults the card starts at y -380 (40 - 420) and rises to 40. Children
// added to the returned transform afterwards travel with it, and the CanvasGroup that SlideIn adds
// keeps their buttons dead until the card lands.
engine::Transform* Card(GameObject* backdrop, glm::vec2 size, glm::vec2 pos = {0, 40}) {
    ui::Image* card = ui::MakePanel(backdrop, "card", ui::Placing::At({0.5f, 0.5f}, pos, size));
    SlideIn(card->GetComponent<ui::RectTransform>());
    return &card->transform();
}

// Champion swaps the stars for a trophy and a league line, and changes the title colour and the
// height of the coin row. Perfect differs from Win only in its root name and title.
GameObject* BuildWin(engine::Transform* parent, WinKind kind) {
    const char* name = kind == WinKind::Champion ? "UIChampion" : kind == WinKind::Perfect ? "UIPerfect" : "UIWin";
    GameObject* root = Backdrop(parent, name);
    auto* win = root->AddComponent<UIWin>();
    engine::Transform* card = Card(root, {940, 1120});

    std::string title = Tr(kind == WinKind::Champion ? "result.champion" : kind == WinKind::Perfect ? "result.perfect" : "result.win");
    Title(&root->transform(), title, {0, -300}, kind == WinKind::Champion ? ui::style::kCoin : glm::vec4(1.0f));
    if (kind == WinKind::Champion) {
        // Trophy, line, coin row: each with air around it, the line well clear of the coins below.
        ui::Image* cup = ui::MakeImage(card, "imageTrophy", ui::Shape::Trophy, ui::Placing::At({0.5f, 1.0f}, {0, -125}, {210, 210}),
                                       ui::style::kCoin);
        PopIn(cup->gameObject(), 0.3f);
        // The stored level counts from 0 and the player's league from 1, so level 0 reads as
        // league 1. The text is fixed here, when the panel is built.
        ui::MakeText(card, "textLeague", Tr("result.leagueCleared", Data::CurrentLevel() + 1), ui::TextRole::Body,
                     ui::Placing::At({0.5f, 1.0f}, {0, -262}, {860, 70}), ui::style::kDarkText);
    } else {
        for (int i = 0; i < 3; ++i) {
            // Centring the index on 0 gives x of -190, 0 and 190. The middle star is larger, 220
            // against 170, and sits 35 units higher.
            float x = (i - 1) * 190.0f;
            ui::Image* star = ui::MakeImage(card, "imageStar" + std::to_string(i + 1), ui::Shape::Star,
                                            ui::Placing::At({0.5f, 1.0f}, {x, i == 1 ? -150.0f : -185.0f}, i == 1 ? glm::vec2(220) : glm::vec2(170)),
                                            ui::style::kCoin);
            // The stars pop from left to right, starting at 0.25, 0.37 and 0.49 seconds.
            PopIn(star->gameObject(), 0.25f + 0.12f * i);
        }
    }
    win->uiCoinReward = UICoinReward::Build(card, "uiCoinReward", {0, kind == WinKind::Champion ? 150.0f : 170.0f});

    // The multiplier on offer: coin, times sign and up to two digits, laid out by UIWin::ShowNumReward.
    ui::Image* pill = ui::MakePanel(card, "multiplier", ui::Placing::At({0.5f, 0.5f}, {0, -10}, {520, 150}), ui::Hex(0x3C8DF0));
    pill->cornerRadius = 75.0f;
    // A node of almost no size that moves coin, sign and digits as one. With offsets such as those
    // of results::LayoutMultiple for a single digit, coin -8 and digit 190.5, the shift of -100
    // puts them at -108 and 90.5, roughly centred on the pill.
    engine::GameObject* group = GameObject::Create("numReward", &pill->transform());
    auto* grt = group->AddComponent<ui::RectTransform>();
    grt->sizeDelta = {1, 1};
    grt->anchoredPosition = {-100, -4};
    win->multiplierGroup = group;
    win->iconCoin = ui::MakeImage(group, "iconCoin", ui::Shape::Coin, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {110, 110}), ui::style::kCoin);
    win->iconMultiple = ui::MakeText(group, "iconMultiple", "x", ui::TextRole::Number, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {80, 120}),
                                     glm::vec4(1.0f));
    // Both digits start with the same text on the same spot, as do the coin and the sign, so the
    // row is unreadable until it has been laid out.
    for (int i = 0; i < 2; ++i) {
        win->numRewardLabel[static_cast<size_t>(i)] =
            ui::MakeText(group, "numRewardLabel" + std::to_string(i + 1), "3", ui::TextRole::Number,
                         ui::Placing::At({0.5f, 0.5f}, {0, 0}, {90, 140}), ui::style::kCoin);
        win->numRewardLabel[static_cast<size_t>(i)]->style.fontSize = 128.0f;
    }

    win->buttonAds = VideoButton(card, "buttonAds", Tr("result.multiply"), {0, -220});
    win->buttonNext = ui::MakeButton(card, "buttonNext", Tr("result.collect"), ui::ButtonStyle::Secondary, {0, -420}, {600, 150});
    // The claim button covers y -395 to -205 and so overlaps both buttons above: the video button
    // reaches down to -315 and the next button up to -345. It is an alternative to that pair, not
    // a third choice beside it.
    win->buttonClaim = ui::MakeButton(card, "buttonClaim", Tr("result.claim"), ui::ButtonStyle::Primary, {0, -300}, {840, 190});
    // One coin counter serves the whole screen, so the panel builds its own only when none is
    // found, and only then is uiCoin set here. It hangs on the root, not the card, and so stays
    // still while the card slides.
    if (!UICoin::Find()) win->uiCoin = UICoin::Build(&root->transform());
    Hidden({win->buttonAds, win->buttonNext, win->buttonClaim});
    return root;
}

GameObject* BuildLose(engine::Transform* parent) {
    GameObject* root = Backdrop(parent, "UILose");
    auto* lose = root->AddComponent<UILose>();
    engine::Transform* card = Card(root, {940, 1040});
    // Both loss titles are made at the same place and would cover each other if shown together, so
    // UILose gets a separate pointer to each.
    ui::Text* lost = Title(&root->transform(), Tr("result.lose"), {0, -300}, glm::vec4(1.0f));
    // Title names its object textTitle every time; renaming keeps the two titles apart in a lookup
    // by name.
    lost->gameObject().name = "imageLose";
    lose->imageLose = &lost->gameObject();
    ui::Text* timeOver = Title(&root->transform(), Tr("result.timeOver"), {0, -300}, ui::style::kCoin);
    timeOver->gameObject().name = "imageTimeOver";
    lose->imageTimeOver = &timeOver->gameObject();

    ui::Image* badge = ui::MakeImage(card, "iconLose", ui::Shape::Circle, ui::Placing::At({0.5f, 1.0f}, {0, -190}, {240, 240}),
                                     ui::Hex(0xFF6B6B));
    ui::MakeImage(badge, "iconCross", ui::Shape::Cross, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {130, 130}), glm::vec4(1.0f));
    PopIn(badge->gameObject(), 0.25f);
    ui::MakeText(card, "textHint", Tr("result.knockedOff"), ui::TextRole::Body,
                 ui::Placing::At({0.5f, 1.0f}, {0, -370}, {860, 70}), ui::style::kDarkText);
    lose->uiCoinReward = UICoinReward::Build(card, "uiCoinReward", {0, 60});

    // Five buttons share two places: the video and continue-match buttons at y -130, the other
    // three at y -330. At most one button per place can be shown without covering another.
    lose->buttonAds = VideoButton(card, "buttonAds", Tr("result.rematch"), {0, -130});
    lose->buttonNext = ui::MakeButton(card, "buttonNext", Tr("result.noThanks"), ui::ButtonStyle::Danger, {0, -330}, {600, 150});
    lose->buttonContinueMatch = ui::MakeButton(card, "buttonContinueMatch", Tr("result.rematch"), ui::ButtonStyle::Primary, {0, -130}, {840, 190});
    lose->buttonNoThanks2 = ui::MakeButton(card, "buttonNoThanks2", Tr("result.backToMenu"), ui::ButtonStyle::Danger, {0, -330}, {600, 150});
    lose->buttonContinue = ui::MakeButton(card, "buttonContinue", Tr("result.newBattle"), ui::ButtonStyle::Secondary, {0, -330}, {600, 150});
    if (!UICoin::Find()) lose->uiCoin = UICoin::Build(&root->transform());
    Hidden({lose->buttonAds, lose->buttonNext, lose->buttonContinueMatch, lose->buttonNoThanks2, lose->buttonContinue});
    return root;
}

// A chest with a lid that flies off when its "Open" trigger fires.
GameObject* BuildChest(engine::Transform* parent, UIReward* panel, int index, float x) {
    // The index counts from 1 and ends up in the object names, so the slots are UIChest1 to
    // UIChest3.
    std::string n = std::to_string(index);
    engine::GameObject* slot = GameObject::Create("UIChest" + n, parent);
    auto* srt = slot->AddComponent<ui::RectTransform>();
    srt->anchoredPosition = {x, 60};
    srt->sizeDelta = {280, 320};
    auto* chest = slot->AddComponent<UIChest>();
    chest->uiReward = panel;
    ui::Image* glow = ui::MakeImage(slot, "glow", ui::Shape::Star, ui::Placing::At({0.5f, 0.5f}, {0, 20}, {360, 360}), ui::Hex(0xFFF2A8, 0.0f));
    ui::Image* box = ui::MakeImage(slot, "BoxModel", ui::Shape::Chest, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {280, 250}), ui::Hex(0xE8963C));
    box->raycastTarget = false;
    // The lid is a child of the box, so the clips' scaling of the box carries it along.
    ui::Image* lid = ui::MakeImage(box, "lid", ui::Shape::RoundedRect, ui::Placing::At({0.5f, 1.0f}, {0, -40}, {270, 80}), ui::Hex(0xA8531A));
    lid->cornerRadius = 24.0f;
    lid->raycastTarget = false;
    auto* anim = box->gameObject().AddComponent<ui::Animator>();
    // The clips hold Refs and test them before use, so a glow or lid that is destroyed first is
    // skipped instead of being reached through a dead pointer.
    engine::Ref<ui::Image> glowRef(glow), lidRef(lid);
    // One full sine wave per unit of t: the scale swings between 0.97 and 1.03 and is the same at
    // t = 0 and t = 1, so the loop shows no jump.
    anim->AddClip({"Idle", 1.6f, true, [](GameObject& g, float t) {
                       float s = 1.0f + 0.03f * std::sin(t * 6.2831853f);
                       g.transform().setLocalScale(glm::vec3(s));
                   }});
    // At t = 0 the box jumps to scale 1.15 and then settles to 1. The lid rises from y -40 to 70,
    // passing it briefly because of the ease, while it fades from opaque to nothing. The glow
    // reaches its full 0.9 at t = 0.5.
    anim->AddClip({"Open", 0.5f, false, [glowRef, lidRef](GameObject& g, float t) {
                       float e = ui::clips::EaseOutBack(std::min(1.0f, t));
                       g.transform().setLocalScale(glm::vec3(1.0f + 0.15f * (1.0f - t)));
                       if (lidRef)
                           if (auto* rt = lidRef->GetComponent<ui::RectTransform>()) rt->anchoredPosition = {0.0f, -40.0f + 110.0f * e};
                       if (lidRef) lidRef->color.a = 1.0f - t;
                       if (glowRef) glowRef->color.a = 0.9f * std::min(1.0f, t * 2.0f);
                   }});
    // No transition leads back to Idle, so an opened chest stays open.
    anim->AddTransition({"Idle", "Open", "Open", true, true});
    anim->SetDefaultClip("Idle");
    chest->BoxModel = &box->gameObject();
    chest->button = ui::MakeButton(slot, "buttonChest" + n, Tr("chest.open"), ui::ButtonStyle::Secondary, {0, -200}, {240, 120});
    // The label is found by the button's name plus "Label". If either name changes, the lookup
    // finds nothing and the text quietly keeps its default size.
    if (auto* l = chest->button->transform().Find("buttonChest" + n + "Label"))
        if (auto* t = l->gameObject().GetComponent<ui::Text>()) t->style.fontSize = 52.0f;
    // Makes an empty marker whose position is relative to the slot, so it moves and scales with
    // the chest.
    auto mk = [&](const std::string& nm, glm::vec2 p) {
        GameObject* g = GameObject::Create(nm, &slot->transform());
        auto* rt = g->AddComponent<ui::RectTransform>();
        rt->anchoredPosition = p;
        rt->sizeDelta = {1, 1};
        return g;
    };
    chest->uiCoinRewardPosition = mk("uiCoinRewardPosition", {0, 220});
    // Min and max are opposite corners of an area 200 wide and 120 high, centred on the slot.
    chest->uiItemCoinPositionMin = mk("uiItemCoinPositionMin", {-100, -60});
    chest->uiItemCoinPositionMax = mk("uiItemCoinPositionMax", {100, 60});
    // The pop-in scales the slot while the Animator scales the box inside it, so the two motions
    // never write the same transform. Chests 1 to 3 start at 0.3, 0.4 and 0.5 seconds.
    PopIn(*slot, 0.2f + 0.1f * index);
    return slot;
}

GameObject* BuildReward(engine::Transform* parent) {
    GameObject* root = Backdrop(parent, "UIReward");
    auto* reward = root->AddComponent<UIReward>();
    Title(&root->transform(), Tr("chest.leagueClear"), {0, -300}, ui::style::kCoin);
    engine::Transform* card = Card(root, {1000, 1000});
    ui::Text* prompt = ui::MakeText(card, "textChooseReward", Tr("chest.pick"), ui::TextRole::Title,
                                    ui::Placing::At({0.5f, 1.0f}, {-60, -110}, {700, 120}), ui::style::kDarkText);
    reward->textChooseReward = &prompt->gameObject();
    ui::Image* key = ui::MakeImage(card, "iconKey", ui::Shape::Lock, ui::Placing::At({0.5f, 1.0f}, {330, -110}, {90, 90}), ui::style::kCoin);
    reward->textKeys = ui::MakeText(key, "textKeys", "x0", ui::TextRole::Number, ui::Placing::At({1.0f, 0.5f}, {70, 0}, {130, 100}),
                                    ui::style::kDarkText);
    reward->textKeys->style.fontSize = 64.0f;
    reward->textKeys->style.outlineWidth = 0.0f;
    // Places the chests at x -310, 0 and 310. The returned slots can be dropped because the card
    // holds them and each chest knows its panel through uiReward.
    for (int i = 0; i < 3; ++i) BuildChest(card, reward, i + 1, (i - 1) * 310.0f);
    reward->buttonAds = VideoButton(card, "buttonAds", Tr("chest.moreKey"), {0, -300});
    reward->buttonNoThanks = ui::MakeButton(card, "buttonNoThanks", Tr("result.noThanks"), ui::ButtonStyle::Danger, {0, -445}, {560, 130});
    auto* late = reward->buttonNoThanks->gameObject().AddComponent<UIButtonNoThanks>();
    late->delay = 1.0f;
    // Shares y -445 with the no-thanks button, so only one of the two can be visible at a time.
    reward->buttonContinue = ui::MakeButton(card, "buttonContinue", Tr("result.continue"), ui::ButtonStyle::Primary, {0, -445}, {600, 150});
    if (!UICoin::Find()) reward->uiCoin = UICoin::Build(&root->transform());
    Hidden({reward->buttonAds, reward->buttonNoThanks, reward->buttonContinue});
    return root;
}

// These replace the battle code's plain stand-ins whichever registered first.
void RegisterPanel(const std::string& path, engine::Templates::Builder b) { engine::Templates::Register(path, std::move(b)); }

}  // namespace

void RegisterResultPanels() {
    RegisterPanel("Prefabs/UI/UIWin", [](engine::Transform* p) { return BuildWin(p, WinKind::Win); });
    RegisterPanel("Prefabs/UI/UIChampion", [](engine::Transform* p) { return BuildWin(p, WinKind::Champion); });
    RegisterPanel("Prefabs/UI/UIPerfect", [](engine::Transform* p) { return BuildWin(p, WinKind::Perfect); });
    RegisterPanel("Prefabs/UI/UILose", [](engine::Transform* p) { return BuildLose(p); });
    // The path comes from UIReward itself, so registration and use cannot drift apart.
    RegisterPanel(UIReward::kTemplate, [](engine::Transform* p) { return BuildReward(p); });
    // The amount label and the flying coin are loose pieces: they get no backdrop, card or
    // behaviour component from this file's builders.
    RegisterPanel("Prefabs/UI/UICoinReward", [](engine::Transform* p) { return &UICoinReward::Build(p, "UICoinReward", {0, 0})->gameObject(); });
    RegisterPanel("Prefabs/UI/UIItemCoin", [](engine::Transform* p) {
        return &ui::MakeImage(p, "UIItemCoin", ui::Shape::Coin, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {110, 110}), ui::style::kCoin)->gameObject();
    });
    TrophyLoader::RegisterTemplates();
}
