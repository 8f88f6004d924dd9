// Sky by league band; leagues past the ladder's end (the infinite league) wrap round the skies.
#include "battle/SkyboxController.h"
#include "battle/ArenaTemplates.h"
#include "platform/render/Camera.h"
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
    // A ladder shorter than the list of skies has no bands: the scene's own sky stays, as it does
    // at every start of the current ladder, so there is nothing worth a log line.
    if (!index) return;
    if (skyboxs[static_cast<size_t>(*index)]) engine::RenderSettings::skybox = skyboxs[static_cast<size_t>(*index)];
}

engine::GameObject* SkyboxController::CreateMenuCamera() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    cam->transform().setPosition({0, 6.2f, -7.8f});
    cam->transform().LookAt({0, -0.9f, 0.6f});
    // The menu's sky follows the league band, as the battle's does.
    cam->AddComponent<SkyboxController>()->skyboxs = arena::LeagueSkies();
    return cam;
}
