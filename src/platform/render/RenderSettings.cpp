// The scene-wide look's defaults (a soft daylight), and the reset back to them.
#include "platform/render/RenderSettings.h"
#include "platform/render/Material.h"

namespace engine {
namespace {
// Holds one set of starting values and gives it to the shared statics twice: at program start and
// again on each Reset. A new setting needs its value here, its definition below and a line in
// Reset, or a changed value would survive the reset.
struct Defaults {
    glm::vec4 ambientLight{0.62f, 0.68f, 0.80f, 1.0f};
    glm::vec4 ambientGroundColor{0.42f, 0.38f, 0.36f, 1.0f};
    bool fog = false;
    glm::vec4 fogColor{0.85f, 0.93f, 1.0f, 1.0f};
    float fogStartDistance = 20.0f;
    float fogEndDistance = 60.0f;
    float shadowStrength = 0.55f;
};
const Defaults kDefaults;
}  // namespace

std::shared_ptr<Material> RenderSettings::skybox;
glm::vec4 RenderSettings::ambientLight = kDefaults.ambientLight;
glm::vec4 RenderSettings::ambientGroundColor = kDefaults.ambientGroundColor;
bool RenderSettings::fog = kDefaults.fog;
glm::vec4 RenderSettings::fogColor = kDefaults.fogColor;
float RenderSettings::fogStartDistance = kDefaults.fogStartDistance;
float RenderSettings::fogEndDistance = kDefaults.fogEndDistance;
float RenderSettings::shadowStrength = kDefaults.shadowStrength;

void RenderSettings::Reset() {
    // The sky has no entry in Defaults: its default is no material, so this only drops the
    // pointer's share in the old one.
    skybox.reset();
    ambientLight = kDefaults.ambientLight;
    ambientGroundColor = kDefaults.ambientGroundColor;
    fog = kDefaults.fog;
    fogColor = kDefaults.fogColor;
    fogStartDistance = kDefaults.fogStartDistance;
    fogEndDistance = kDefaults.fogEndDistance;
    shadowStrength = kDefaults.shadowStrength;
}

}  // namespace engine
