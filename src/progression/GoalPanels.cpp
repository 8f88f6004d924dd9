// Layout of the mystery bonus and the treasure-box reveal (behaviour in MysteryBonusPanel and TopVipRewardPanel), and their services.
#include "progression/GoalPanels.h"
#include "platform/core/Services.h"
#include "platform/core/Templates.h"
#include "platform/ui/Factory.h"
#include "progression/MysteryBonusPanel.h"
#include "progression/PanelKit.h"
#include "progression/RewardVisuals.h"
#include "progression/TopVipRewardPanel.h"
#include "progression/VipChallenge.h"
#include "state/Localization.h"

namespace ui = engine::ui;
using engine::GameObject;

namespace {

// Builds two reward panels in code and makes them available to the result flow. Each builder
// creates a backdrop, adds the panel component to it, hangs the visible parts underneath and
// stores them in the component's fields, which is how the component later finds what to animate.
// Parts that belong to a later step are left inactive here, and the flow that runs after the
// template is instantiated turns them on. RegisterGoalPanels ties the builders to template names
// and binds the file's feature objects as services, so it has to run before the first request for
// a panel.
GameObject* Part(engine::Transform* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    return &ui::MakeNode(parent, name, ui::Placing::At({0.5f, 0.5f}, pos, size))->gameObject();
}

// Beside the win panel when there is one (drawn after it, so above it); else on a canvas of its own.
engine::Transform* PanelParent(engine::Transform* parent) {
    if (parent) return parent;
    return &ui::MakeCanvas("GoalPanelCanvas", 40)->transform();
}

// The component sits on the backdrop while the visible content sits on the card, so the card can
// be hidden or shrunk without touching the object that runs the flow. The returned root carries
// the component, which MysteryBonusFeature::Show looks up after instantiation. A field left unset
// here raises no error later, since the panel skips null parts.
GameObject* BuildMysteryBonus(engine::Transform* parent) {
    GameObject* root = panel_kit::Backdrop(PanelParent(parent), "MysteryBonus");
    auto* panel = root->AddComponent<MysteryBonusPanel>();
    ui::Image* card = ui::MakePanel(root, "body", ui::Placing::At({0.5f, 0.5f}, {0, 40}, {940, 1080}));
    // Begin turns this card on, and ScaleBack shrinks it to zero when the gauge did not fill up.
    panel->body = &card->gameObject();
    panel_kit::SlideIn(card->GetComponent<ui::RectTransform>());
    ui::Text* title = ui::MakeText(card, "textMysteryTitle", Tr("mystery.title"), ui::TextRole::Title,
                                   ui::Placing::At({0.5f, 1.0f}, {0, -110}, {860, 120}), ui::Hex(0x7B3FE4));
    title->style.fontSize = 90.0f;

    // The gauge: a question-mark medal above a bar that fills with every win.
    GameObject* bar = Part(&card->transform(), "ProgressBar", {0, -20}, {860, 560});
    ui::Image* medal = ui::MakeImage(bar, "medal", ui::Shape::Circle, ui::Placing::At({0.5f, 0.5f}, {0, 110}, {300, 300}), ui::Hex(0x7B3FE4));
    medal->shadow = true;
    ui::Text* mark = ui::MakeText(medal, "mark", "?", ui::TextRole::Number, ui::Placing::Fill(), glm::vec4(1.0f));
    mark->style.fontSize = 220.0f;
    mark->style.outlineWidth = 6.0f;
    mark->style.outlineColor = ui::Hex(0x3A1580);
    ui::Image* track = ui::MakeImage(bar, "track", ui::Shape::RoundedRect, ui::Placing::At({0.5f, 0.5f}, {0, -130}, {760, 90}), ui::Hex(0xE7E0F5));
    // Half the track's height of 90, which makes the ends round. The fill is inset by 8 on each
    // side, leaving a height of 90 - 16 = 74, and so its radius is 37. Change the height or the
    // inset and both radii need to follow.
    track->cornerRadius = 45.0f;
    ui::Image* fill = ui::MakeImage(track, "BarImage", ui::Shape::RoundedRect, ui::Placing::Fill(glm::vec4(8.0f)), ui::Hex(0xB06BFF));
    fill->cornerRadius = 37.0f;
    // A filled image is cut off at fillAmount instead of being resized, so the rounded left end
    // keeps its shape at low values. ShowFigure writes the percentage divided by 100 here.
    fill->type = ui::ImageType::Filled;
    fill->fillMethod = ui::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    panel->BarImage = fill;
    panel->TextPercent = ui::MakeText(bar, "TextPercent", "0%", ui::TextRole::Number, ui::Placing::At({0.5f, 0.5f}, {0, -235}, {500, 120}),
                                      ui::style::kDarkText);
    ui::MakeText(bar, "textMysteryHint", Tr("mystery.hint"), ui::TextRole::Small,
                 ui::Placing::At({0.5f, 0.5f}, {0, -320}, {840, 60}), ui::Hex(0x6B6F7B));
    panel->ProgressBar = bar;

    // The reveal: the question mark grows, bursts and leaves the secret top in its place.
    GameObject* question = Part(&card->transform(), "Question", {0, 20}, {420, 420});
    ui::Image* qDisc = ui::MakeImage(question, "disc", ui::Shape::Circle, ui::Placing::Fill(), ui::Hex(0x7B3FE4));
    qDisc->shadow = true;
    ui::Text* qMark = ui::MakeText(question, "mark", "?", ui::TextRole::Number, ui::Placing::Fill(), glm::vec4(1.0f));
    qMark->style.fontSize = 300.0f;
    panel->Question = question;

    // Siblings created later are drawn on top, so the shine has to come before the icon to stay
    // behind it.
    GameObject* item = Part(&card->transform(), "MysteryItem", {0, 100}, {520, 520});
    reward_visuals::Shine(item, "shine", 560.0f, ui::Hex(0xFFE27A, 0.6f));
    // The prize is not known while the template is built. ShowMysteryItem puts the skin on this
    // icon before the item becomes visible.
    panel->ItemImage = reward_visuals::SkinIcon(item, "ItemImage", "", ui::Placing::At({0.5f, 0.5f}, {0, 10}, {380, 380}));
    ui::Text* got = ui::MakeText(item, "textSecretTop", Tr("mystery.secretTop"), ui::TextRole::Title, ui::Placing::At({0.5f, 0.0f}, {0, 30}, {800, 100}),
                                 ui::Hex(0x7B3FE4));
    got->style.fontSize = 80.0f;
    panel->MysteryItem = item;

    GameObject* buttons = Part(&card->transform(), "Buttons", {0, -360}, {860, 300});
    panel->buttonMysteryUnlock = panel_kit::VideoButton(&buttons->transform(), "buttonMysteryUnlock", Tr("mystery.unlock"), {0, 80}, {760, 170});
    panel->buttonMysteryNoThanks =
        ui::MakeButton(buttons, "buttonMysteryNoThanks", Tr("result.noThanks"), ui::ButtonStyle::Danger, {0, -85}, {520, 120});
    panel->Buttons = buttons;

    // The parts are switched off one by one as well as through the card, because Begin activates
    // the card first and the flow then picks which part to show.
    for (GameObject* g : {bar, question, item, buttons}) g->SetActive(false);
    card->gameObject().SetActive(false);
    return root;
}

// The order of creation is the drawing order: glow, prize, box, then the button. The box therefore
// covers the lower part of the prize where the two overlap.
GameObject* BuildTopVipReward(engine::Transform* parent) {
    GameObject* root = panel_kit::Backdrop(PanelParent(parent), "TopVipReward");
    auto* panel = root->AddComponent<TopVipRewardPanel>();
    ui::Text* title = panel_kit::Title(&root->transform(), Tr("reveal.title"), {0, -330}, ui::style::kCoin);
    // The title helper takes no name, so the node gets its own here.
    title->gameObject().name = "textRevealTitle";
    ui::Text* hint = ui::MakeText(root, "textRevealHint", Tr("reveal.hint"), ui::TextRole::Body,
                                  ui::Placing::At({0.5f, 1.0f}, {0, -450}, {900, 80}), glm::vec4(1.0f));
    hint->style.bold = true;
    hint->style.outlineWidth = ui::style::kNumberOutline;

    // The prize, hidden in the box until it opens: a turning glow and the top itself.
    GameObject* shine = &reward_visuals::Shine(root, "Shine", 760.0f, ui::Hex(0xFFE27A, 0.7f))->gameObject();
    // The shine helper takes no position either. The glow is moved up to sit behind the prize, its
    // centre 20 units below the prize's at 200.
    if (auto* rt = shine->GetComponent<ui::RectTransform>()) rt->anchoredPosition = {0, 180};
    GameObject* top = Part(&root->transform(), "TopVip", {0, 200}, {460, 460});
    panel->topIcon = reward_visuals::SkinIcon(top, "topVipIcon", "", ui::Placing::At({0.5f, 0.5f}, {0, 0}, {460, 460}));

    // The box: a chest with a lid that flies off.
    GameObject* box = Part(&root->transform(), "TreasureBox", {0, -120}, {520, 440});
    ui::Image* glow = ui::MakeImage(box, "boxGlow", ui::Shape::Circle, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {620, 620}), ui::Hex(0xFFF2A8, 0.35f));
    // Decoration must not catch presses; the same holds for the chest, band and lid below.
    glow->raycastTarget = false;
    ui::Image* chest = ui::MakeImage(box, "BoxModel", ui::Shape::Chest, ui::Placing::At({0.5f, 0.5f}, {0, -20}, {480, 400}), ui::Hex(0x7B3FE4));
    chest->shadow = true;
    chest->raycastTarget = false;
    ui::Image* band = ui::MakeImage(box, "band", ui::Shape::RoundedRect, ui::Placing::At({0.5f, 0.5f}, {0, -40}, {90, 330}), ui::style::kCoin);
    band->cornerRadius = 16.0f;
    band->raycastTarget = false;
    ui::Image* lid = ui::MakeImage(box, "lid", ui::Shape::RoundedRect, ui::Placing::At({0.5f, 0.5f}, {0, 150}, {520, 120}), ui::Hex(0x5A22B8));
    lid->cornerRadius = 30.0f;
    lid->raycastTarget = false;
    panel->TreasureBox = box;
    // The lid is a child of the box and follows it, but it has its own handle so that it can move
    // alone.
    panel->lid = &lid->gameObject();

