// Building blocks for authored scenery: shared primitive meshes, shared flat-colour materials, and
// one call to put a coloured part under an object.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine { class MeshRenderer; }

namespace meshkit {

enum class Kind { Cube, Sphere, Cylinder, Cylinder8, Cylinder6, Cone, Cone6, Disc, Torus, Capsule, Octahedron, Chevron };  // Chevron: a flat arrow head in xy pointing +y

// One mesh per kind for the whole game: scenery parts share it and differ by transform.
std::shared_ptr<engine::Mesh> Shared(Kind kind);
// One material per colour, shader and glow, shared by every part painted alike.
std::shared_ptr<engine::Material> Paint(const glm::vec4& colour, const std::string& shader = "Lit",
                                        const glm::vec3& emission = glm::vec3(0.0f));

struct PartPose {
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 euler{0.0f};
    std::string shader = "Lit";
    glm::vec3 emission{0.0f};
};

// A child object with a mesh renderer; returns its renderer.
engine::MeshRenderer* Part(engine::Transform* parent, const std::string& name, Kind kind, const glm::vec4& colour,
                           const PartPose& layout);

// "#RRGGBB" to a colour; anything else gives the fallback.
glm::vec4 ParseColour(const std::string& text, const glm::vec4& fallback);

}  // namespace meshkit
