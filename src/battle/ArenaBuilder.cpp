// Builds an arena object from its tunables: the table with its edge and rim, points, gimmicks.
#include "tops/Layers.h"
#include "battle/AddForceGimmick.h"
#include "battle/ArenaTemplates.h"
#include "battle/GimmickGlow.h"
#include "battle/GridMap.h"
#include "battle/MapController.h"
#include "battle/MeshKit.h"
#include "battle/PillarFan.h"
#include "battle/StagePartsFall.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "tops/EnemyPatternEntry.h"
#include <cmath>
#include <glm/gtc/constants.hpp>

using meshkit::Kind;
using meshkit::PartPose;

namespace {

// Turns a parsed layout into a tree of engine objects under one root. Build makes the root with
// its map controller and on-table trigger, then runs the Add helpers in turn. The table has to
// come first, because AddGrids takes the root's first child for the table. The controller is
// passed only to the helpers that record transforms in it. Positions are local to the root, with
// the table's centre at the origin and its surface at y = 0, so parts below the surface have
// negative heights.
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * t; }

// Any side count other than 6 or 8 falls back to the round shape. AddTable repeats the same test
// for the collider and the rim, so a new faceted shape has to be added in all of these places.
Kind BodyKind(int sides) { return sides == 6 ? Kind::Cylinder6 : sides == 8 ? Kind::Cylinder8 : Kind::Cylinder; }

// The faceted tables collide as the prism they look like, so a top goes over the edge it sees.
std::vector<glm::vec3> PrismPoints(int sides) {
    // Two corners per side, on a prism of radius 0.5 and height 1, so the table's own scale brings
    // it to size. Six sides give 12 points: the first pair at x = 0.5, the next 60 degrees on at x
    // = 0.25, z = 0.433.
    std::vector<glm::vec3> pts;
    for (int k = 0; k < sides; ++k) {
        float a = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(sides);
        for (float y : {-0.5f, 0.5f}) pts.push_back({0.5f * std::cos(a), y, 0.5f * std::sin(a)});
    }
    return pts;
}

// Only the body gets a collider and friction here; the top, inlays, rim and pedestal are added as
// mesh parts alone. The body must stay the first part made, for the sake of AddGrids.
void AddTable(engine::GameObject* root, MapController* map, const ArenaLayout& s) {
    const ArenaLayout::Table& t = s.table;
    // Falling tiles take the outer ring, so the solid body shrinks to leave room for them. With
    // radius 4.5 and ringWidth 1 the body ends at 3.5 and the tiles cover 3.5 to 4.5; without
    // tiles the body keeps the full radius.
    float inner = s.falling.count > 0 ? t.radius - s.falling.ringWidth : t.radius;
    engine::MeshRenderer* body = meshkit::Part(&root->transform(), "Table", BodyKind(t.sides), t.edge,
                                               {{0, -t.thickness * 0.5f, 0}, {inner * 2, t.thickness, inner * 2}, {}, t.shader});
    engine::GameObject& table = body->gameObject();
    table.layer = MapController::TableLayer;
    body->receiveShadows = true;
    engine::Collider* solid = nullptr;
    if (t.sides == 6 || t.sides == 8) solid = table.AddComponent<engine::MeshCollider>(PrismPoints(t.sides));
    else solid = table.AddComponent<engine::CylinderCollider>(glm::vec3(0.0f), 0.5f, 1.0f);
    solid->setFriction(t.friction);
    map->TableTransform = &table.transform();

    // The playing surface sits a hair above the body, leaving the darker band at the edge showing.
    float surface = std::max(0.3f, inner - t.edgeWidth);
    // With the default radius 4.5 and edgeWidth 0.35 the surface has radius 4.15. The floor of 0.3
    // keeps the disc from vanishing or turning negative when the edge band is wider than the body.
    meshkit::Part(&root->transform(), "TableTop", BodyKind(t.sides), t.top,
                  {{0, 0.004f, 0}, {surface * 2, 0.01f, surface * 2}, {}, t.shader});
    // Dividing by rings + 1 spaces the inlays evenly and keeps the last one off the edge: two
    // rings on a surface of 4.15 lie at about 1.38 and 2.77. Zero rings skips the loop.
    for (int i = 1; i <= t.rings; ++i) {
        float r = surface * static_cast<float>(i) / static_cast<float>(t.rings + 1);
        meshkit::Part(&root->transform(), "Inlay" + std::to_string(i), Kind::Torus, Mix(t.top, t.edge, 0.45f),
                      {{0, 0.012f, 0}, {r * 2, 0.4f, r * 2}, {}, t.shader});
    }
    // The rim hugs the side just under the surface: seen from above it outlines the ring-out line
    // without being a wall a top could lean on. Faceted tables get a band of their own shape.
    if (t.sides == 6 || t.sides == 8)
        meshkit::Part(&root->transform(), "Rim", BodyKind(t.sides), t.rim,
                      {{0, -0.1f, 0}, {t.radius * 2 + 0.22f, 0.14f, t.radius * 2 + 0.22f}, {}, t.shader});
    else
        meshkit::Part(&root->transform(), "Rim", Kind::Torus, t.rim,
                      {{0, -0.16f, 0}, {t.radius * 2 + 0.05f, 6.0f, t.radius * 2 + 0.05f}, {}, t.shader});
    // The centre lies half the pedestal's height of 4.8 below the body's underside, so the two
    // meet without a gap. The foot is placed to overlap the pedestal's lower end by 0.1, which
    // hides the seam.
    meshkit::Part(&root->transform(), "Pedestal", BodyKind(t.sides), t.pedestal,
                  {{0, -t.thickness - 2.4f, 0}, {inner * 1.1f, 4.8f, inner * 1.1f}, {}, t.shader});
    meshkit::Part(&root->transform(), "PedestalFoot", BodyKind(t.sides), Mix(t.pedestal, t.edge, 0.5f),
                  {{0, -t.thickness - 4.9f, 0}, {inner * 1.7f, 0.4f, inner * 1.7f}, {}, t.shader});
}

