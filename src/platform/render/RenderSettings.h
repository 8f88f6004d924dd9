// Scene-wide look: the sky material, the hemisphere ambient light and the optional fog.
#pragma once
#include <glm/glm.hpp>
#include <memory>

namespace engine {

class Material;

struct RenderSettings {
    // A "Sky" material ("_TopColor" / "_BottomColor"); used by cameras that clear to the skybox.
    static std::shared_ptr<Material> skybox;
    // Hemisphere ambient: light from above takes ambientLight, from below ambientGroundColor.
    static glm::vec4 ambientLight;
    static glm::vec4 ambientGroundColor;
    static bool fog;
    static glm::vec4 fogColor;
    static float fogStartDistance;
    static float fogEndDistance;
    // Darkness of blob shadows at contact (0 none, 1 black).
    static float shadowStrength;

    // Back to the defaults (tests, and scenes that want a clean start).
    static void Reset();
};

}  // namespace engine
