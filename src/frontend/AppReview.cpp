// The rating prompt's panel, built with the house style, and its rules for stars and buttons.
#include "frontend/AppReview.h"
#include "common/ResourcesLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/Templates.h"
#include "platform/services/Device.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Factory.h"
#include "services/ServiceSettings.h"
#include "state/Localization.h"
#include <algorithm>

namespace ui = engine::ui;

namespace {
const char* kRatingKey = "AppRating";
constexpr int kStars = 5;

// Its own canvas above the result cards, since it opens while the champion card is up.
engine::GameObject* Build(engine::Transform*) {
    engine::GameObject* root = &ui::MakeCanvas("AppReview", 400)->gameObject();
    // The prompt is the object's first child, hidden until Open.
    ui::Image* shade = ui::MakeImage(root, "appReviewShade", ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x1E2A5A, 0.7f));
    ui::Image* card = ui::MakePanel(shade, "appReviewCard", ui::Placing::At({0.5f, 0.5f}, {0, 0}, {940, 900}));
    auto* review = root->AddComponent<AppReview>();
    ui::MakeText(card, "appReviewTitle", Tr("review.title"), ui::TextRole::Title, ui::Placing::At({0.5f, 0.5f}, {0, 320}, {880, 140}));
    ui::MakeText(card, "appReviewBody", Tr("review.body"), ui::TextRole::Body, ui::Placing::At({0.5f, 0.5f}, {0, 190}, {860, 100}));
    for (int i = 0; i < kStars; ++i) {
        const std::string name = "buttonStar" + std::to_string(i + 1);
        ui::Button* b = ui::MakeButton(card, name, "", ui::ButtonStyle::Secondary, {(i - 2) * 165.0f, 30.0f}, {150, 150});
        if (auto* bg = b->GetComponent<ui::Image>()) bg->color = glm::vec4(0.0f);
        ui::Image* star = ui::MakeImage(b, name + "Icon", ui::Shape::Star, ui::Placing::Fill(), ui::Hex(0xC9CED6));
        star->raycastTarget = false;  // the press belongs to the button under it
        review->StarButtons.push_back(star);
        const int index = i + 1;
        b->onClick.Add([review, index] { review->StarClick(index); });
    }
    ui::Button* notNow = ui::MakeButton(card, "buttonNotNow", Tr("review.notNow"), ui::ButtonStyle::Danger, {0, -250}, {600, 140});
    ui::Button* cancel = ui::MakeButton(card, "buttonReviewCancel", Tr("review.cancel"), ui::ButtonStyle::Danger, {-215, -250}, {400, 140});
    ui::Button* submit = ui::MakeButton(card, "buttonReviewSubmit", Tr("review.submit"), ui::ButtonStyle::Primary, {215, -250}, {400, 140});
    notNow->onClick.Add([review] { review->Close(); });
    cancel->onClick.Add([review] { review->Close(); });
    submit->onClick.Add([review] { review->OpenStore(); });
    review->ButtonNotNow = &notNow->gameObject();
    review->ButtonCancel = &cancel->gameObject();
    review->ButtonSubmit = &submit->gameObject();
    review->AppURL = ServiceSettings::storeUrl;
    shade->gameObject().SetActive(false);
    return root;
}

engine::GameObject* Prompt(const AppReview& r) {
    auto& t = const_cast<AppReview&>(r).transform();
    return t.childCount() > 0 ? &t.GetChild(0)->gameObject() : nullptr;
}

}  // namespace

void AppReview::RegisterTemplate() { engine::Templates::Register(ResourcesLoader::LoadAppReview(), &Build); }

void AppReview::Awake() { engine::Services::Bind<AppReviewPrompt>(this); }

void AppReview::OnDestroy() { engine::Services::Unbind<AppReviewPrompt>(this); }

bool AppReview::IsOpen() const {
    engine::GameObject* p = Prompt(*this);
    return p && p->activeSelf();
}

void AppReview::Open() {
    if (engine::GameObject* p = Prompt(*this)) p->SetActive(true);
    UpdateStarButtons();
    engine::EventLog::Emit("app_review", {{"action", "open"}, {"rating", engine::KeyValueStore::GetInt(kRatingKey, 0)}});
}

void AppReview::StarClick(int StarIndex) {
    engine::KeyValueStore::SetInt(kRatingKey, std::min(StarIndex, 5));
    UpdateStarButtons();
    engine::EventLog::Emit("app_review", {{"action", "rate"}, {"rating", std::min(StarIndex, 5)}});
}

void AppReview::OpenStore() {
    Close();
    if (!AppURL.empty()) engine::Device::OpenUrl(AppURL);
}

void AppReview::Close() {
    if (engine::GameObject* p = Prompt(*this)) p->SetActive(false);
}

void AppReview::UpdateStarButtons() {
    const int r = engine::KeyValueStore::GetInt(kRatingKey, 0);
    for (size_t i = 0; i < StarButtons.size(); ++i)
        if (ui::Image* s = StarButtons[i].get()) s->color = static_cast<int>(i) < r ? ui::style::kCoin : ui::Hex(0xC9CED6);
    auto show = [](engine::Ref<engine::GameObject>& g, bool on) {
        if (engine::GameObject* o = g.get()) o->SetActive(on);
    };
    show(ButtonNotNow, r <= 0);
    show(ButtonCancel, r > 0);
    show(ButtonSubmit, r > 0 && r >= MinStarForSubmit);
}
