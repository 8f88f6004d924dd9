// Arena instance: loading with decorations, point lookups, the on-table flag and the bonus-stage fit.
#include "battle/MapController.h"
#include "battle/CameraMovement.h"
#include "common/ResourcesLoader.h"
#include "battle/TopBody.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Templates.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "tops/Spinner.h"
#include <cmath>

namespace {

// Loads an arena with its decorations, remembers the most recently awakened one as the current
// arena, and answers spawn and target lookups with null when there is no such point. The trigger
// callbacks keep each top's insideTable flag in step with the arena's trigger. When the bonus
// stage is accepted, LoadMap also rescales the arena and pulls the main camera back until the
// table fits the view, and Start later opens the outer wall to the player's top alone, unless the
// targets are rocks.
MapController* g_current = nullptr;

// Covers the whole subtree, so the decorations already hung under the arena change layer with it.
void SetLayerRecursive(engine::GameObject& obj, int layer) {
    obj.layer = layer;
    for (engine::Transform* child : obj.transform().children()) SetLayerRecursive(child->gameObject(), layer);
}

// Gives null for a collider that belongs to no top, or to one without a Spinner; the trigger
// callbacks then ignore it.
Spinner* BodySpinner(const engine::Collider& other) {
    engine::GameObject* top = TopBodyOf(other);
    return top ? top->GetComponent<Spinner>() : nullptr;
}

}  // namespace

int MapController::PropsNumberFor(int level) {
    // The remainder keeps the sign of level in C++, hence the correction below: -1 gives -1, then
    // 5, and the result is 6. Level 5 also gives 6, and level 6 starts over at 1.
    int m = level % 6;
    if (m < 0) m += 6;
    return m + 1;
}

MapController* MapController::Current() { return g_current; }

MapController* MapController::LoadMap(const std::string& templateOrName, int level) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    std::string path = templateOrName.rfind("Prefabs/", 0) == 0 ? templateOrName : ResourcesLoader::LoadLevel(templateOrName);
    engine::GameObject* arena = engine::Instantiate(path);
    if (!arena) return nullptr;
    auto* map = arena->GetComponent<MapController>();
    if (!map) {
        engine::LogError("arena template '" + path + "' has no MapController");
        // The object is already in the scene, so it has to be removed before reporting failure.
        engine::GameObject::Destroy(arena);
        return nullptr;
    }
    map->templatePath = path;
    engine::Instantiate(ResourcesLoader::LoadStageProps(PropsNumberFor(level)), &arena->transform());
    // Must follow the decorations, so that they get the table layer and the new scale too.
    if (Data::IsBonusStageAccepted) map->FitBonusStage();
    engine::EventLog::Emit("arena_loaded", {{"arena", arena->name}, {"props", PropsNumberFor(level)}});
    return map;
}

MapController* MapController::LoadMap(const MapController* prefab, int level) {
    if (!prefab || prefab->templatePath.empty()) {
        engine::LogError("LoadMap: no arena template");
        return nullptr;
    }
    return LoadMap(prefab->templatePath, level);
}

engine::Transform* MapController::GetEnemySpawnPoint(int index) const {
    if (index < 0 || index >= static_cast<int>(enemySpawnPoints.size())) return nullptr;
    return enemySpawnPoints[static_cast<size_t>(index)];
}

engine::Transform* MapController::GetEnemyTargetPos(int index) const {
    if (index < 0 || index >= static_cast<int>(enemyTargetPositions.size())) return nullptr;
    return enemyTargetPositions[static_cast<size_t>(index)];
}

engine::Transform* MapController::GetRandomEnemyTargetPos() const {
    if (enemyTargetPositions.empty()) return nullptr;
    return enemyTargetPositions[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(enemyTargetPositions.size())))];
}

void MapController::Awake() { g_current = this; }

void MapController::OnDestroy() {
    // A new arena may wake before the old one is destroyed; the old one must not clear the newer
    // pointer.
    if (g_current == this) g_current = nullptr;
}

void MapController::OnTriggerEnter(engine::Collider& other) {
    if (auto* spinner = BodySpinner(other)) spinner->insideTable = true;
}

void MapController::OnTriggerExit(engine::Collider& other) {
    if (auto* spinner = BodySpinner(other)) spinner->insideTable = false;
}