// Arenas without grids return early and so have neither "Point" nor "CenterPoint".
void AddGrids(engine::GameObject* root, const ArenaLayout& s) {
    if (s.grids.empty()) return;
    // The bonus fit scales the arena about its centre: "Point" under the first child (the table) marks the
    // surface centre and "CenterPoint" where it must stay.
    if (engine::Transform* table = root->transform().childCount() > 0 ? root->transform().GetChild(0) : nullptr) {
        engine::GameObject* point = engine::GameObject::Create("Point", table);
        // The parent is the scaled table body, so 0.5 means half its thickness and lands on the
        // top face. With thickness 0.6 the body's centre is at -0.3, and -0.3 + 0.5 * 0.6 = 0, the
        // same spot as "CenterPoint" at the root's origin.
        point->transform().setLocalPosition({0, 0.5f, 0});
        engine::GameObject::Create("CenterPoint", &root->transform());
    }
    for (const ArenaLayout::Grid& g : s.grids) {
        engine::GameObject* grid = engine::GameObject::Create(g.name, &root->transform());
        for (size_t i = 0; i < g.points.size(); ++i) {
            engine::GameObject* p = engine::GameObject::Create("GridPoint" + std::to_string(i), &grid->transform());
            p->transform().setLocalPosition(g.points[i]);
            p->AddComponent<GridPoint>();
        }
        grid->AddComponent<GridMap>();  // after its points: it collects them as it wakes
    }
}

// Spawn points are bare transforms, while target points are trigger zones with a visible marker.
// Both lists in the controller are filled in layout order, so on a new map an index there matches
// the index in the layout.
void AddPoints(engine::GameObject* root, MapController* map, const ArenaLayout& s) {
    for (size_t i = 0; i < s.spawnPoints.size(); ++i) {
        engine::GameObject* p = engine::GameObject::Create("EnemySpawnPoint" + std::to_string(i), &root->transform());
        p->transform().setLocalPosition(s.spawnPoints[i]);
        map->enemySpawnPoints.push_back(&p->transform());
    }
    glm::vec4 mark = Mix(s.table.top, glm::vec4(1.0f), 0.35f);
    for (size_t i = 0; i < s.targetPoints.size(); ++i) {
        engine::GameObject* p = engine::GameObject::Create("EnemyPatternEntry" + std::to_string(i), &root->transform());
        p->transform().setLocalPosition(s.targetPoints[i]);
        // The sphere's centre is 0.4 above the surface, so at surface level its radius is
        // sqrt(0.64 - 0.16), about 0.69. The marker's width of 1.4 matches that circle; change the
        // two together.
        auto* zone = p->AddComponent<engine::SphereCollider>(glm::vec3(0, 0.4f, 0), 0.8f);
        zone->setIsTrigger(true);
        p->layer = Layers::TableVolume;  // zones react to top bodies, never to wing pieces
        p->AddComponent<EnemyPatternEntry>();
        meshkit::Part(&p->transform(), "Marker", Kind::Torus, mark, {{0, 0.016f, 0}, {1.4f, 0.4f, 1.4f}, {}, s.table.shader});
        map->enemyTargetPositions.push_back(&p->transform());
    }
}

