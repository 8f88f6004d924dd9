// Skin view of the store: a camera with its own part of the screen, drawn over the menu's picture.
#include "frontend/ReviewItems.h"
#include "common/Store.h"
#include "frontend/StorePanel.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "tops/DrawWing.h"
#include "tops/RotateObject.h"
#include "tops/TopTemplates.h"

namespace {
// The strip above the store's card (its top edge is at 1260 of the canvas's 1920 reference pixels).
constexpr engine::Rect kViewRect{0.0f, 1260.0f / 1920.0f, 1.0f, 1.0f - 1260.0f / 1920.0f};
}  // namespace

ReviewItems* ReviewItems::Build(StorePanel* store) {
    auto* review = store->gameObject().AddComponent<ReviewItems>();
    review->store = store;
    engine::GameObject* camGo = engine::GameObject::Create("ReviewItemsCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->clearFlags = engine::Camera::ClearFlags::Depth;  // the menu's own picture stays behind the skin
    cam->depth = 10.0f;
    cam->fieldOfView = 26.0f;
    cam->rect = kViewRect;
    camGo->transform().setPosition(kSpot + glm::vec3(0.0f, 2.0f, -2.9f));
    camGo->transform().LookAt(kSpot + glm::vec3(0.0f, 0.05f, 0.0f));
    camGo->SetActive(false);
    review->view = camGo;
    return review;
}

void ReviewItems::Start() {
    if (!store) return;
    openSub_ = store->openStoreEvent.Add([this] { Open(); });
    closeSub_ = store->closeStoreEvent.Add([this] { Close(); });
    itemSub_ = store->onClickItemFirstTabEvent.Add([this](const ItemInfo& item) {
        if (view && view->activeSelf()) Show(item.ID);
    });
}

void ReviewItems::OnDestroy() {
    if (store) {
        store->openStoreEvent.Remove(openSub_);
        store->closeStoreEvent.Remove(closeSub_);
        store->onClickItemFirstTabEvent.Remove(itemSub_);
    }
    if (view) engine::GameObject::Destroy(view.get());
    if (WhirligigClone) engine::GameObject::Destroy(WhirligigClone.get());
}

void ReviewItems::Open() {
    if (view) view->SetActive(true);
    Show(Store::getSelectedItem(Store::NameOfFirstTab));
}

void ReviewItems::Close() {
    if (WhirligigClone) engine::GameObject::Destroy(WhirligigClone.get());
    WhirligigClone = nullptr;
    shownId_.clear();
    if (view) view->SetActive(false);
}

void ReviewItems::Show(const std::string& id) {
    if (id.empty() || id == shownId_) return;
    if (WhirligigClone) engine::GameObject::Destroy(WhirligigClone.get());
    engine::GameObject* holder = engine::GameObject::Create("ReviewItem");
    holder->transform().setPosition(kSpot);
    engine::GameObject* top = TopTemplates::BuildPreview(id, &holder->transform());
    top->tag = "Untagged";  // the menu's effects and wings look for the preview top by its tag
    // The skin alone, as on its icon: the drawing belongs to the preview top on the table.
    if (auto* wing = top->GetComponent<DrawWing>()) engine::GameObject::Destroy(wing);
    // Slow enough to read the body's outline, cap and spikes.
    if (auto* spin = top->GetComponent<RotateObject>()) spin->rotateSpeed = 70.0f;
    WhirligigClone = holder;
    shownId_ = id;
    engine::EventLog::Emit("store_review", {{"item", id}});
}
