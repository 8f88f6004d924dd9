// Builds the blade variants: an extruded curved outline per arm, an accent edge, and a box collider along each arm.
#include "tops/BladeTemplates.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tops/DrawWing.h"
#include "tops/WingController.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

using engine::GameObject;

namespace BladeTemplates {
namespace {

glm::vec4 Hex(const nlohmann::json& row, const char* key, glm::vec4 fallback) {
    if (!row.contains(key) || !row[key].is_string()) return fallback;
    const std::string s = row[key].get<std::string>();
    unsigned v = 0;
    int used = 0;
    if (s.size() != 7 || s[0] != '#' || std::sscanf(s.c_str() + 1, "%6x%n", &v, &used) != 1 || used != 6) return fallback;
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
}

float Clamped(const nlohmann::json& row, const char* key, float fallback, float lo, float hi) {
    if (!row.contains(key) || !row[key].is_number()) return fallback;
    const float v = row[key].get<float>();
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

std::shared_ptr<engine::Material> Metal(glm::vec4 colour, float gloss) {
    auto m = engine::Material::Create("Lit", colour);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

}  // namespace

std::vector<Blade> Parse(const std::string& text) {
    std::vector<Blade> out;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("blades") || !doc["blades"].is_array()) {
        engine::LogError("Data/Blades has no blades list");
        return out;
    }
    for (const nlohmann::json& row : doc["blades"]) {
        if (!row.is_object()) {
            engine::Log("Data/Blades: a row that is not an object is skipped");
            continue;
        }
        Blade b;
        b.name = row.value("name", std::string("Blade ") + std::to_string(out.size() + 1));
        b.arms = static_cast<int>(Clamped(row, "arms", 2.0f, 1.0f, 8.0f));
        b.reach = Clamped(row, "reach", b.reach, kRootRadius + 0.2f, 1.4f);
        b.width = Clamped(row, "width", b.width, 0.04f, 0.5f);
        b.sweep = Clamped(row, "sweep", b.sweep, -80.0f, 80.0f);
        b.steel = Hex(row, "steel", b.steel);
        b.accent = Hex(row, "accent", b.accent);
        out.push_back(b);
    }
    return out;
}

const std::vector<Blade>& All() {
    static const std::vector<Blade> blades = [] {
        if (auto text = engine::Resources::LoadText("Data/Blades")) return Parse(*text);
        engine::LogError("Data/Blades is missing: blade-type bots have no blades");
        return std::vector<Blade>{};
    }();
    return blades;
}

std::vector<glm::vec2> ArmOutline(const Blade& b, int segments) {
    // The centre line curves back by `sweep` at the tip (quadratically, so the root leaves straight);
    // the arm tapers to a point, wider on the leading edge for a cutting look.
    std::vector<glm::vec2> lead, trail;
    const float length = b.reach - kRootRadius;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float r = kRootRadius + length * t;
        const float a = glm::radians(b.sweep) * t * t;
        const glm::vec2 c{r * std::sin(a), r * std::cos(a)};
        const glm::vec2 across{std::cos(a), -std::sin(a)};
        const float half = 0.5f * b.width * (1.0f - 0.92f * t * t);
        lead.push_back(c - across * half * 1.25f);
        trail.push_back(c + across * half * 0.75f);
    }
    std::vector<glm::vec2> outline(lead.begin(), lead.end());
    for (auto it = trail.rbegin(); it != trail.rend(); ++it) outline.push_back(*it);
    return outline;
}

namespace {
// Meshes and materials of every blade, made once for the whole run.
struct Parts {
    std::shared_ptr<engine::Mesh> arm, edge;
    std::shared_ptr<engine::Material> steel, accent;
};

const std::vector<Parts>& AllParts() {
    static const std::vector<Parts> parts = [] {
        std::vector<Parts> out;
        for (const Blade& b : All()) {
            Blade spine = b;
            spine.width = b.width * 0.35f;
            out.push_back({engine::Primitives::Extrude(ArmOutline(b), kThickness),
                           engine::Primitives::Extrude(ArmOutline(spine), kThickness * 1.6f), Metal(b.steel, 0.85f),
                           Metal(b.accent, 0.6f)});
        }
        return out;
    }();
    return parts;
}

// The band, arms and colliders of blade k under its (still empty) variant object.
void BuildVariant(GameObject* variant, size_t k) {
    static auto torus = engine::Primitives::Torus(0.46f, 0.05f, 40, 10);
    const Blade& b = All()[k];
    const auto& [arm, edge, steel, accent] = AllParts()[k];
    GameObject* band = GameObject::Create("Band", &variant->transform());
    band->transform().setLocalScale({1.08f, 1.3f, 1.08f});
    band->AddComponent<engine::MeshRenderer>(torus, accent);
    for (int i = 0; i < b.arms; ++i) {
        const float yaw = 360.0f * static_cast<float>(i) / static_cast<float>(b.arms);
        GameObject* a = GameObject::Create("Arm" + std::to_string(i + 1), &variant->transform());
        a->tag = "Blade";
        a->transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
        // The outline lies in xy; turned onto the table's plane it points out along the arm's +z.
        GameObject* look = GameObject::Create("Steel", &a->transform());
        look->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
        auto* mr = look->AddComponent<engine::MeshRenderer>(arm, steel);
        mr->castShadows = true;
        GameObject* stripe = GameObject::Create("Edge", &a->transform());
        stripe->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
        stripe->AddComponent<engine::MeshRenderer>(edge, accent);
        // One box along the chord from root to tip: the arm's reach is what the rules feel.
        const float tipAngle = glm::radians(b.sweep);
        const glm::vec2 tip{b.reach * std::sin(tipAngle), b.reach * std::cos(tipAngle)};
        const glm::vec2 mid = 0.5f * (tip + glm::vec2(0.0f, kRootRadius));
        const float chord = glm::length(tip - glm::vec2(0.0f, kRootRadius));
        GameObject* hitbox = GameObject::Create("BladeCollider", &a->transform());
        hitbox->tag = "Blade";
        hitbox->transform().setLocalPosition({mid.x, 0.0f, mid.y});
        hitbox->transform().setLocalEulerAngles({0.0f, glm::degrees(std::atan2(tip.x, tip.y - kRootRadius)), 0.0f});
        auto* box = hitbox->AddComponent<engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(b.width * 0.9f, 0.14f, chord));
        box->setFriction(0.05f);
        box->setBounciness(0.35f);
    }
}
}  // namespace

