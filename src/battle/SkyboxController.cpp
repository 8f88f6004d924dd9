// Sky by league band; leagues past the ladder's end (the infinite league) wrap round the skies.
#include "battle/SkyboxController.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSettings.h"
#include "state/Config.h"
#include "state/Data.h"

std::optional<int> SkyboxController::SkyIndex(int currentLevel, int maxLevel, int count) {
    if (count <= 0) return std::nullopt;
    int band = maxLevel / count;
    if (band <= 0) return std::nullopt;
    int index = (currentLevel / band) % count;
    if (index < 0) index += count;
    return index;
}

void SkyboxController::Start() {
    std::optional<int> index = SkyIndex(Data::CurrentLevel(), Quorvane::Config::maxLevel, static_cast<int>(skyboxs.size()));
    if (!index) {
        engine::Log("sky: no band for this league ladder, keeping the default sky");
        return;
    }
    if (skyboxs[static_cast<size_t>(*index)]) engine::RenderSettings::skybox = skyboxs[static_cast<size_t>(*index)];
}
