// Shared scenery meshes and materials (scenery would otherwise cost a mesh and a material per part).
#include "battle/MeshKit.h"
#include "platform/render/MeshRenderer.h"
#include <cctype>
#include <cstdint>
#include <map>
#include <tuple>

namespace meshkit {

// Builds scenery from cached resources: each mesh is made on the first request for its kind, each
// material on the first request for its exact colour, shader and glow, and Part joins the two on a
// new child object. The static caches hold their entries until the program ends. Because callers
// receive the shared object itself, editing a returned mesh or material changes every part that
// uses it.
std::shared_ptr<engine::Mesh> Shared(Kind kind) {
    static std::map<Kind, std::shared_ptr<engine::Mesh>> cache;
    auto& slot = cache[kind];
    if (slot) return slot;
    using namespace engine::Primitives;
    switch (kind) {
        case Kind::Cube: slot = Cube(); break;
        case Kind::Sphere: slot = Sphere(12); break;
        case Kind::Cylinder: slot = Cylinder(40); break;
        case Kind::Cylinder8: slot = Cylinder(8); break;
        case Kind::Cylinder6: slot = Cylinder(6); break;
        case Kind::Cone: slot = Cone(20); break;
        case Kind::Cone6: slot = Cone(6); break;
        case Kind::Disc: slot = Disc(48); break;
        case Kind::Torus: slot = Torus(0.5f, 0.02f, 48, 8); break;
        case Kind::Capsule: slot = Capsule(14, 2.0f); break;
        case Kind::Octahedron: slot = Octahedron(); break;
        case Kind::Chevron:
            slot = Extrude({{-0.5f, -0.2f}, {0.0f, 0.3f}, {0.5f, -0.2f}, {0.5f, -0.45f}, {0.0f, 0.05f}, {-0.5f, -0.45f}}, 0.1f);
            break;
    }
    return slot;
}

std::shared_ptr<engine::Material> Paint(const glm::vec4& c, const std::string& shader, const glm::vec3& emission) {
    using Key = std::tuple<float, float, float, float, std::string, float, float, float>;
    static std::map<Key, std::shared_ptr<engine::Material>> cache;
    // Floats are compared exactly, so alpha 0.5 and 0.501 make two materials.
    Key key{c.r, c.g, c.b, c.a, shader, emission.r, emission.g, emission.b};
    auto& slot = cache[key];
    if (!slot) {
        slot = engine::Material::Create(shader, c);
        slot->emission = emission;
        // Set once at creation; an alpha of exactly 1 leaves the flag as Create made it.
        if (c.a < 1.0f) slot->transparent = true;
    }
    return slot;
}

engine::MeshRenderer* Part(engine::Transform* parent, const std::string& name, Kind kind, const glm::vec4& colour,
                           const PartPose& layout) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().setLocalPosition(layout.position);
    go->transform().setLocalScale(layout.scale);
    go->transform().setLocalEulerAngles(layout.euler);
    return go->AddComponent<engine::MeshRenderer>(Shared(kind), Paint(colour, layout.shader, layout.emission));
}

glm::vec4 ParseColour(const std::string& text, const glm::vec4& fallback) {
    // The length test also turns away "#RGB" and forms with an alpha pair.
    if (text.size() != 7 || text[0] != '#') return fallback;
    for (size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return fallback;
    // The digit check above means stoul cannot throw here, and six digits fit 32 bits: "#FF8000"
    // is passed on as 0xFF8000.
    return engine::ColorFromHex(static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16)));
}

}  // namespace meshkit
