// The rating card's layout and its stars-and-buttons rule.
#include "ui/ReviewPanel.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Factory.h"
#include "state/Localization.h"

namespace ui = engine::ui;

namespace ReviewPanel {

// Builds the rating card and decides which of its parts show. Build creates all the stars and all
// three buttons active and returns them in Parts; Show then recolours and hides them for a given
// rating. The caller therefore needs to call Show once after Build, and again when the rating
// changes.
Parts Build(engine::GameObject* root, const Names& names, const Actions& actions) {
    Parts parts;
    ui::Image* shade = ui::MakeImage(root, names.prefix + "Shade", ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x1E2A5A, 0.7f));
    ui::Image* card = ui::MakePanel(shade, names.prefix + "Card", ui::Placing::At({0.5f, 0.5f}, {0, 0}, {940, 900}));
    ui::MakeText(card, names.prefix + "Title", Tr("review.title"), ui::TextRole::Title, ui::Placing::At({0.5f, 0.5f}, {0, 320}, {880, 140}));
    ui::MakeText(card, names.prefix + "Body", Tr("review.body"), ui::TextRole::Body, ui::Placing::At({0.5f, 0.5f}, {0, 190}, {860, 100}));
    for (int i = 0; i < kStars; ++i) {
        const std::string name = names.star + std::to_string(i + 1);
        // Centres the row on the middle star: the offsets are -330, -165, 0, 165 and 330.
        ui::Button* b = ui::MakeButton(card, name, "", ui::ButtonStyle::Secondary, {(i - 2) * 165.0f, 30.0f}, {150, 150});
        // Makes the button's own background fully transparent, so only the star is seen.
        if (auto* bg = b->GetComponent<ui::Image>()) bg->color = glm::vec4(0.0f);
        ui::Image* star = ui::MakeImage(b, name + "Icon", ui::Shape::Star, ui::Placing::Fill(), ui::Hex(0xC9CED6));
        star->raycastTarget = false;  // the press belongs to the button under it
        parts.stars.push_back(star);
        // Keeps its own copies of the callback and the number, as both actions and i are gone when
        // the press comes.
        b->onClick.Add([onStar = actions.star, index = i + 1] { onStar(index); });
    }
    // Overlaps the cancel and submit pair on the same line; Show never leaves both sets visible.
    ui::Button* notNow = ui::MakeButton(card, names.notNow, Tr("review.notNow"), ui::ButtonStyle::Danger, {0, -250}, {600, 140});
    ui::Button* cancel = ui::MakeButton(card, names.cancel, Tr("review.cancel"), ui::ButtonStyle::Danger, {-215, -250}, {400, 140});
    ui::Button* submit = ui::MakeButton(card, names.submit, Tr("review.submit"), ui::ButtonStyle::Primary, {215, -250}, {400, 140});
    notNow->onClick.Add(actions.close);
    cancel->onClick.Add(actions.close);
    submit->onClick.Add(actions.submit);
    parts.prompt = &shade->gameObject();
    parts.notNow = &notNow->gameObject();
    parts.cancel = &cancel->gameObject();
    parts.submit = &submit->gameObject();
    return parts;
}

void Show(const std::vector<engine::Ref<engine::ui::Image>>& stars, engine::Ref<engine::GameObject>& notNow,
          engine::Ref<engine::GameObject>& cancel, engine::Ref<engine::GameObject>& submit, int rating, int minStarForSubmit) {
    // With rating 3, stars 0 to 2 are lit and 3 and 4 turn grey.
    for (size_t i = 0; i < stars.size(); ++i)
        if (ui::Image* s = stars[i].get()) s->color = static_cast<int>(i) < rating ? ui::style::kCoin : ui::Hex(0xC9CED6);
    auto show = [](engine::Ref<engine::GameObject>& g, bool on) {
        if (engine::GameObject* o = g.get()) o->SetActive(on);
    };
    show(notNow, rating <= 0);
    show(cancel, rating > 0);
    // Rating 3 with a minimum of 4 shows cancel alone. The first test keeps submit hidden without
    // a rating even if the minimum is 0.
    show(submit, rating > 0 && rating >= minStarForSubmit);
}

}  // namespace ReviewPanel
