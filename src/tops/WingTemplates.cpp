// The authored look of wings and strokes, and the templates built from it.
#include "tops/WingTemplates.h"
#include "tops/DebrisChip.h"
#include "tops/Layers.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Templates.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include <nlohmann/json.hpp>
#include <optional>

using engine::GameObject;

namespace {
// Reads six hex digits with an optional leading '#': "#FF9F1C" loses its mark and becomes
// 0xFF9F1C. Any other length, or a value that is not a string, gives none, so the caller keeps
// what it had. The digits are checked before std::stoul, which throws when it finds no number.
std::optional<glm::vec4> ParseHex(const nlohmann::json& j, float alpha = 1.0f) {
    if (!j.is_string()) return std::nullopt;
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
    return engine::ColorFromHex(static_cast<std::uint32_t>(std::stoul(s, nullptr, 16)), alpha);
}

// Starts from the built-in look and overwrites one field at a time, so a missing or mistyped entry
// costs that field alone. A missing text returns the defaults silently; one that is not a JSON
// object also logs.
WingLook Load() {
    WingLook look;
    look.rainbow = {engine::ColorFromHex(0xFF4D4D), engine::ColorFromHex(0xFF9F1C), engine::ColorFromHex(0xFFE14D),
                    engine::ColorFromHex(0x4CD964), engine::ColorFromHex(0x27D3F5), engine::ColorFromHex(0x5B6CFF),
                    engine::ColorFromHex(0xB45CFF)};
    auto text = engine::Resources::TryLoadText("Data/WingLook");
    if (!text) return look;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        engine::LogError("Data/WingLook does not parse; the built-in wing look is used");
        return look;
    }
    auto num = [&](const char* k, float& out) { if (j.contains(k) && j[k].is_number()) out = j[k].get<float>(); };
    auto col = [&](const char* k, glm::vec4& out, float alpha = 1.0f) {
        if (j.contains(k)) if (auto c = ParseHex(j[k], alpha)) out = *c;
    };
    num("pieceScale", look.pieceScale);
    num("octahedronScale", look.octahedronScale);
    num("lineWidth", look.lineWidth);
    num("debrisChipSize", look.debrisChipSize);
    num("debrisChipMass", look.debrisChipMass);
    // Only a whole number counts here: 4.5 is passed over and the default stays.
    if (j.contains("debrisChips") && j["debrisChips"].is_number_integer()) look.debrisChips = j["debrisChips"].get<int>();
    col("pieceColor", look.pieceColor);
    col("octahedronColor", look.octahedronColor);
    col("lineColor", look.lineColor);
    // Alpha is read before the colour because ParseHex needs it, and written again afterwards so
    // that it counts even when glassColor is absent or malformed. With glassAlpha 0.3 and no
    // glassColor, the built-in tint stays and its alpha goes from 0.55 to 0.3.
    float glassAlpha = look.glassColor.a;
    num("glassAlpha", glassAlpha);
    col("glassColor", look.glassColor, glassAlpha);
    look.glassColor.a = glassAlpha;
    if (j.contains("rainbow") && j["rainbow"].is_array()) {
        // Bad entries are skipped and the good ones close up, so the palette can be shorter than
        // the array; if none is good, the built-in one stays.
        std::vector<glm::vec4> palette;
        for (auto& c : j["rainbow"])
            if (auto v = ParseHex(c)) palette.push_back(*v);
        if (!palette.empty()) look.rainbow = palette;
    }
    return look;
}

std::optional<WingLook>& Cached() {
    static std::optional<WingLook> look;
    return look;
}

struct Shared {
    std::shared_ptr<engine::Mesh> sphere, octahedron, chip;
    std::shared_ptr<engine::Material> point, octa, line, rainbowLine, glass;
    std::vector<std::shared_ptr<engine::Material>> palette;
};

// Builds the shared meshes and materials on first use, from the look of that moment. The sphere
// doubles as the built flag, so emptying the struct is enough to have everything made again.
Shared& Assets() {
    static Shared s;
    if (!s.sphere) {
        const WingLook& look = WingLook::Get();
        s.sphere = engine::Primitives::Sphere(12);
        s.octahedron = engine::Primitives::Octahedron();
        s.chip = engine::Primitives::Octahedron();
        s.point = engine::Material::Create("Lit", look.pieceColor);
        s.point->name = "WingPoint";
        s.octa = engine::Material::Create("Lit", look.octahedronColor);
        s.octa->name = "WingOctahedron";
        s.line = engine::Material::Create("Line", look.lineColor);
        s.line->name = "DrawLine";
        s.rainbowLine = engine::Material::Create("Line", glm::vec4(1.0f));
        s.rainbowLine->name = "DrawLineRainbow";
        s.glass = engine::Material::Create("Lit", look.glassColor);
        s.glass->name = "WingGlass";
        s.glass->transparent = true;
        s.glass->renderQueue = 3000;
        for (size_t i = 0; i < look.rainbow.size(); ++i) {
            auto m = engine::Material::Create("Lit", look.rainbow[i]);
            m->name = "WingRainbow" + std::to_string(i);
            s.palette.push_back(m);
        }
    }
    return s;
}

