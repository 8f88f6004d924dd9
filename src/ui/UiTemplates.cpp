// Registers every template the ui folder builds, so scenes below it can instantiate them by path.
#include "ui/UiTemplates.h"
#include "common/ResourcesLoader.h"
#include "platform/core/Templates.h"
#include "ui/CanvasResolution.h"
#include "ui/TutorialInGame.h"
#include "ui/TutorialTop.h"
#include "ui/UISettings.h"

void RegisterUiTemplates() {
    UISettings::RegisterTemplates();
    engine::Templates::Register(ResourcesLoader::LoadTutorialTop(), TutorialTopManager::Build);
    engine::Templates::Register(ResourcesLoader::LoadTutorialInGame(), TutorialInGameManager::Build);
    engine::Templates::Register(ResourcesLoader::LoadCanvasResolution(), [](engine::Transform* parent) {
        auto* go = engine::GameObject::Create("CanvasResolution", parent);
        go->AddComponent<CanvasResolution>();
        return go;
    });
}
