// Bracket geometry and look: vertical climbs and horizontal joins meeting under the trophy.
#include "progression/BracketBuilder.h"
#include "state/Localization.h"
#include "platform/ui/Factory.h"
#include "progression/TournamentCreateRoute.h"
#include "progression/TournamentSheet.h"
#include "progression/TournamentUpdater.h"
#include "progression/TournamentMove.h"
#include "progression/TrophyLoader.h"
#include "state/Data.h"
#include "common/Store.h"
#include "tops/SkinIcons.h"
#include <algorithm>

namespace ui = engine::ui;
using engine::GameObject;

namespace Bracket {
namespace {

// Spacing of neighbouring slot columns. Eight columns span 7 * 118 = 826 units, which leaves room
// inside the 1000-wide sheet.
constexpr float kSlotGap = 118.0f;
// Heights relative to the sheet's centre, growing upwards. SlotPath picks rows by index, so the
// order of this array is part of the bracket's shape.
constexpr float kRowY[] = {-250.0f, -195.0f, -120.0f, -40.0f, 40.0f, 110.0f};  // start, slot, climb 1..4

// 3.5 is the middle of the indexes 0..7, so the columns lie symmetrically about x = 0: slot 0 at
// -413, slot 3 at -59, slot 4 at 59, slot 7 at 413.
float SlotX(int i) { return (static_cast<float>(i) - 3.5f) * kSlotGap; }

// Saturated hues the player never confuses with the own (green-gold) marker.
const glm::vec4 kCompetitorColours[7] = {ui::Hex(0xFF5A5A), ui::Hex(0xFF9A3C), ui::Hex(0x9B5BFF), ui::Hex(0x2EC4B6),
                                         ui::Hex(0xFF6FB5), ui::Hex(0x4A7BFF), ui::Hex(0xB07A4A)};

// Competitor n shows the model of bot template "Bot n" (the six repeat).
std::string CompetitorTop(int slot) { return "Bot " + std::to_string((slot - 1) % 6 + 1); }

// The player's marker wears the equipped skin; it is read again whenever the bracket shows, so a skin picked
// in the store (which hides the bracket) is there when it closes.
class EquippedTopIcon : public SkinIconImage {
public:
    void OnEnable() override { Show(Store::getSelectedItem(Store::NameOfFirstTab)); }
};

// A waypoint is a bare RectTransform with no graphic, so a path exists as scene nodes that a
// TournamentMove can refer to. The z of p is dropped, as the anchored position has only two
// components.
GameObject* Point(engine::Transform* parent, const std::string& name, glm::vec3 p) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<ui::RectTransform>();
    rt->anchoredPosition = {p.x, p.y};
    rt->sizeDelta = {1, 1};
    return g;
}

// Slot 0 is the player, every other slot a competitor. Body, hub, model and label all hang below
// the ring, so moving the returned ring moves the whole marker.
GameObject* Marker(engine::Transform* parent, int slot, glm::vec4 colour) {
    bool player = slot == 0;
    float size = player ? 96.0f : 78.0f;
    ui::Image* ring = ui::MakeImage(parent, player ? "player" : "Competitor" + std::to_string(slot), ui::Shape::Circle,
                                    ui::Placing::At({0.5f, 0.5f}, {0, 0}, {size, size}), glm::vec4(1.0f));
    ring->shadow = true;
    // The three discs of a marker are taken out of raycasting, so they do not catch presses meant
    // for something behind them.
    ring->raycastTarget = false;
    // The body is 16 smaller than the ring, which leaves a white rim 8 wide: 96 to 80 for the
    // player, 78 to 62 for a competitor.
    ui::Image* body = ui::MakeImage(ring, "body", ui::Shape::Circle, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {size - 16, size - 16}), colour);
    body->raycastTarget = false;
    ui::Image* hub = ui::MakeImage(body, "hub", player ? ui::Shape::Star : ui::Shape::Circle,
                                   ui::Placing::At({0.5f, 0.5f}, {0, 0}, glm::vec2(player ? 52.0f : 26.0f)), glm::vec4(1.0f));
    hub->raycastTarget = false;
    // The top's own model over the ring once its icon is rendered; the drawn disc stands in until then.
    SkinIconImage* icon = player ? ring->gameObject().AddComponent<EquippedTopIcon>() : ring->gameObject().AddComponent<SkinIconImage>();
    // At 1.3 times the ring the model reaches past the rim: 124.8 for the player, 101.4 for a
    // competitor.
    icon->image = ui::MakeNode(ring, "model", ui::Placing::At({0.5f, 0.5f}, {0, 4}, glm::vec2(size * 1.3f)))
                      ->gameObject().AddComponent<ui::TextureImage>();
    icon->fallback = &body->gameObject();
    icon->Show(player ? Store::getSelectedItem(Store::NameOfFirstTab) : CompetitorTop(slot));
    if (player) {
        ui::Text* you = ui::MakeText(ring, "textYou", Tr("bracket.you"), ui::TextRole::Small, ui::Placing::At({0.5f, 0.0f}, {0, -26}, {140, 50}),
                                     glm::vec4(1.0f));
        you->style.bold = true;
        you->style.outlineWidth = 3.0f;
    }
    return &ring->gameObject();
}

}  // namespace

