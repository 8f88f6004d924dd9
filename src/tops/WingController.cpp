// Counts hits on wing pieces and breaks wings into debris.
#include "tops/WingController.h"
#include "common/CaptureConfig.h"
#include "common/GamePlayModeController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Templates.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "tops/Cannon.h"
#include "tops/CannonTemplates.h"
#include "tops/DebrisChip.h"
#include "tops/Turn.h"
#include "tops/WingMesh.h"
#include "tops/WingTemplates.h"
#include <algorithm>
#include <glm/geometric.hpp>

using engine::GameObject;

namespace {
// Keeps two parallel records for each wing: the ordered list of pieces with their hit counts, and
// the hulls that cover index ranges of that list. setWingData fills both, or puts a cannon ring in
// their place. A contact enters through CollidedAt, which turns a hull into one piece, and
// Collided counts the hit until WingBreaks cuts the list from that piece on. Hull ranges are only
// valid for the list they were built from, so a change to the list has to be followed by
// RebuildHulls.
constexpr int kMaxDebrisPerBreak = 12;

std::vector<WingController::PointInfo> InfosOf(GameObject* wing) {
    std::vector<WingController::PointInfo> out;
    if (!wing) return out;
    for (engine::Transform* child : wing->transform().children()) out.push_back({&child->gameObject(), 0});
    return out;
}

// Returns -1 for a piece not in the list, which is how Collided tells the wings apart and ignores
// foreign pieces.
int IndexOf(const std::vector<WingController::PointInfo>& list, const GameObject* point) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].point.get() == point) return static_cast<int>(i);
    return -1;
}
}  // namespace

void WingController::Start() {
    isPlayer = CompareTag("Player");
    turn = GetComponent<Turn>();
    // The handler captures this, so OnDestroy has to remove it before the component goes away.
    clearListener_ = EventDispatcher::AddListener<ClearDrawLineEvent>(
        [this](const ClearDrawLineEvent& e) { OnClearDrawLineHandler(e); });
}

void WingController::OnDestroy() {
    RemoveCannon();
    EventDispatcher::RemoveListener(clearListener_);
    clearListener_ = 0;
}

void WingController::setWingData(GameObject* wingLeft, GameObject* wingRight) {
    // Runs before the choice below, so a rebuild never leaves an earlier ring beside new wings or
    // a second ring.
    RemoveCannon();
    if (WantsCannons()) {
        SetUpCannon(wingLeft, wingRight);
        return;
    }
    WingLeftPointInfos = InfosOf(wingLeft);
    WingRightPointInfos = InfosOf(wingRight);
    wingLeft_ = wingLeft;
    wingRight_ = wingRight;
    // Forgets the hulls of the previous build; otherwise RebuildHulls would reuse their colliders
    // instead of adding new ones to the wings just passed in.
    hullsLeft_.clear();
    hullsRight_.clear();
    RebuildHulls(true);
    RebuildHulls(false);
    // Read afresh on each build, so the brush reduction below does not add up over several builds.
    wingSphereDestroyCount = Quorvane::DataConfig::Get_Quorvane_WingSphereDestroyCount();
    canBreak = false;
    if (wingSphereDestroyCount <= 0) return;  // wings never break
    canBreak = true;
    // The player's brush sharpens every top's breaking, bots' included: it is the battle's brush.
    int a = Data::CurrBrushConfig.attackPoint;
    // A configured 3 with attackPoint 2 becomes 2 hits. The result may fall to 0 or below;
    // canBreak is already set, so a piece then breaks at its first hit.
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
    // The current hit is included in the test. With a limit of 3, two hits are stored as 1 and 2,
    // and the third finds 2 + 1 < 3 false and breaks the wing.
    if (info.count + 1 < wingSphereDestroyCount) {
        ++info.count;
        return;
    }
    WingBreaks(idx, left);
}

