// Counts hits on wing pieces and breaks wings into debris.
#include "tops/WingController.h"
#include "common/GamePlayModeController.h"
#include "platform/core/Random.h"
#include "platform/core/Templates.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "tops/Turn.h"

using engine::GameObject;

namespace {
constexpr int kMaxDebrisPerBreak = 12;

std::vector<WingController::PointInfo> InfosOf(GameObject* wing) {
    std::vector<WingController::PointInfo> out;
    if (!wing) return out;
    for (engine::Transform* child : wing->transform().children()) out.push_back({&child->gameObject(), 0});
    return out;
}

int IndexOf(const std::vector<WingController::PointInfo>& list, const GameObject* point) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].point.get() == point) return static_cast<int>(i);
    return -1;
}
}  // namespace

void WingController::Start() {
    isPlayer = CompareTag("Player");
    turn = GetComponent<Turn>();
    clearListener_ = EventDispatcher::AddListener<ClearDrawLineEvent>(
        [this](const ClearDrawLineEvent& e) { OnClearDrawLineHandler(e); });
}

void WingController::OnDestroy() {
    RemoveCannon();
    EventDispatcher::RemoveListener(clearListener_);
    clearListener_ = 0;
}

void WingController::setWingData(GameObject* wingLeft, GameObject* wingRight) {
    RemoveCannon();
    WingLeftPointInfos = InfosOf(wingLeft);
    WingRightPointInfos = InfosOf(wingRight);
    wingSphereDestroyCount = Quorvane::DataConfig::Get_Quorvane_WingSphereDestroyCount();
    canBreak = false;
    if (wingSphereDestroyCount <= 0) return;  // wings never break
    canBreak = true;
    // The player's brush sharpens every top's breaking, bots' included: it is the battle's brush.
    int a = Data::CurrBrushConfig.attackPoint;
    if (a > 1) wingSphereDestroyCount -= a - 1;
}

void WingController::Collided(GameObject* point) {
    if (!canBreak || !point) return;
    if (CompareTag("Player") && Quorvane::DataConfig::Get_Quorvane_Enable_MultipleDraws()) return;
    if (GamePlayModeController::Current() == GamePlayMode::ENDLESS)
        return;
    bool left = true;
    int idx = IndexOf(WingLeftPointInfos, point);
    if (idx < 0) {
        left = false;
        idx = IndexOf(WingRightPointInfos, point);
    }
    if (idx < 0) return;
    PointInfo& info = (left ? WingLeftPointInfos : WingRightPointInfos)[static_cast<size_t>(idx)];
    if (info.count + 1 < wingSphereDestroyCount) {
        ++info.count;
        return;
    }
    WingBreaks(idx, left);
}

void WingController::WingBreaks(int index, bool isWingLeft) {
    auto& list = isWingLeft ? WingLeftPointInfos : WingRightPointInfos;
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    std::vector<PointInfo> kept(list.begin(), list.begin() + index);
    int r = 0;
    for (size_t i = static_cast<size_t>(index); i < list.size(); ++i) {
        GameObject* piece = list[i].point.get();
        if (!piece || piece->destroyed()) continue;
        std::shared_ptr<engine::Material> m;
        if (auto* mr = piece->GetComponent<engine::MeshRenderer>()) m = mr->material();
        if (r < kMaxDebrisPerBreak && !BrokenPointPrefabs.empty()) {
            const auto& path = BrokenPointPrefabs[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(BrokenPointPrefabs.size())))];
            if (GameObject* debris = engine::Instantiate(path, piece->transform().position(), piece->transform().rotation())) {
                for (auto* mr : debris->GetComponentsInChildren<engine::MeshRenderer>(true))
                    if (m) for (auto& slot : mr->materials) slot = m;
                for (auto* rb : debris->GetComponentsInChildren<engine::Rigidbody>(true))
                    rb->AddExplosionForce(static_cast<float>(engine::Random::Range(350, 500)), rb->position(), 300.0f);
                GameObject::Destroy(debris, 3.0f);
            }
        }
        GameObject::Destroy(piece);
        ++r;
    }
    list = std::move(kept);
}

void WingController::RemoveCannon() {
    if (GameObject* holder = _cannonHolder.get()) {
        for (engine::Transform* c : holder->transform().children()) c->gameObject().SetActive(false);
        GameObject::Destroy(holder);
    }
    _cannonHolder.reset();
}

void WingController::OnClearDrawLineHandler(const ClearDrawLineEvent&) { RemoveCannon(); }