// Integer division groups the slots: pairs share i / 2, halves of the bracket share i / 4. Slot 5
// has pair 2 and quad 1, so x = 177, pairX = (59 + 177) / 2 = 118 and quadX = (59 + 413) / 2 =
// 236.
std::vector<glm::vec3> SlotPath(int i) {
    int pair = i / 2, quad = i / 4;
    float pairX = (SlotX(pair * 2) + SlotX(pair * 2 + 1)) * 0.5f;
    float quadX = (SlotX(quad * 4) + SlotX(quad * 4 + 3)) * 0.5f;
    float x = SlotX(i);
    // Each leg changes either x or y, never both, which gives the climb-and-join look. Slots that
    // meet get identical points: 4 and 5 both reach (118, -120), and all eight end at (0, 40).
    // Callers rely on the order, since the first point becomes the start and the last the end.
    return {{x, kRowY[0], 0},     {x, kRowY[1], 0},     {x, kRowY[2], 0},     {pairX, kRowY[2], 0},
            {pairX, kRowY[3], 0}, {quadX, kRowY[3], 0}, {quadX, kRowY[4], 0}, {0.0f, kRowY[4], 0}};
}

// Creates the whole sheet below parent and returns its updater with player, competitors and move
// items filled in. The texts are set from the level and sub-level at the time of the call.
TournamentUpdater* Build(engine::Transform* parent, glm::vec2 anchor, glm::vec2 position) {
    ui::Image* sheet = ui::MakePanel(parent, "TournamentSheet", ui::Placing::At(anchor, position, {1000, 640}), ui::Hex(0xFFFFFF, 0.92f));
    engine::Transform* root = &sheet->transform();
    auto* view = sheet->gameObject().AddComponent<TournamentSheet>();
    view->objects.push_back(&sheet->gameObject());
    ui::MakeText(root, "textLeague", Tr("bracket.league", Data::CurrentLevel() + 1), ui::TextRole::Title,
                 ui::Placing::At({0.5f, 1.0f}, {-290, -62}, {400, 90}), ui::style::kDarkText)
        ->style.fontSize = 64.0f;
    static const char* kRounds[] = {"bracket.round.quarterFinal", "bracket.round.semiFinal", "bracket.round.final",
                                    "bracket.round.champion"};
    // The clamp keeps the index inside the four round keys: a sub-level of 5 shows the champion
    // text, a negative one the quarter-final.
    int sub = std::clamp(Data::CurrentSubLevel(), 0, 3);
    ui::MakeText(root, "textRound", Tr(kRounds[sub]), ui::TextRole::Body, ui::Placing::At({0.5f, 1.0f}, {300, -62}, {380, 80}),
                 ui::style::kSecondary)
        ->style.bold = true;

    // Placed 150 above y = 40, the height at which all paths end, so the markers converge below
    // the trophy.
    GameObject* trophyHolder = GameObject::Create("TrophyLoader", root);
    auto* trt = trophyHolder->AddComponent<ui::RectTransform>();
    trt->anchoredPosition = {0, 190};
    trt->sizeDelta = {190, 190};
    trophyHolder->AddComponent<TrophyLoader>();

    // Anchors from 0 to 1 with a zero size difference stretch this node over the whole sheet. The
    // slot nodes below do the same, so SlotPath's coordinates mean the same place for ribbons and
    // markers.
    GameObject* updaterObj = GameObject::Create("TournamentUpdater", root);
    auto* urt = updaterObj->AddComponent<ui::RectTransform>();
    urt->anchorMin = {0, 0};
    urt->anchorMax = {1, 1};
    urt->sizeDelta = {0, 0};
    auto* updater = updaterObj->AddComponent<TournamentUpdater>();
    updater->MoveTime = 1.0f;

    // Six bot models cover all seven competitors, because competitor 7 wraps round to "Bot 1": (7
    // - 1) % 6 + 1 = 1.
    std::vector<std::string> tops{Store::getSelectedItem(Store::NameOfFirstTab)};
    for (int i = 1; i <= 6; ++i) tops.push_back(CompetitorTop(i));
    SkinIcons::RenderFirst(tops);

    // Ribbons first so every marker draws above every path.
    std::vector<TournamentMove*> moves;
    std::vector<TournamentCreateRoute*> routes;
    for (int i = 0; i < 8; ++i) {
        GameObject* slot = GameObject::Create("Slot" + std::to_string(i), &updaterObj->transform());
        auto* srt = slot->AddComponent<ui::RectTransform>();
        srt->anchorMin = {0, 0};
        srt->anchorMax = {1, 1};
        srt->sizeDelta = {0, 0};
        std::vector<glm::vec3> path = SlotPath(i);
        auto* move = slot->AddComponent<TournamentMove>();
        // Each slot gets its own waypoint nodes, even where paths coincide, so changing one slot's
        // points leaves its neighbours alone.
        move->StartPoint = Point(&slot->transform(), "StartPoint", path.front());
        // Takes the inner points only: with eight points k runs from 1 to 6. Writing k + 1 <
        // size() avoids the unsigned wrap that size() - 1 would give on an empty path.
        for (size_t k = 1; k + 1 < path.size(); ++k) move->RelayPoint.push_back(Point(&slot->transform(), "RelayPoint" + std::to_string(k), path[k]));
        move->EndPoint = Point(&slot->transform(), "EndPoint", path.back());
        // Comes after the start, relay and end points have been assigned; keep that order when
        // adding points.
        move->InitializeSegmentLength();
        auto* route = slot->AddComponent<TournamentCreateRoute>();
        route->tournamentMove = move;
        route->SegmentWidth = i == 0 ? 11.0f : 9.0f;
        // Competitors 1..7 use colours 0..6. The marker loop below uses the same index, so a
        // ribbon and its marker match.
        route->activeColor = i == 0 ? ui::style::kPrimary : kCompetitorColours[i - 1];
        moves.push_back(move);
        routes.push_back(route);
    }
    // The markers are added in slot order, so MoveItems[i] belongs to slot i and Competitors[i -
    // 1] to competitor i.
    for (int i = 0; i < 8; ++i) {
        GameObject* marker = Marker(&updaterObj->transform(), i, i == 0 ? ui::style::kPrimary : kCompetitorColours[i - 1]);
        // The move needs its marker before CalculatePosition is called on it.
        moves[static_cast<size_t>(i)]->MoveItem = marker;
        moves[static_cast<size_t>(i)]->CalculatePosition();
        if (i == 0) updater->player = marker;
        else updater->Competitors.push_back(marker);
        updater->MoveItems.push_back({moves[static_cast<size_t>(i)], 0, false});
    }
    return updater;
}

}  // namespace Bracket