// The pillar stands still with its own collider, and a separate "Fan" child holds the moving part,
// so turning the blades leaves the pillar alone.
void AddFans(engine::GameObject* root, const ArenaLayout& s) {
    for (size_t i = 0; i < s.fans.size(); ++i) {
        const ArenaLayout::Fan& f = s.fans[i];
        engine::GameObject* base = engine::GameObject::Create("PillarFan" + std::to_string(i), &root->transform());
        base->transform().setLocalPosition(f.position);
        engine::MeshRenderer* pillar = meshkit::Part(&base->transform(), "Pillar", Kind::Cylinder, Mix(f.colour, glm::vec4(1), 0.55f),
                                                     {{0, 0.55f, 0}, {0.55f, 1.1f, 0.55f}});
        pillar->castShadows = true;
        pillar->gameObject().AddComponent<engine::CylinderCollider>(glm::vec3(0.0f), 0.5f, 1.0f);
        meshkit::Part(&base->transform(), "Cap", Kind::Sphere, f.colour, {{0, 1.12f, 0}, {0.5f, 0.3f, 0.5f}});

        engine::GameObject* fan = engine::GameObject::Create("Fan", &base->transform());
        fan->transform().setLocalPosition({0, 0.45f, 0});
        auto* body = fan->AddComponent<engine::Rigidbody>();
        // Kinematic, so tops that hit the blades cannot knock the fan away and gravity does not
        // pull it down.
        body->setIsKinematic(true);
        // Parse already keeps blades at 1 or more, but a layout filled in by code may not; this
        // also keeps the division below from dividing by zero.
        int blades = std::max(1, f.blades);
        for (int b = 0; b < blades; ++b) {
            float yaw = 360.0f * static_cast<float>(b) / static_cast<float>(blades);
            // The empty arm carries the yaw and the paddle is only shifted along the arm's x, so
            // every blade shares one pose. At length 1.6 the paddle's centre is at 1.05 and it
            // spans 0.25 to 1.85, its inner end just inside the pillar's radius of 0.275.
            engine::GameObject* arm = engine::GameObject::Create("Blade" + std::to_string(b), &fan->transform());
            arm->transform().setLocalEulerAngles({0, yaw, 0});
            engine::MeshRenderer* blade = meshkit::Part(&arm->transform(), "Paddle", Kind::Cube, f.colour,
                                                        {{f.length * 0.5f + 0.25f, 0, 0}, {f.length, 0.22f, 0.24f}});
            blade->castShadows = true;
            blade->gameObject().AddComponent<engine::BoxCollider>();
        }
        auto* spin = fan->AddComponent<PillarFan>();
        spin->pillarMesh = pillar;
        spin->Direction = f.direction;
    }
}

// Each zone is a trigger volume from the surface up to 1.0 above it, with the gimmick on the same
// object and flat markings as children.
void AddPushers(engine::GameObject* root, const ArenaLayout& s) {
    for (size_t i = 0; i < s.pushers.size(); ++i) {
        const ArenaLayout::Pusher& p = s.pushers[i];
        engine::GameObject* zone = engine::GameObject::Create("AddForceGimmick" + std::to_string(i), &root->transform());
        zone->transform().setLocalPosition(p.position);
        auto* volume = zone->AddComponent<engine::CylinderCollider>(glm::vec3(0, 0.5f, 0), p.radius, 1.0f);
        volume->setIsTrigger(true);
        zone->layer = Layers::TableVolume;
        auto* g = zone->AddComponent<AddForceGimmick>();
        g->pow = p.pow;
        g->coolTime = p.coolTime;
        g->awakingTime = p.awakingTime;
        // The mode is a free integer in the layout. Clamping before the cast keeps it on a real
        // enumerator: 7 becomes VelocityChange and -1 becomes Acceleration.
        g->ForceModeSelect = static_cast<AddForceGimmick::ForceModeType>(std::clamp(p.forceMode, 0, 3));
        g->HitAndOneAwake = p.hitAndOneAwake;
        // The aim object is left at the root's origin, which is the table's centre. Without a
        // target the gimmick pushes away from the zone.
        if (p.towardsCentre) {
            engine::GameObject* aim = engine::GameObject::Create("PushTarget" + std::to_string(i), &root->transform());
            g->target = aim;
        }
        engine::MeshRenderer* pad = meshkit::Part(&zone->transform(), "Pad", Kind::Cylinder, p.colour,
                                                  {{0, 0.01f, 0}, {p.radius * 2, 0.012f, p.radius * 2}, {}, s.table.shader});
        meshkit::Part(&zone->transform(), "PadRing", Kind::Torus, Mix(p.colour, glm::vec4(1), 0.5f),
                      {{0, 0.02f, 0}, {p.radius * 2, 0.6f, p.radius * 2}, {}, s.table.shader});
        for (int c = 0; c < 3; ++c) {
            // Chevrons point the way the zone pushes: outwards from its centre, or at the table centre.
            glm::vec3 away = p.towardsCentre ? -p.position : p.position;
            // The angle runs from +z towards +x. An outward pusher at (2, 0, 0) gets yaw 90, and
            // with radius 0.9 its chevrons line up along x at -0.405, 0 and 0.405.
            float yaw = glm::degrees(std::atan2(away.x, away.z));
            meshkit::Part(&zone->transform(), "Chevron" + std::to_string(c), Kind::Chevron, glm::vec4(1.0f),
                          {{std::sin(glm::radians(yaw)) * (c - 1) * p.radius * 0.45f, 0.03f,
                            std::cos(glm::radians(yaw)) * (c - 1) * p.radius * 0.45f},
                           glm::vec3(p.radius * 0.6f), {90, yaw, 0}, "Unlit"});
        }
        auto* glow = zone->AddComponent<GimmickGlow>();
        glow->gimmick = g;
        glow->marking = pad;
    }
}