GameObject* AddVariants(GameObject* top) {
    GameObject* root = GameObject::Create("Blades", &top->transform());
    // Every bot carries a place for each of the ten blades until the set-up picks one; only the kept one is
    // ever built, so a battle's set-up does not make and throw away nine blades' arms and colliders.
    for (size_t k = 0; k < All().size(); ++k) {
        GameObject* variant = GameObject::Create("Blade" + std::to_string(k + 1), &root->transform());
        variant->SetActive(false);
        variant->transform().setLocalPosition({0.0f, 0.02f, 0.0f});
    }
    return root;
}

GameObject* KeepVariant(GameObject* top, int bladeId) {
    if (!top || top->transform().childCount() == 0) return nullptr;
    // The variants are the first child's children; a template that wraps them in a "Model" root is looked into.
    engine::Transform* holder = top->transform().GetChild(0);
    if (holder->gameObject().name == "Model" && holder->childCount() > 0) holder = holder->GetChild(0);
    const auto variants = holder->children();
    GameObject* kept = nullptr;
    for (size_t i = 0; i < variants.size(); ++i) {
        if (static_cast<int>(i) + 1 == bladeId) {
            kept = &variants[i]->gameObject();
            if (kept->transform().childCount() == 0 && i < All().size()) BuildVariant(kept, i);
            kept->SetActive(true);
        } else {
            GameObject::Destroy(&variants[i]->gameObject());
        }
    }
    if (kept) engine::EventLog::Emit("bot_blade", {{"bot", top->name}, {"bladeId", bladeId}, {"blade", kept->name}});
    return kept;
}

GameObject* FitBlade(GameObject* bot, int bladeId) {
    if (!bot) return nullptr;
    if (auto* dw = bot->GetComponent<DrawWing>()) GameObject::Destroy(dw);
    if (auto* wc = bot->GetComponent<WingController>()) GameObject::Destroy(wc);
    return KeepVariant(bot, bladeId);
}

}  // namespace BladeTemplates
