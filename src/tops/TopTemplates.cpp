// Builds tops from procedural meshes: a disc body with a rim, a cap and a metal tip, on one spinning body.
#include "tops/TopTemplates.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "common/RunSettings.h"
#include "tops/AutoplayFinger.h"
#include "tops/BladeTemplates.h"
#include "tops/BotMovement.h"
#include "tops/DrawWing.h"
#include "tops/Hit.h"
#include "tops/PlayerMovement.h"
#include "tops/RotateObject.h"
#include "tops/SparkEffectController.h"
#include "tops/Spinner.h"
#include "tops/Turn.h"
#include "tops/Upgrade.h"
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

using engine::GameObject;

namespace TopTemplates {
namespace {

struct Look {
    glm::vec4 body{0.24f, 0.55f, 0.94f, 1.0f}, trim{1, 1, 1, 1}, cap{1.0f, 0.78f, 0.24f, 1.0f}, wing{0.9f, 0.96f, 1.0f, 1.0f};
    float speed = 3.0f, acceleration = 2.0f, timeDelayAttack = 0.8f, mass = 1.0f, turnSpeed = 10.0f, forceBody = 3.0f;
    bool boss = false;  // spiked crown and a second rim, so a boss reads as one from across the table
    float drag = 0.35f;  // how soon a knocked top stops sliding on the near-frictionless table
    // The shape knobs of the kit: body outline and size, rim, cap and tip shapes, spikes, surface.
    int sides = 40;            // the disc's outline: 40 reads round, 5..12 give faceted bodies
    float radius = 1.0f;       // disc width, times the standard
    float height = 0.16f;
    float rim = 1.2f;          // rim thickness
    std::string capShape = "dome", tip = "cone";  // dome, cone, gem, flat, crown; cone, ball, needle
    int spikes = 0;            // blades standing out of the rim
    int stripe = 1;            // rings painted on the disc
    float gloss = 0.4f, rimLight = 0.0f;
    std::optional<glm::vec4> glow;  // emissive cap and stripe
    std::optional<glm::vec4> halo;  // a glowing ring floating round the body
};

glm::vec4 Hex(const nlohmann::json& j, const char* key, glm::vec4 fallback) {
    if (!j.contains(key) || !j[key].is_string()) return fallback;
    std::string s = j[key].get<std::string>();
    if (s.size() != 7 || s[0] != '#') return fallback;
    unsigned v = 0;
    if (std::sscanf(s.c_str() + 1, "%06x", &v) != 1) return fallback;
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
}

Look ReadLook(const nlohmann::json& j) {
    Look l;
    l.body = Hex(j, "body", l.body);
    l.trim = Hex(j, "trim", l.trim);
    l.cap = Hex(j, "cap", l.cap);
    l.wing = Hex(j, "wing", l.wing);
    l.speed = j.value("speed", l.speed);
    l.acceleration = j.value("acceleration", l.acceleration);
    l.timeDelayAttack = j.value("timeDelayAttack", l.timeDelayAttack);
    l.mass = j.value("mass", l.mass);
    l.turnSpeed = j.value("turnSpeed", l.turnSpeed);
    l.forceBody = j.value("forceBody", l.forceBody);
    l.boss = j.value("boss", false);
    l.drag = j.value("drag", l.drag);
    l.sides = std::clamp(j.value("sides", l.sides), 3, 64);
    l.radius = std::clamp(j.value("radius", l.radius), 0.6f, 1.2f);
    l.height = std::clamp(j.value("height", l.height), 0.06f, 0.3f);
    l.rim = std::clamp(j.value("rim", l.rim), 0.3f, 2.5f);
    l.capShape = j.value("capShape", l.capShape);
    l.tip = j.value("tip", l.tip);
    l.spikes = std::clamp(j.value("spikes", l.spikes), 0, 16);
    l.stripe = std::clamp(j.value("stripe", l.stripe), 0, 3);
    l.gloss = std::clamp(j.value("gloss", l.gloss), 0.0f, 1.0f);
    l.rimLight = std::clamp(j.value("rimLight", l.rimLight), 0.0f, 1.0f);
    if (j.contains("glow")) l.glow = Hex(j, "glow", l.cap);
    if (j.contains("halo")) l.halo = Hex(j, "halo", l.trim);
    return l;
}

struct Tunables {
    nlohmann::json doc = nlohmann::json::object();
    float playerSpeed = 8.0f, playerMass = 1.0f, playerTurnSpeed = 12.0f, wingScale = 1.1f, playerDrag = 0.35f;
    glm::vec3 playerSpawn{0, 0.45f, -2.2f}, botSpawn{0, 0.45f, 2.2f};
};

const Tunables& Get() {
    static Tunables t = [] {
        Tunables x;
        if (auto text = engine::Resources::LoadText("Data/TopLook")) {
            try {
                x.doc = nlohmann::json::parse(*text);
                x.playerSpeed = x.doc.value("player_speed", x.playerSpeed);
                x.playerMass = x.doc.value("player_mass", x.playerMass);
                x.playerDrag = x.doc.value("player_drag", x.playerDrag);
                x.playerTurnSpeed = x.doc.value("player_turnSpeed", x.playerTurnSpeed);
                x.wingScale = x.doc.value("wing_scale", x.wingScale);
                auto v3 = [](const nlohmann::json& a, glm::vec3 d) {
                    return a.is_array() && a.size() == 3 ? glm::vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>()) : d;
                };
                x.playerSpawn = v3(x.doc.value("player_spawn", nlohmann::json()), x.playerSpawn);
                x.botSpawn = v3(x.doc.value("bot_spawn", nlohmann::json()), x.botSpawn);
            } catch (const std::exception& e) {
                engine::LogError(std::string("Data/TopLook does not parse: ") + e.what());
            }
        }
        return x;
    }();
    return t;
}


// Meshes are shared between every top that uses the same outline or shape.
std::shared_ptr<engine::Mesh> CylinderOf(int sides) {
    static std::map<int, std::shared_ptr<engine::Mesh>> cache;
    auto& m = cache[sides];
    if (!m) m = engine::Primitives::Cylinder(sides);
    return m;
}

// The visual model, shared by battle tops and previews: one disc body, a rim, a cap and a tip, then the
// extras a look asks for (spikes, painted rings, a halo). Every part stays within the standard collider.
GameObject* BuildModel(GameObject* top, const Look& look) {
    GameObject* model = GameObject::Create("Model", &top->transform());
    static auto sphere = engine::Primitives::Sphere(24);
    static auto cone = engine::Primitives::Cone(32);
    static auto gem = engine::Primitives::Octahedron();
    static auto torus = engine::Primitives::Torus(0.46f, 0.07f, 40, 12);
    static auto thinTorus = engine::Primitives::Torus(0.46f, 0.025f, 48, 8);
    static auto hub = engine::Primitives::Cylinder(24);
    const float r = 0.92f * look.radius, h = look.height;
    const glm::vec3 glow = look.glow ? glm::vec3(*look.glow) * 0.55f : glm::vec3(0.0f);
    // Faceted bodies are turned so a flat side faces the camera at rest, which reads as intended.
    Part(model, "Disc", CylinderOf(look.sides), look.body, {0, 0.02f, 0}, {r, h, r}, {0, 180.0f / look.sides, 0}, true,
         look.gloss, look.rimLight);
    Part(model, "Rim", torus, look.trim, {0, 0.02f, 0}, {look.radius, look.rim, look.radius}, {0, 0, 0}, false, 0.7f, look.rimLight);
    Part(model, "Hub", hub, look.trim, {0, 0.02f + h * 0.5f + 0.03f, 0}, {0.42f, 0.1f, 0.42f}, {0, 0, 0}, false, look.gloss);
    const float capY = 0.02f + h * 0.5f + 0.08f;
    if (look.capShape == "cone")
        Part(model, "Cap", cone, look.cap, {0, capY + 0.06f, 0}, {0.34f, 0.26f, 0.34f}, {0, 0, 0}, false, 0.8f, look.rimLight, glow);
    else if (look.capShape == "gem")
        Part(model, "Cap", gem, look.cap, {0, capY + 0.06f, 0}, {0.36f, 0.34f, 0.36f}, {0, 22.5f, 0}, false, 0.95f, look.rimLight, glow);
    else if (look.capShape == "flat")
        Part(model, "Cap", hub, look.cap, {0, capY, 0}, {0.5f, 0.06f, 0.5f}, {0, 0, 0}, false, 0.8f, look.rimLight, glow);
    else if (look.capShape == "crown") {
        Part(model, "Cap", hub, look.cap, {0, capY, 0}, {0.4f, 0.08f, 0.4f}, {0, 0, 0}, false, 0.9f, look.rimLight, glow);
        for (int i = 0; i < 5; ++i) {
            const float a = glm::radians(72.0f * i);
            Part(model, "CrownPoint", cone, look.cap, {0.14f * std::cos(a), capY + 0.09f, 0.14f * std::sin(a)},
                 {0.09f, 0.14f, 0.09f}, {0, 0, 0}, false, 0.9f, look.rimLight, glow);
        }
    } else {
        Part(model, "Cap", sphere, look.cap, {0, capY - 0.01f, 0}, {0.34f, 0.22f, 0.34f}, {0, 0, 0}, false, 0.8f, look.rimLight, glow);
    }
    for (int i = 0; i < look.stripe; ++i) {
        const float s = 0.7f - 0.16f * i;
        Part(model, "Stripe", CylinderOf(look.sides), i % 2 ? look.trim : look.cap, {0, 0.02f + h * 0.5f + 0.004f * (i + 1), 0},
             {r * s, 0.01f, r * s}, {0, 180.0f / look.sides, 0}, false, look.gloss, 0.0f, glow);
    }
    for (int i = 0; i < look.spikes; ++i) {
        const float a = glm::radians(360.0f * i / look.spikes + 90.0f / std::max(1, look.spikes));
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        // Lying flat and pointing outwards from the rim, like blades of a saw: the cone's apex turned from up
        // to +x, then round the axis to its place.
        Part(model, "Spike", cone, look.trim, dir * (0.47f * look.radius + 0.04f) + glm::vec3(0, 0.02f, 0), {0.1f, 0.18f, 0.07f},
             {0.0f, -glm::degrees(a), -90.0f}, false, 0.85f, look.rimLight);
    }
    if (look.halo)
        Part(model, "Halo", thinTorus, *look.halo, {0, 0.02f + h * 0.5f + 0.1f, 0}, {look.radius * 0.82f, 1.0f, look.radius * 0.82f},
             {0, 0, 0}, false, 1.0f, 0.0f, glm::vec3(*look.halo) * 0.9f);
    // The body narrows from the disc to the tip, as its collider does.
    const float skirtTop = 0.02f - h * 0.5f, skirtR = std::min(r, 0.92f);
    Part(model, "Skirt", cone, look.body, {0, (skirtTop - 0.3f) * 0.5f, 0}, {skirtR, skirtTop + 0.3f, skirtR}, {180, 0, 0}, false,
         look.gloss);
    const glm::vec4 steel(0.78f, 0.8f, 0.84f, 1.0f);
    if (look.tip == "ball")
        Part(model, "Tip", sphere, steel, {0, -0.17f, 0}, {0.22f, 0.22f, 0.22f}, {0, 0, 0}, false, 0.9f);
    else if (look.tip == "needle")
        Part(model, "Tip", cone, steel, {0, -0.22f, 0}, {0.16f, 0.34f, 0.16f}, {180, 0, 0}, false, 0.95f);
    else
        Part(model, "Tip", cone, steel, {0, -0.2f, 0}, {0.3f, 0.28f, 0.3f}, {180, 0, 0}, false, 0.9f);
    if (look.boss) {
        static auto outerRim = engine::Primitives::Torus(0.5f, 0.05f, 40, 10);
        Part(model, "BossRim", outerRim, look.cap, {0, 0.07f, 0}, {1, 1.4f, 1}, {0, 0, 0}, false, 0.8f);
        for (int i = 0; i < 6; ++i) {
            const float a = glm::radians(60.0f * static_cast<float>(i));
            Part(model, "BossSpike", cone, look.trim, {0.16f * std::cos(a), 0.3f, 0.16f * std::sin(a)}, {0.09f, 0.2f, 0.09f},
                 {0, 0, 0}, false, 0.9f);
        }
    }
    return model;
}

std::shared_ptr<engine::Material> WingMaterial(const Look& look) {
    auto m = engine::Material::Create("Lit", look.wing);
    m->SetFloat("_Glossiness", 0.6f);
    return m;
}

GameObject* BuildTop(const std::string& name, const Look& look, bool isPlayer, engine::Transform* parent) {
    const Tunables& t = Get();
    GameObject* top = GameObject::Create(name, parent);
    top->tag = isPlayer ? "Player" : "Bot";
    top->transform().setPosition(isPlayer ? t.playerSpawn : t.botSpawn);
    if (!isPlayer) top->transform().setEulerAngles({0, 180, 0});

    if (!isPlayer) BladeTemplates::AddVariants(top);
    GameObject* model = BuildModel(top, look);

    // One body of child colliders: the disc (tagged as the body) and the tip it spins on.
    GameObject* body = GameObject::Create("BodyCollider", &top->transform());
    body->tag = "Body";
    auto* disc = body->AddComponent<engine::CylinderCollider>();
    disc->setRadius(0.47f);
    disc->setHeight(0.3f);
    disc->setCenter({0, 0.05f, 0});
    disc->setFriction(0.05f);
    disc->setBounciness(0.35f);
    // Under the disc the body narrows to the tip like a real top's, so a top whose tip has gone over the
    // edge slides off it: with a flat underside it came to rest on the edge, its centre beyond it, and a
    // finger pulling it home only pressed the tip against the table's side (out of every bot's reach, the
    // battle never ended). Pulled hard enough, it rides back up over the edge instead.
    GameObject* skirt = GameObject::Create("SkirtCollider", &top->transform());
    skirt->tag = "Body";
    std::vector<glm::vec3> cone;
    for (int k = 0; k < 24; ++k) {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / 24.0f;
        cone.push_back({0.47f * std::cos(a), -0.1f, 0.47f * std::sin(a)});
        cone.push_back({0.14f * std::cos(a), -0.34f, 0.14f * std::sin(a)});
    }
    skirt->AddComponent<engine::MeshCollider>(std::move(cone))->setFriction(0.05f);
    GameObject* tip = GameObject::Create("TipCollider", &top->transform());
    tip->tag = "Body";
    auto* tipCol = tip->AddComponent<engine::SphereCollider>();
    tipCol->setRadius(0.12f);
    tipCol->setCenter({0, -0.3f, 0});
    tipCol->setFriction(0.02f);

    auto* rb = top->AddComponent<engine::Rigidbody>();
    rb->setMass(isPlayer ? t.playerMass : look.mass);
    rb->setDrag(isPlayer ? t.playerDrag : look.drag);
    rb->setAngularDrag(0.05f);
    rb->setConstraints(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);
    rb->setCenterOfMass({0, -0.1f, 0});

    top->AddComponent<Spinner>();
    auto* turn = top->AddComponent<Turn>();
    turn->turnSpeed = isPlayer ? t.playerTurnSpeed : look.turnSpeed;
    auto* hit = top->AddComponent<Hit>();
    hit->forceAttackToBody = look.forceBody;
    top->AddComponent<Upgrade>();
    DrawWing::AddTo(top, {0.42f, 0.06f, 0.0f}, t.wingScale, WingMaterial(look));
    if (isPlayer) {
        auto* pm = top->AddComponent<PlayerMovement>();
        pm->ModelTransform = &model->transform();
        pm->speed = t.playerSpeed;
        if (const autoplay::Profile* profile = autoplay::FindProfile(RunSettings::autoplay)) {
            auto* finger = top->AddComponent<AutoplayFinger>();
            finger->profile = profile;
        }
    } else {
        auto* bm = top->AddComponent<BotMovement>();
        bm->ModelTransform = &model->transform();
        bm->speed = look.speed;
        bm->acceleration = look.acceleration;
        bm->timeDelayAttack = look.timeDelayAttack;
        GameObject* sparks = GameObject::Create("Sparks", &top->transform());
        auto* ps = sparks->AddComponent<engine::ParticleSystem>();
        ps->looping = true;
        auto* spark = sparks->AddComponent<SparkEffectController>();
        spark->sparkEF = ps;
    }
    return top;
}

}  // namespace

