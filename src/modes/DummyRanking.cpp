// Builds the leaderboard popup and fills its rows from a freshly generated field each time it opens.
#include "modes/DummyRanking.h"
#include "common/Global.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Factory.h"
#include "state/Data.h"
#include "state/Localization.h"

namespace ui = engine::ui;

namespace {
// Ranks the player's stored endless high score within a made-up field and shows the result in a
// popup. Create builds the rows once: ten for the top, three above the player, the player's own
// and three below. Each Open generates a new field_, asks Visible which entries to show and hands
// them to the existing rows, so reopening changes only their text, colour and active state. While
// closed, the popup stays active but its canvas group is transparent and takes no touches.
const glm::vec4 kPlayerBg{1.0f, 1.0f, 0.0f, 0.5f};
// Zero alpha lets the panel show through, and resets a row that was highlighted for the player in
// an earlier field.
const glm::vec4 kDefaultBg{1.0f, 1.0f, 1.0f, 0.0f};
constexpr float kRowHeight = 76.0f;

DummyRankingElement MakeRow(engine::Transform* parent, const std::string& name, float y) {
    DummyRankingElement r;
    // The row is 6 units shorter than the row step, which leaves a gap between neighbours.
    ui::RectTransform* row = ui::MakeNode(parent, name, ui::Placing::At({0.5f, 1.0f}, {0, y}, {860, kRowHeight - 6}));
    r.root = &row->gameObject();
    ui::Image* bg = ui::MakeImage(row, "bgImage", ui::Shape::RoundedRect, ui::Placing::Fill(), kDefaultBg);
    bg->cornerRadius = 18;
    bg->raycastTarget = false;
    r.bgImage = bg;
    r.rankText = ui::MakeText(row, "rankText", "", ui::TextRole::Body, ui::Placing::At({0.0f, 0.5f}, {110, 0}, {200, 70}));
    r.nameText = ui::MakeText(row, "nameText", "", ui::TextRole::Body, ui::Placing::At({0.5f, 0.5f}, {-20, 0}, {400, 70}));
    r.nameText->verbatim = true;  // made-up player names: no language table holds them
    r.scoreText = ui::MakeText(row, "scoreText", "", ui::TextRole::Body, ui::Placing::At({1.0f, 0.5f}, {-110, 0}, {200, 70}),
                               ui::Hex(0x3C8DF0));
    return r;
}
}  // namespace

// A null entry hides the whole row, and a later non-null one brings it back, so the same row can
// be filled again on each opening. Ranks count from 0, so rank 0 reads "1".
void DummyRankingElement::Show(const dummy_ranking::Entry* e, bool isPlayer) {
    if (root) root->SetActive(e != nullptr);
    if (!e) return;
    if (bgImage) bgImage->color = isPlayer ? kPlayerBg : kDefaultBg;
    if (rankText) rankText->text = std::to_string(e->rank + 1);
    // The player's entry is recognised by the fixed name kPlayerName, which is replaced by the
    // translated word for "you" and not displayed itself.
    if (nameText) nameText->text = e->playerName == dummy_ranking::kPlayerName ? Tr("endless.you") : e->playerName;
    if (scoreText) scoreText->text = std::to_string(e->score);
}

void DummyRanking::Awake() { engine::Services::Bind<EndlessRecordListener>(this); }
// Pairs with the Bind in Awake, so the service does not keep pointing at a destroyed popup.
void DummyRanking::OnDestroy() { engine::Services::Unbind<EndlessRecordListener>(this); }

void DummyRanking::Start() {
    if (okButton) okButton->onClick.Add([this] { Close(); });
    if (pupupBackground) pupupBackground->onClick.Add([this] { Close(); });
}

bool DummyRanking::IsOpen() const { return canvasGroup && canvasGroup->alpha >= 1.0f && canvasGroup->blocksRaycasts; }

// The three settings change together: with alpha alone, a closed popup would be invisible yet
// still block the touches meant for what lies under it.
void DummyRanking::SetOpen(bool open) {
    if (!canvasGroup) return;
    canvasGroup->alpha = open ? 1.0f : 0.0f;
    canvasGroup->blocksRaycasts = open;
    canvasGroup->interactable = open;
}

