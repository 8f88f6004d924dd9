// The template rating prompt's build, its level trigger and its in-memory rating.
#include "ui/TemplateAppReview.h"
#include "platform/core/Log.h"
#include "platform/services/Device.h"
#include "platform/ui/Factory.h"
#include "services/ServiceSettings.h"
#include "state/ThirdPartyConfig.h"
#include "ui/ReviewPanel.h"

namespace HyperCasualTemplate {

// Builds the rating prompt hidden, then lets a matching level or a direct Open show it. The
// buttons call back into the component: a star stores the rating and refreshes the buttons, while
// the others close the prompt or go on to the store. Whether it is open is read back from the
// canvas group's alpha, not from a flag.
AppReview* AppReview::Create() {
    engine::GameObject* root = &engine::ui::MakeCanvas("TemplateAppReview", 400)->gameObject();
    auto* group = root->AddComponent<engine::ui::CanvasGroup>();
    auto* review = root->AddComponent<AppReview>();
    ReviewPanel::Parts parts = ReviewPanel::Build(
        root, {"templateReview", "templateReviewStar", "templateReviewNotNow", "templateReviewCancel", "templateReviewSubmit"},
        {[review](int star) { review->StarClick(star); }, [review] { review->Close(); }, [review] { review->OpenStore(); }});
    review->canvasGroup = group;
    review->starButtons = parts.stars;
    review->buttonNotNow = parts.notNow;
    review->buttonCancel = parts.cancel;
    review->buttonSubmit = parts.submit;
    review->appURL = ServiceSettings::storeUrl;
    // An Awake that runs inside AddComponent has no canvas group yet, so this Close is the one
    // that hides the prompt.
    review->Close();
    return review;
}

void AppReview::Awake() {
    instance = this;
    Close();
    appRating = minStarForSubmit;
}

void AppReview::OnDestroy() {
    // A newer prompt may have taken over instance in its Awake; destroying the older one must not
    // clear it.
    if (instance == this) instance = nullptr;
}

void AppReview::ShowAppReview(int level) {
    // Exact match: a setting of 5 opens for level 5 but not for level 6.
    if (level == ThirdParty::ConfigData::GetValue<int>(ThirdParty::Config::ShowAppReviewMission)) Open();
}

void AppReview::Open() {
    engine::ui::CanvasGroup::SetShown(canvasGroup.get(), true);
    // appRating survives Close, so reopening shows the last star clicked.
    UpdateStarButtons();
    engine::EventLog::Emit("app_review", {{"action", "open"}, {"rating", appRating}, {"prompt", "template"}});
}

void AppReview::Close() { engine::ui::CanvasGroup::SetShown(canvasGroup.get(), false); }

bool AppReview::IsOpen() const {
    const engine::ui::CanvasGroup* g = canvasGroup.get();
    return g && g->alpha > 0.0f;
}

void AppReview::StarClick(int StarIndex) {
    appRating = StarIndex;
    UpdateStarButtons();
    engine::EventLog::Emit("app_review", {{"action", "rate"}, {"rating", appRating}, {"prompt", "template"}});
}

void AppReview::OpenStore() {
    // Closing first makes the prompt go away even when appURL is empty.
    Close();
    if (!appURL.empty()) engine::Device::OpenUrl(appURL);
}

void AppReview::UpdateStarButtons() {
    ReviewPanel::Show(starButtons, buttonNotNow, buttonCancel, buttonSubmit, appRating, minStarForSubmit);
}

}  // namespace HyperCasualTemplate