GameObject* Part(GameObject* parent, const char* name, std::shared_ptr<engine::Mesh> mesh, glm::vec4 colour,
                 glm::vec3 pos, glm::vec3 scale, glm::vec3 euler, bool shadow, float gloss, float rimLight, glm::vec3 emission) {
    GameObject* g = GameObject::Create(name, &parent->transform());
    g->transform().setLocalPosition(pos);
    g->transform().setLocalScale(scale);
    g->transform().setLocalEulerAngles(euler);
    auto mat = engine::Material::Create("Lit", colour);
    mat->SetFloat("_Glossiness", gloss);
    if (rimLight > 0.0f) {
        mat->SetFloat("_RimStrength", rimLight);
        mat->SetFloat("_RimPower", 2.5f);
    }
    mat->emission = emission;
    auto* mr = g->AddComponent<engine::MeshRenderer>(mesh, mat);
    mr->castShadows = shadow;
    return g;
}

namespace {
// A skin's whole look (colours and shape) with a bot's stats and flags laid over it.
nlohmann::json SkinAsBot(const nlohmann::json& skin, const nlohmann::json& bot) {
    nlohmann::json merged = skin;
    merged.erase("challenger");
    for (auto it = bot.begin(); it != bot.end(); ++it)
        if (!skin.contains(it.key())) merged[it.key()] = it.value();
    return merged;
}
}  // namespace

