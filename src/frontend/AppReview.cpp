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
#include "ui/ReviewPanel.h"
#include <algorithm>

namespace ui = engine::ui;

namespace {
// Shows a star-rating prompt and keeps the rating in the key-value store under one integer key.
// Build creates the canvas and connects its buttons to the component; Open and StarClick then
// redraw the panel from the stored rating. Opening and closing toggle just the prompt child, so
// the component stays bound as AppReviewPrompt while the prompt is hidden.
const char* kRatingKey = "AppRating";

// Its own canvas above the result cards, since it opens while the champion card is up.
engine::GameObject* Build(engine::Transform*) {
    engine::GameObject* root = &ui::MakeCanvas("AppReview", 400)->gameObject();
    auto* review = root->AddComponent<AppReview>();
    ReviewPanel::Parts parts = ReviewPanel::Build(
        root, {"appReview", "buttonStar", "buttonNotNow", "buttonReviewCancel", "buttonReviewSubmit"},
        {[review](int star) { review->StarClick(star); }, [review] { review->Close(); }, [review] { review->OpenStore(); }});
    review->StarButtons = parts.stars;
    review->ButtonNotNow = parts.notNow;
    review->ButtonCancel = parts.cancel;
    review->ButtonSubmit = parts.submit;
    // AppURL is a copy, so a later change to storeUrl does not reach a panel already built.
    review->AppURL = ServiceSettings::storeUrl;
    // The prompt is the object's first child, hidden until Open.
    parts.prompt->SetActive(false);
    return root;
}

// Relies on Build's order, where child 0 is the prompt. The const_cast lets the const IsOpen share
// this lookup; a panel without children gives null, which the callers check.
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
    // Written before the redraw, because UpdateStarButtons reads the rating back from the store.
    // An index of 6 is kept as 5.
    engine::KeyValueStore::SetInt(kRatingKey, std::min(StarIndex, 5));
    UpdateStarButtons();
    engine::EventLog::Emit("app_review", {{"action", "rate"}, {"rating", std::min(StarIndex, 5)}});
}

void AppReview::OpenStore() {
    // The prompt closes even when AppURL is empty; no page opens then.
    Close();
    if (!AppURL.empty()) engine::Device::OpenUrl(AppURL);
}

void AppReview::Close() {
    if (engine::GameObject* p = Prompt(*this)) p->SetActive(false);
}

void AppReview::UpdateStarButtons() {
    ReviewPanel::Show(StarButtons, ButtonNotNow, ButtonCancel, ButtonSubmit, engine::KeyValueStore::GetInt(kRatingKey, 0),
                      MinStarForSubmit);
}
