// Builds the cannon ring (six barrels round a gunmetal band), the glowing bullet and its puff from primitives.
#include "tops/CannonTemplates.h"
#include "platform/core/Templates.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tops/Bullet.h"
#include "tops/Cannon.h"
#include "tops/TopTemplates.h"
#include <cmath>

using engine::GameObject;

namespace CannonTemplates {
namespace {

using TopTemplates::Part;


const glm::vec4 kGunmetal{0.24f, 0.27f, 0.33f, 1.0f};
const glm::vec4 kBrass{1.0f, 0.74f, 0.24f, 1.0f};

GameObject* BuildHolder(engine::Transform* parent) {
    // The meshes are static: built on the first call and shared by every later ring.
    static auto torus = engine::Primitives::Torus(0.48f, 0.05f, 40, 10);
    static auto cylinder = engine::Primitives::Cylinder(20);
    static auto cube = engine::Primitives::Cube();
    GameObject* root = GameObject::Create("CannonHolder", parent);
    // The scale 0.6 / 0.48 = 1.25 widens the torus from its own 0.48 to kRingRadius, so the band
    // runs through the spots where the cannons are placed. Changing kRingRadius moves both
    // together.
    Part(root, "Band", torus, kGunmetal, {0, 0, 0}, {kRingRadius / 0.48f, 1.4f, kRingRadius / 0.48f}, {0, 0, 0}, false, 0.7f);
    auto* holder = root->AddComponent<CannonHolder>();
    for (int i = 0; i < kCannons; ++i) {
        // One angle gives both place and heading. For i = 1 of 6 the yaw is 60 degrees, so the
        // cannon sits at x = 0.87 * 0.6 = 0.52 and z = 0.5 * 0.6 = 0.3, and is turned by the same
        // 60 degrees.
        const float yaw = 360.0f * static_cast<float>(i) / static_cast<float>(kCannons);
        const float rad = glm::radians(yaw);
        GameObject* c = GameObject::Create("Cannon" + std::to_string(i + 1), &root->transform());
        // Facing straight out from the top: the cannon's forward is its firing line.
        c->transform().setLocalPosition({std::sin(rad) * kRingRadius, 0.02f, std::cos(rad) * kRingRadius});
        c->transform().setLocalEulerAngles({0, yaw, 0});
        Part(c, "Mount", cube, kGunmetal, {0, 0, -0.04f}, {0.16f, 0.1f, 0.14f}, {0, 0, 0}, false, 0.5f);
        Part(c, "Barrel", cylinder, glm::vec4(0.42f, 0.46f, 0.54f, 1.0f), {0, 0.03f, 0.1f}, {0.08f, 0.24f, 0.08f}, {90, 0, 0}, false, 0.85f);
        Part(c, "Muzzle", cylinder, kBrass, {0, 0.03f, 0.22f}, {0.11f, 0.04f, 0.11f}, {90, 0, 0}, false, 0.9f);
        // Cannon::Shoot finds this child by its exact name. It lies on the barrel's axis, 0.03 up,
        // and just ahead of the brass muzzle at 0.22, so bullets appear in front of the barrel.
        GameObject* muzzle = GameObject::Create("Muzzle Point", &c->transform());
        muzzle->transform().setLocalPosition({0, 0.03f, 0.26f});
        auto* cannon = c->AddComponent<Cannon>();
        cannon->bullet = kBullet;
        // The holder's activate, deactivate and destroy calls reach only the cannons in this list.
        holder->cannons.emplace_back(cannon);
    }
    return root;
}

GameObject* BuildBullet(engine::Transform* parent) {
    static auto sphere = engine::Primitives::Sphere(14);
    GameObject* root = GameObject::Create("StraightBullet", parent);
    GameObject* look = Part(root, "Ball", sphere, glm::vec4(1.0f), {0, 0, 0}, glm::vec3(0.26f), {0, 0, 0}, false, 0.9f);
    auto* col = root->AddComponent<engine::SphereCollider>();
    col->setRadius(0.25f);
    // As a trigger the bullet reports overlaps without pushing what it meets. Being kinematic and
    // free of gravity, its body is not moved by forces either.
    col->setIsTrigger(true);
    auto* rb = root->AddComponent<engine::Rigidbody>();
    rb->setIsKinematic(true);
    rb->setUseGravity(false);
    auto* bullet = root->AddComponent<StraightBullet>();
    // The visible ball is a child, while the collider, body and script sit on the root, so the
    // script has to be handed the child's renderer.
    bullet->renderer = look->GetComponent<engine::MeshRenderer>();
    bullet->killEffect = kKillEffect;
    return root;
}

GameObject* BuildKillEffect(engine::Transform* parent) {
    GameObject* root = GameObject::Create("BulletKill", parent);
    auto* ps = root->AddComponent<engine::ParticleSystem>();
    ps->burstCount = 14;
    ps->duration = 0.2f;
    ps->startSpeed = {1.5f, 3.2f};
    ps->startSize = {0.08f, 0.16f};
    ps->startLifetime = {0.2f, 0.4f};
    ps->startColorMin = {1.0f, 0.55f, 0.2f, 1.0f};
    ps->startColorMax = {1.0f, 0.92f, 0.6f, 1.0f};
    ps->shapeAngle = 180.0f;
    ps->endSizeMultiplier = 0.2f;
    // Longer than the 0.4 upper limit of a particle's life, so the burst can fade before the
    // effect's time is up.
    root->AddComponent<PooledEffect>()->lifetime = 0.5f;
    return root;
}

}  // namespace

void EnsureRegistered() {
    // The three templates are registered together, so finding the holder's name stands for all of
    // them.
    if (engine::Templates::Exists(kHolder)) return;
    engine::Templates::Register(kHolder, BuildHolder);
    engine::Templates::Register(kBullet, BuildBullet);
    engine::Templates::Register(kKillEffect, BuildKillEffect);
}

}  // namespace CannonTemplates