    GameObject* canvas = Part(&root->transform(), "TopVipRewardCanvas", {0, -560}, {840, 200});
    panel->buttonGetIt = panel_kit::VideoButton(&canvas->transform(), "buttonGetIt", Tr("result.getIt"), {0, 0}, {720, 180});
    // The video button helper is used for its look, and its badge starts hidden. The badge is
    // found by the button's name plus "Video", so renaming the button without changing this string
    // would leave the badge visible.
    if (engine::Transform* badge = panel->buttonGetIt->transform().Find("buttonGetItVideo")) badge->gameObject().SetActive(false);
    panel->TopVipRewardCanvas = canvas;
    panel->TopVip = top;
    panel->Shine = shine;
    // The box is missing from this list on purpose of the sequence: it is what the player sees
    // first.
    for (GameObject* g : {canvas, top, shine}) g->SetActive(false);
    return root;
}

// The services are bound by address for the whole run, so these objects need static lifetime.
MysteryBonusFeature g_mystery;
TopVipRewardFeature g_topVipReward;
VipChallengerFeature g_vipChallenger;

}  // namespace

// Until this has run, MysteryBonusFeature::Show finds no template and skips the bonus.
void RegisterGoalPanels() {
    // The parent may be null, for instance when no win panel exists; PanelParent then supplies a
    // canvas.
    engine::Templates::Register(MysteryBonusPanel::kTemplate, [](engine::Transform* p) { return BuildMysteryBonus(p); });
    engine::Services::Bind<MysteryBonus>(&g_mystery, engine::Services::Scope::App);
    engine::Templates::Register(TopVipRewardPanel::kTemplate, [](engine::Transform* p) { return BuildTopVipReward(p); });
    engine::Services::Bind<TopVipReward>(&g_topVipReward, engine::Services::Scope::App);
    // The same object answers for both interfaces, so callers of either one share its state.
    engine::Services::Bind<SkinRewardReveal>(&g_topVipReward, engine::Services::Scope::App);
    engine::Services::Bind<EnemyRoster::VipChallenger>(&g_vipChallenger, engine::Services::Scope::App);
}