// Fills the ring that AddTable left free when it shrank the body; both must use the same ringWidth
// or a gap or overlap appears.
void AddFallingPieces(engine::GameObject* root, const ArenaLayout& s) {
    const ArenaLayout::FallingPieces& f = s.falling;
    if (f.count <= 0) return;
    float mid = s.table.radius - f.ringWidth * 0.5f;
    // Each tile's share of the circle through the ring's middle. Radius 4.5, ringWidth 1 and 12
    // tiles give mid 4.0 and arc 2.09; the factor 0.94 below makes the tile 1.97 long and leaves a
    // narrow gap to its neighbour.
    float arc = glm::two_pi<float>() * mid / static_cast<float>(f.count);
    for (int i = 0; i < f.count; ++i) {
        // The half step puts a seam, not a tile's middle, on +z: 12 tiles sit at 15, 45, 75
        // degrees and so on.
        float yaw = 360.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(f.count);
        float a = glm::radians(yaw);
        engine::GameObject* tile = engine::GameObject::Create("StagePartsFall" + std::to_string(i), &root->transform());
        // Half the thickness down makes the tile's top flush with the table. The same yaw then
        // turns its z axis outwards, so arc runs along the ring and ringWidth across it.
        tile->transform().setLocalPosition({mid * std::sin(a), -s.table.thickness * 0.5f, mid * std::cos(a)});
        tile->transform().setLocalEulerAngles({0, yaw, 0});
        glm::vec4 shade = i % 2 ? f.colour : Mix(f.colour, s.table.edge, 0.35f);
        meshkit::Part(&tile->transform(), "Tile", Kind::Cube, shade,
                      {{0, 0, 0}, {arc * 0.94f, s.table.thickness, f.ringWidth * 0.94f}, {}, s.table.shader});
        tile->AddComponent<engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(arc * 0.94f, s.table.thickness, f.ringWidth * 0.94f))
            ->setFriction(s.table.friction);
        // Kinematic, so gravity does not drop the tile as soon as it exists.
        tile->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
        tile->AddComponent<StagePartsFall>();  // after placing: it remembers where it rests
    }
}

}  // namespace

namespace arena {

// The controller is added before the helpers run because AddTable and AddPoints write into it.
engine::GameObject* Build(const ArenaLayout& s, engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(s.name, parent);
    auto* map = root->AddComponent<MapController>();
    map->pillareerFanData = {s.fanRotationTime, s.fanScale};
    map->cameraPositionCorrection = s.cameraPositionCorrection;
    // The on-table volume: a top whose body is inside counts as on the table.
    auto* onTable = root->AddComponent<engine::CylinderCollider>(glm::vec3(0, 0.6f, 0), s.table.radius, 1.2f);
    // The volume uses the table's full radius, not the shrunken body's, so tops standing on the
    // falling tiles count as on the table too.
    onTable->setIsTrigger(true);
    root->layer = Layers::TableVolume;
    AddTable(root, map, s);
    AddPoints(root, map, s);
    AddFans(root, s);
    AddPushers(root, s);
    AddFallingPieces(root, s);
    AddGrids(root, s);
    return root;
}

}  // namespace arena
