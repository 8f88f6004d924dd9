// The authored look of wings and strokes, and the templates built from it (pieces, debris, stroke line).
#pragma once
#include "platform/render/Material.h"
#include <memory>
#include <string>
#include <vector>

// Read once from "Data/WingLook"; anything missing keeps the built-in value.
struct WingLook {
    float pieceScale = 0.1f;
    float octahedronScale = 0.16f;
    glm::vec4 pieceColor{0.95f, 0.97f, 1.0f, 1.0f};
    glm::vec4 octahedronColor{1.0f, 0.85f, 0.29f, 1.0f};
    glm::vec4 glassColor{0.75f, 0.94f, 1.0f, 0.55f};
    std::vector<glm::vec4> rainbow;
    glm::vec4 lineColor{0.15f, 0.2f, 0.22f, 1.0f};
    float lineWidth = 0.12f;
    int debrisChips = 4;
    float debrisChipSize = 0.05f;
    float debrisChipMass = 1.0f;

    static const WingLook& Get();
    static void Reload();  // tests and tools that swap the assets folder
};

namespace WingTemplates {
inline const std::string kPoint = "Prefabs/Wings/WingPoint";
inline const std::string kOctahedron = "Prefabs/Wings/WingOctahedron";
inline const std::string kLine = "Prefabs/DrawLine/Line";
// Debris spawned where a wing breaks: a few loose chips.
std::vector<std::string> BrokenPoints();

// Registers every template above; cheap to call again.
void Register();
// Registers them only when the piece template is missing (components call this before first use).
void EnsureRegistered();

// The shared materials the templates use, so a scene can tint all pieces at once.
std::shared_ptr<engine::Material> PointMaterial();
std::shared_ptr<engine::Material> OctahedronMaterial();
std::shared_ptr<engine::Material> LineMaterial();
std::shared_ptr<engine::Material> RainbowLineMaterial();
std::shared_ptr<engine::Material> GlassMaterial();
std::vector<std::shared_ptr<engine::Material>> RainbowPalette();
}  // namespace WingTemplates