GameObject* MakePiece(engine::Transform* parent, const char* name, const std::shared_ptr<engine::Mesh>& mesh,
                      const std::shared_ptr<engine::Material>& mat, float scale) {
    GameObject* go = GameObject::Create(name, parent);
    go->tag = "Wing";
    go->layer = Layers::Wing;
    go->transform().setLocalScale(glm::vec3(scale));
    go->AddComponent<engine::MeshRenderer>(mesh, mat);
    return go;
}

// A burst of chips around the break point; the break recolours them in the broken piece's material.
GameObject* MakeDebris(engine::Transform* parent, int variant) {
    const WingLook& look = WingLook::Get();
    Shared& a = Assets();
    GameObject* root = GameObject::Create("BrokenPoint", parent);
    // The variant shifts the configured count: with 4 chips, variants 0, 1 and 2 give 3, 4 and 5.
    // The floor keeps one chip even when the configured count is 0 or negative.
    int chips = std::max(1, look.debrisChips + variant - 1);
    for (int i = 0; i < chips; ++i) {
        // Spreads the chips evenly over a full turn and rotates the ring by 0.7 radians per
        // variant. With 4 chips and variant 1 the angles are about 0.70, 2.27, 3.84 and 5.41.
        float ang = 6.2831853f * static_cast<float>(i) / static_cast<float>(chips) + 0.7f * static_cast<float>(variant);
        GameObject* chip = GameObject::Create("Chip", &root->transform());
        chip->layer = Layers::Debris;
        chip->transform().setLocalPosition(glm::vec3(std::cos(ang), 0.4f, std::sin(ang)) * look.debrisChipSize);
        chip->transform().setLocalEulerAngles({35.0f * static_cast<float>(i), 20.0f * static_cast<float>(variant), 0.0f});
        chip->transform().setLocalScale(glm::vec3(look.debrisChipSize));
        chip->AddComponent<engine::MeshRenderer>(a.chip, a.point);
        chip->AddComponent<DebrisChip>();
    }
    return root;
}
}  // namespace

// The reference points into the cached look, so it must not be kept across Reload, which destroys
// that object.
const WingLook& WingLook::Get() {
    if (!Cached()) Cached() = Load();
    return *Cached();
}

// Both caches go together because the materials take their colours from the look. Materials handed
// out earlier stay with their holders; later calls get new ones.
void WingLook::Reload() {
    Cached().reset();
    Assets() = Shared{};
}

namespace WingTemplates {

std::vector<std::string> BrokenPoints() {
    return {"Prefabs/Wings/BrokenPoint_0", "Prefabs/Wings/BrokenPoint_1", "Prefabs/Wings/BrokenPoint_2"};
}

void Register() {
    // The factories fetch assets and look when they run, not when they are registered, so pieces
    // spawned after a Reload wear the new look without registering again.
    engine::Templates::Register(kPoint, [](engine::Transform* parent) {
        Shared& a = Assets();
        return MakePiece(parent, "WingPoint", a.sphere, a.point, WingLook::Get().pieceScale);
    });
    engine::Templates::Register(kOctahedron, [](engine::Transform* parent) {
        Shared& a = Assets();
        return MakePiece(parent, "WingOctahedron", a.octahedron, a.octa, WingLook::Get().octahedronScale);
    });
    auto broken = BrokenPoints();
    // The position in the list becomes the variant.
    for (size_t i = 0; i < broken.size(); ++i)
        engine::Templates::Register(broken[i], [i](engine::Transform* parent) { return MakeDebris(parent, static_cast<int>(i)); });
    engine::Templates::Register(kLine, [](engine::Transform* parent) {
        GameObject* go = GameObject::Create("Line", parent);
        auto* lr = go->AddComponent<engine::LineRenderer>();
        lr->material = Assets().line;
        lr->startWidth = lr->endWidth = WingLook::Get().lineWidth;
        lr->numCapVertices = 4;
        lr->SetPositions({glm::vec3(0.0f), glm::vec3(0.0f)});
        return go;
    });
}

void EnsureRegistered() {
    if (!engine::Templates::Exists(kPoint) || !engine::Templates::Exists(kLine)) Register();
}

std::shared_ptr<engine::Material> PointMaterial() { return Assets().point; }
std::shared_ptr<engine::Material> OctahedronMaterial() { return Assets().octa; }
std::shared_ptr<engine::Material> LineMaterial() { return Assets().line; }
std::shared_ptr<engine::Material> RainbowLineMaterial() { return Assets().rainbowLine; }
std::shared_ptr<engine::Material> GlassMaterial() { return Assets().glass; }
// The vector is a copy but its materials are the shared ones, so tinting an element reaches every
// other user of that material.
std::vector<std::shared_ptr<engine::Material>> RainbowPalette() { return Assets().palette; }

}  // namespace WingTemplates