void RegisterAll() {
    const Tunables& t = Get();
    auto players = t.doc.value("player", nlohmann::json::object());
    if (players.empty()) players["Top1"] = nlohmann::json::object();
    for (auto it = players.begin(); it != players.end(); ++it) {
        std::string id = it.key();
        Look look = ReadLook(it.value());
        engine::Templates::Register("Prefabs/Tops/" + id,
                                    [id, look](engine::Transform* parent) { return BuildTop(id, look, true, parent); });
        // A challenger skin is fought as a bot before it is won, looking as it will when worn, with its own stats.
        if (it.value().contains("challenger") && it.value()["challenger"].is_object()) {
            Look botLook = ReadLook(SkinAsBot(it.value(), it.value()["challenger"]));
            engine::Templates::Register("Prefabs/Bots/" + id,
                                        [id, botLook](engine::Transform* parent) { return BuildTop(id, botLook, false, parent); });
        }
    }
    auto bots = t.doc.value("bots", nlohmann::json::object());
    for (auto it = bots.begin(); it != bots.end(); ++it) {
        std::string id = it.key();
        // A bot row named like a skin (the challengers, also endless bosses) keeps its stats and wears the skin.
        Look look = ReadLook(players.contains(id) ? SkinAsBot(players[id], it.value()) : it.value());
        engine::Templates::Register("Prefabs/Bots/" + id,
                                    [id, look](engine::Transform* parent) { return BuildTop(id, look, false, parent); });
    }
}

namespace {
// A skin's look, else a bot's (the bracket shows the competitors' models), else the default top's.
Look DisplayLook(const std::string& topId) {
    const Tunables& t = Get();
    for (const char* section : {"player", "bots"}) {
        auto looks = t.doc.value(section, nlohmann::json::object());
        if (looks.contains(topId)) return ReadLook(looks[topId]);
    }
    return Look{};
}
}  // namespace

SkinColours Colours(const std::string& topId) {
    const Look look = DisplayLook(topId);
    return {look.body, look.trim, look.cap, look.wing};
}

GameObject* BuildPreview(const std::string& topId, engine::Transform* parent) {
    const Tunables& t = Get();
    const Look look = DisplayLook(topId);
    GameObject* top = GameObject::Create("PreviewTop", parent);
    top->tag = "Player";  // the wing builder follows the player's drawing on this top
    BuildModel(top, look);
    DrawWing::AddTo(top, {0.42f, 0.06f, 0.0f}, t.wingScale, WingMaterial(look));
    auto* spin = top->AddComponent<RotateObject>();
    spin->rotateSpeed = 800.0f;
    return top;
}

}  // namespace TopTemplates