void WingController::WingBreaks(int index, bool isWingLeft) {
    auto& list = isWingLeft ? WingLeftPointInfos : WingRightPointInfos;
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    // Pieces before the hit one survive with their hit counts. In a wing of 20 pieces, index 5
    // keeps 0 to 4 and removes the other 15, of which the first 12 may throw debris.
    std::vector<PointInfo> kept(list.begin(), list.begin() + index);
    const bool left = isWingLeft;
    int r = 0;
    for (size_t i = static_cast<size_t>(index); i < list.size(); ++i) {
        GameObject* piece = list[i].point.get();
        if (!piece || piece->destroyed()) continue;
        // Taken from the piece so the debris looks like it; without a material the debris keeps
        // its template's own.
        std::shared_ptr<engine::Material> m;
        if (auto* mr = piece->GetComponent<engine::MeshRenderer>()) m = mr->material();
        if (r < kMaxDebrisPerBreak && !BrokenPointPrefabs.empty()) {
            const auto& path = BrokenPointPrefabs[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(BrokenPointPrefabs.size())))];
            if (GameObject* debris = engine::Instantiate(path, piece->transform().position(), piece->transform().rotation())) {
                for (auto* mr : debris->GetComponentsInChildren<engine::MeshRenderer>(true))
                    if (m) for (auto& slot : mr->materials) slot = m;
                for (auto* chip : debris->GetComponentsInChildren<DebrisChip>(true))
                    chip->Throw(static_cast<float>(engine::Random::Range(350, 500)), WingLook::Get().debrisChipMass);
                GameObject::Destroy(debris, 3.0f);
            }
        }
        GameObject::Destroy(piece);
        // Counts live pieces handled, not debris created, so a failed Instantiate also uses up one
        // of the twelve.
        ++r;
    }
    // The shortened list must be in place before RebuildHulls, which reads it to lay the remaining
    // hulls.
    list = std::move(kept);
    RebuildHulls(left);
    WingMesh::Rebuild((left ? wingLeft_ : wingRight_).get());
}

void WingController::RebuildHulls(bool left) {
    GameObject* wing = (left ? wingLeft_ : wingRight_).get();
    std::vector<Hull>& hulls = left ? hullsLeft_ : hullsRight_;
    const std::vector<PointInfo>& list = left ? WingLeftPointInfos : WingRightPointInfos;
    // The old hulls are set aside so their colliders can be handed to the new runs by position.
    std::vector<Hull> old = std::move(hulls);
    hulls.clear();
    if (!wing) return;

    // Runs of consecutive pieces; a gap wider than two pieces (between strokes) starts a new run.
    std::vector<Hull> runs;
    std::vector<std::vector<glm::vec3>> centres;
    float radius = 0.0f;
    glm::vec3 last(0.0f);
    for (size_t i = 0; i < list.size(); ++i) {
        GameObject* piece = list[i].point.get();
        if (!piece || piece->destroyed()) continue;
        const engine::Transform& t = piece->transform();
        const float r = 0.5f * std::max({t.localScale().x, t.localScale().y, t.localScale().z});
        radius = std::max(radius, r);
        const glm::vec3 c = t.localPosition();
        // r is half the piece's largest scale, so 4r is two piece widths: at scale 0.1 a new run
        // starts when centres are more than 0.2 apart.
        const bool gap = !runs.empty() && glm::length(c - last) > 4.0f * r;
        if (runs.empty() || gap || runs.back().count >= kPiecesPerHull) {
            runs.push_back({nullptr, i, 0});
            centres.emplace_back();
        }
        // The span is counted in list indexes, so it can include a dead piece between live ones;
        // CollidedAt skips those. Twenty evenly chained pieces give runs of 8, 8 and 4.
        runs.back().count = i - runs.back().first + 1;
        // Local positions, because the pieces are children of the wing object that carries the
        // collider.
        centres.back().push_back(c);
        last = c;
    }
    for (size_t k = 0; k < runs.size(); ++k) {
        engine::SphereHullCollider* col = k < old.size() ? old[k].collider.get() : nullptr;
        if (col) col->setCentres(std::move(centres[k]));
        else col = wing->AddComponent<engine::SphereHullCollider>(std::move(centres[k]), radius);
        runs[k].collider = col;
    }
    // Fewer runs than before leave colliders over. When 20 pieces shrink to 10, the runs become 8
    // and 2 and the third collider goes.
    for (size_t k = runs.size(); k < old.size(); ++k)
        if (engine::SphereHullCollider* extra = old[k].collider.get()) {
            extra->setEnabled(false);  // out of the world now, not at the end of the frame
            GameObject::Destroy(extra);
        }
    hulls = std::move(runs);
}