// Two straight lines that meet at s = 1.5: for rocks the first gives 2.6 + 2 * 0.5 * 2.5 = 5.1,
// the base of the second. Change one base or factor and the threshold jumps there. At s = 2 rocks
// need 5.1 + 2 * 0.5 * 2.25 = 7.35.
float MapController::BonusStageThreshold(float s, bool rock) {
    if (s <= 1.5f) {
        float base = rock ? 2.6f : 2.4f, factor = rock ? 2.5f : 2.4f;
        return base + 2.0f * (s - 1.0f) * factor;
    }
    float base = rock ? 5.1f : 4.8f, factor = rock ? 2.25f : 2.3999996f;
    return base + 2.0f * (s - 1.5f) * factor;
}

// Follows the ray to the height |cameraZ| and returns x there. From (0, 10, 0) along (-0.6, -0.8,
// 0) to height 0 that is 0 + 0.6 * (10 / -0.8) = -7.5. A level ray never reaches another height,
// so it yields its origin's x.
float MapController::ViewEdgeX(const glm::vec3& o, const glm::vec3& d, float cameraZ) {
    if (d.y == 0.0f) return o.x;
    return o.x - d.x * ((o.y - std::abs(cameraZ)) / d.y);
}

void MapController::FitBonusStage() {
    SetLayerRecursive(gameObject(), TableLayer);
    // The setting is a percentage: 150 becomes a scale of 1.5.
    float s = static_cast<float>(Quorvane::DataConfig::Get_Quorvane_BonusStage_TableSize()) / 100.0f;
    engine::Transform* center = transform().Find("CenterPoint");
    if (center && transform().childCount() > 0) {
        glm::vec3 centerPos = center->position();
        // Detached with its world position kept, so scaling the arena cannot move it. Child 0 is
        // looked up afterwards and is therefore the first of the remaining children; its "Point"
        // is then brought back to the old centre.
        center->SetParent(nullptr, true);
        engine::Transform* point = transform().GetChild(0)->Find("Point");
        transform().setLocalScale(glm::vec3(s));
        if (point) transform().setPosition(transform().position() + (centerPos - point->position()));
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    int fov = Quorvane::DataConfig::Get_Quorvane_FOV();
    cam->fieldOfView = static_cast<float>(fov);
    Data::Quorvane_FOV = fov;
    engine::Transform& ct = cam->transform();
    if (TableTransform) ct.setPosition(ct.position() + glm::vec3(TableTransform->position().x, 0.0f, 0.0f));
    bool rock = Quorvane::DataConfig::Get_Quorvane_BonusStage_Object() == "rock";
    // The thresholds are tuned for a table of kThresholdTableRadius; ours are measured against our own
    // table, where the left edge of the view is taken at the table's depth (the middle of the view's left
    // side, on the table's plane). Measured at the top corner our camera ended so far back that the rocks
    // were specks.
    const float tableRadius = TableTransform ? 0.5f * TableTransform->lossyScale().x : kThresholdTableRadius;
    // The measured radius already contains s when the table hangs under the arena, so s is divided
    // out again. With s = 1.5, rocks and a table 6 wide, the radius is 3 and t = 5.1 * 3 / (1.5 *
    // 3) = 3.4.
    float t = BonusStageThreshold(s, rock) * tableRadius / (s * kThresholdTableRadius);
    const float planeY = transform().position().y;
    // Pull back until the left edge of the view clears the table; bounded so a camera that cannot
    // clear it (looking level, say) never hangs the scene.
    for (int guard = 0; guard < 2000; ++guard) {
        engine::Ray ray = cam->ViewportPointToRay(glm::vec3(0.0f, 0.5f, 0.0f));
        // The left edge normally has a negative x, so its size is compared.
        if (std::abs(ViewEdgeX(ray.origin, ray.direction, planeY)) >= t) break;
        glm::vec3 p = ct.position();
        glm::vec3 goal = p - 5.0f * ct.forward();
        glm::vec3 d = goal - p;
        float len = glm::length(d);
        // The goal lies 5 units back, but each pass moves at most 0.1, which keeps the overshoot
        // small and limits the whole retreat to about 200 units.
        ct.setPosition(len <= 0.1f ? goal : p + d / len * 0.1f);
    }
    if (CameraMovement::instance) CameraMovement::instance->moveType = -1;
}

void MapController::Start() {
    if (!Data::IsBonusStageAccepted || Quorvane::DataConfig::Get_Quorvane_BonusStage_Object() == "rock") return;
    engine::Transform* outside = transform().Find("Outside_Collider");
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (!outside || !player) return;
    auto* wall = outside->gameObject().GetComponent<engine::Collider>();
    if (!wall) return;
    // The chests and coins stay fenced in; only the player's top may leave over the edge.
    for (engine::Collider* c : player->GetComponentsInChildren<engine::Collider>(true)) engine::Physics::IgnoreCollision(c, wall, true);
}
