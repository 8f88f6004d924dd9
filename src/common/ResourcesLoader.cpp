// Resource paths of the game and their loads through the engine.
#include "common/ResourcesLoader.h"
#include "common/SkinSelection.h"
#include "platform/core/Services.h"
#include "platform/audio/Audio.h"
#include "platform/content/Resources.h"
#include "platform/core/Templates.h"

// Turns names and level numbers into resource paths. Sounds, wing data and upgrade data are loaded
// at once and come back as content, while levels, tops and panels come back as template paths for
// the caller to instantiate. Sound and wing names are passed bare, since the folder is added here.
std::shared_ptr<engine::AudioClip> ResourcesLoader::LoadSound(const std::string& name) {
    return engine::Audio::LoadClip("Sounds/" + name);
}

std::optional<std::string> ResourcesLoader::LoadWingData(int level) {
    return engine::Resources::LoadText("Data/Wings/wing_" + std::to_string(level));
}

std::optional<std::string> ResourcesLoader::LoadWingDataByName(const std::string& name) {
    return engine::Resources::LoadText("Data/Wings/" + name);
}

ResourcesLoader::Texts ResourcesLoader::LoadAllWingsData() { return engine::Resources::LoadAllTexts("Data/Wings"); }

std::optional<std::string> ResourcesLoader::LoadWingDataByName_2(const std::string& name) {
    return engine::Resources::LoadText("Data/Wings2/" + name);
}

ResourcesLoader::Texts ResourcesLoader::LoadAllWingsData2() { return engine::Resources::LoadAllTexts("Data/Wings2"); }

std::optional<std::string> ResourcesLoader::LoadUpgradeData() { return engine::Resources::LoadText("Data/UpgradeData"); }

std::vector<std::string> ResourcesLoader::LoadBonusStageLevels() {
    return engine::Templates::Paths("Prefabs/Levels/BonusStages/");
}

// Without a bound SkinSelection the id stays empty, and an id with no registered template is
// refused too. Both cases give LoadTop(1), which is Prefabs/Tops/Top1.
std::string ResourcesLoader::LoadTopSelected() {
    const SkinSelection* skins = engine::Services::Find<SkinSelection>();
    std::string id = skins ? skins->SelectedTopId() : std::string();
    if (id.empty() || !engine::Templates::Exists("Prefabs/Tops/" + id)) return LoadTop(1);
    return "Prefabs/Tops/" + id;
}

// Exists is asked first, so an unregistered path returns null without reaching Instantiate;
// callers must expect the null.
engine::GameObject* ResourcesLoader::InstantiateIfRegistered(const std::string& path, engine::Transform* parent) {
    return engine::Templates::Exists(path) ? engine::Instantiate(path, parent) : nullptr;
}