std::vector<engine::SphereHullCollider*> WingController::Hulls(bool left) const {
    std::vector<engine::SphereHullCollider*> out;
    for (const Hull& h : left ? hullsLeft_ : hullsRight_)
        if (h.collider) out.push_back(h.collider.get());
    return out;
}

void WingController::CollidedAt(const engine::Collider& part, const glm::vec3* worldPoint) {
    for (bool left : {true, false}) {
        for (const Hull& h : left ? hullsLeft_ : hullsRight_) {
            if (h.collider.get() != &part) continue;
            const std::vector<PointInfo>& list = left ? WingLeftPointInfos : WingRightPointInfos;
            const glm::vec3 from = worldPoint ? *worldPoint : transform().position();
            GameObject* best = nullptr;
            float bestScore = 0.0f;
            for (size_t i = h.first; i < h.first + h.count && i < list.size(); ++i) {
                GameObject* piece = list[i].point.get();
                if (!piece || piece->destroyed()) continue;
                const float d = glm::length(piece->transform().position() - from);
                // Nearest to the touch, or without one the farthest from the top's axis.
                const float score = worldPoint ? -d : d;
                // The highest score wins in both modes, since distance to a touch is negated: 0.1
                // and 0.3 become -0.1 and -0.3, so the nearer piece is chosen.
                if (!best || score > bestScore) {
                    best = piece;
                    bestScore = score;
                }
            }
            // If no piece of the hull is alive, best is null and Collided ignores it.
            Collided(best);
            return;
        }
    }
    // Not a hull of this top, so the collider's own object is tried as a piece. Collided only
    // compares the pointer with its lists, so dropping const changes nothing on the object.
    Collided(const_cast<GameObject*>(&part.gameObject()));
}

bool WingController::WantsCannons() const { return CaptureConfig::Cannons() && CompareTag("Player"); }

void WingController::SetUpCannon(GameObject* wingLeft, GameObject* wingRight) {
    // The ring stands where the wings would have: they stay empty, so nothing of them counts or breaks.
    WingLeftPointInfos.clear();
    WingRightPointInfos.clear();
    wingLeft_ = wingLeft;
    wingRight_ = wingRight;
    hullsLeft_.clear();
    hullsRight_.clear();
    canBreak = false;
    // Comes before Instantiate, which is given the built-in holder template when no prefab is
    // named.
    CannonTemplates::EnsureRegistered();
    GameObject* holder = engine::Instantiate(cannonHolderPrefab.empty() ? CannonTemplates::kHolder : cannonHolderPrefab,
                                             &transform());
    if (!holder) return;
    holder->layer = gameObject().layer;
    // Our tops carry their wings at the disc's height; the ring goes there (lower, the disc would hide it).
    holder->transform().setLocalPosition({0.0f, kCannonHeight, 0.0f});
    holder->transform().setRotation(glm::quat(1, 0, 0, 0));
    _cannonHolder = holder;
    if (auto* ring = holder->GetComponent<CannonHolder>()) ring->ActivateCannons();
    engine::EventLog::Emit("cannons", {{"top", gameObject().name}, {"action", "attached"}});
}

void WingController::RemoveCannon() {
    // Several paths lead here (a new build, the clear event, destruction), so a call without a
    // ring must do nothing. The ring is deactivated and its cannons destroyed while the holder
    // still exists.
    if (GameObject* holder = _cannonHolder.get()) {
        if (auto* ring = holder->GetComponent<CannonHolder>()) {
            ring->DeactivateCannons();
            ring->DestroyCannons();
        }
        GameObject::Destroy(holder);
        engine::EventLog::Emit("cannons", {{"top", gameObject().name}, {"action", "removed"}});
    }
    _cannonHolder.reset();
}

void WingController::OnClearDrawLineHandler(const ClearDrawLineEvent&) { RemoveCannon(); }