void DummyRanking::Open() {
    const auto text = engine::Resources::LoadText("Data/DummyRanking/DummyRankingNames");
    // If the names file cannot be loaded, the field is built from an empty name list and the popup
    // still opens.
    field_ = dummy_ranking::Build(text ? dummy_ranking::SplitNames(*text) : std::vector<std::string>{},
                                  Data::EndlessModeHighScore());
    const auto rows = dummy_ranking::Visible(field_);
    // A negative index means there is no such entry and becomes null, which hides the row. The
    // pointers lead into field_, so they are used only within this call, before the next Open
    // replaces it.
    auto at = [this](int i) { return i >= 0 ? &field_.entries[static_cast<size_t>(i)] : nullptr; };
    for (size_t i = 0; i < top10.size() && i < 10; ++i) {
        const auto* e = at(rows.top[i]);
        // A player in the top ten is highlighted there and also appears in youElement below.
        top10[i].Show(e, e && e->playerName == dummy_ranking::kPlayerName);
    }
    for (size_t i = 0; i < aroundYouUpper3.size() && i < 3; ++i) aroundYouUpper3[i].Show(at(rows.above[i]), false);
    youElement.Show(at(field_.player), true);
    for (size_t i = 0; i < aroundYouLower3.size() && i < 3; ++i) aroundYouLower3[i].Show(at(rows.below[i]), false);
    if (messageText) messageText->text = isNewRecord ? Tr("endless.newRecord") : Tr("endless.ranking");
    SetOpen(true);
    // Resetting the scale on each opening makes the pop start from 0.9 even when the previous one
    // ended at 1.
    transform().setLocalScale(glm::vec3(0.9f));
    engine::Tween::Scale(transform(), glm::vec3(1.0f), 0.25f).SetEase(engine::Ease::OutBack);
    const auto& me = field_.entries[static_cast<size_t>(field_.player)];
    engine::EventLog::Emit("leaderboard_open", {{"rank", me.rank + 1}, {"score", me.score}, {"entries", field_.entries.size()},
                                                {"newRecord", isNewRecord}});
}

void DummyRanking::Close() {
    // Returning early keeps the click sound from playing when there is nothing to close.
    if (!IsOpen()) return;
    Global::PlayButtonClick();
    SetOpen(false);
}

DummyRanking* DummyRanking::Create(engine::Transform* canvas) {
    ui::RectTransform* root = ui::MakeNode(canvas, "DummyRanking", ui::Placing::Fill());
    // The root stays inactive until the references are filled in. Start wires okButton and
    // pupupBackground only if they are set, so starting earlier would leave the popup without a
    // way to close.
    root->gameObject().SetActive(false);
    auto* group = root->gameObject().AddComponent<ui::CanvasGroup>();
    ui::Button* dim = ui::MakeButton(root, "pupupBackground", "", ui::ButtonStyle::Secondary, {0, 0}, {1080, 1920});
    if (auto* img = dim->gameObject().GetComponent<ui::Image>()) {
        img->color = glm::vec4(0.05f, 0.06f, 0.12f, 0.7f);
        img->shadow = false;
        img->cornerRadius = 0;
    }
    ui::Image* panel = ui::MakePanel(root, "panelRanking", ui::Placing::At({0.5f, 0.5f}, {0, 0}, {960, 1780}));
    auto* self = root->gameObject().AddComponent<DummyRanking>();
    self->canvasGroup = group;
    self->pupupBackground = dim;
    self->messageText = ui::MakeText(panel, "messageText", Tr("endless.ranking"), ui::TextRole::Title,
                                     ui::Placing::At({0.5f, 1.0f}, {0, -90}, {860, 120}), ui::Hex(0x6A3DF0));
    // Offsets run downwards from the panel's top edge. The ten rows take -190 to -874 in steps of
    // 76 and leave y at -950, so the divider lands at -920 and the rows around the player begin at
    // -960.
    float y = -190;
    for (int i = 0; i < 10; ++i, y -= kRowHeight) self->top10.push_back(MakeRow(&panel->transform(), "rank" + std::to_string(i + 1), y));
    ui::Image* dots = ui::MakeImage(panel, "divider", ui::Shape::RoundedRect, ui::Placing::At({0.5f, 1.0f}, {0, y + 30}, {700, 6}),
                                    glm::vec4(0.6f, 0.62f, 0.7f, 0.5f));
    dots->raycastTarget = false;
    y -= 10;
    for (int i = 0; i < 3; ++i, y -= kRowHeight) self->aroundYouUpper3.push_back(MakeRow(&panel->transform(), "aroundYouUpper" + std::to_string(i), y));
    // The player's row sits between the two groups of three, at -1188, so the lower group
    // continues from -1264.
    self->youElement = MakeRow(&panel->transform(), "youElement", y);
    y -= kRowHeight;
    for (int i = 0; i < 3; ++i, y -= kRowHeight) self->aroundYouLower3.push_back(MakeRow(&panel->transform(), "aroundYouLower" + std::to_string(i), y));
    self->okButton = ui::MakeButton(panel, "okButton", Tr("common.ok"), ui::ButtonStyle::Primary, {0, -790}, {600, 140});
    // The popup is put in its closed state before the root is activated, so it does not appear
    // until Open is called.
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    group->interactable = false;
    root->gameObject().SetActive(true);
    return self;
}
