// Every resource path the game loads by name; a missing resource yields nothing.
#pragma once
#include "platform/core/GameObject.h"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine { class AudioClip; }

class ResourcesLoader {
public:
    using Texts = std::vector<std::pair<std::string, std::string>>;

    static std::shared_ptr<engine::AudioClip> LoadSound(const std::string& name);
    static std::optional<std::string> LoadWingData(int level);
    static std::optional<std::string> LoadWingDataByName(const std::string& name);
    static Texts LoadAllWingsData();
    static std::optional<std::string> LoadWingDataByName_2(const std::string& name);
    static Texts LoadAllWingsData2();
    static std::optional<std::string> LoadUpgradeData();

    // Template paths: callers instantiate them (engine::Instantiate) where they need them.
    static std::string LoadLevel(const std::string& name) { return "Prefabs/Levels/" + name; }
    static std::vector<std::string> LoadBonusStageLevels();
    static std::string LoadChestBonusStageLevel() { return "Prefabs/Levels/ChestBonusStage/level_chest_bonus"; }
    static std::string LoadStageProps(int level) { return "Prefabs/Stages/StageProps" + std::to_string(level); }
    static std::string LoadBot(int level) { return "Prefabs/Bots/Bot " + std::to_string(level); }
    static std::string LoadBotByName(const std::string& name) { return "Prefabs/Bots/" + name; }
    static std::string LoadBotByID(const std::string& topId) { return "Prefabs/Bots/" + topId; }
    static std::string LoadTop(int level) { return "Prefabs/Tops/Top" + std::to_string(level); }
    // The equipped skin of the store's first tab (the bound SkinSelection); the first top without one.
    static std::string LoadTopSelected();
    static std::string LoadTopCannon() { return "Prefabs/Tops/TopCannon"; }
    static std::string LoadTrophy(int level) { return "Prefabs/Trophies/Trophy_" + std::to_string(level); }
    static std::string LoadUISettings() { return "Prefabs/UI/UISettings"; }
    static std::string LoadAppReview() { return "Prefabs/UI/AppReview"; }
    static std::string LoadSettingsButton() { return "Prefabs/UI/SettingsButton"; }
    static std::string LoadTutorialTop() { return "Prefabs/UI/TutorialTop"; }
    static std::string LoadTutorialInGame() { return "Prefabs/UI/TutorialInGame"; }
    static std::string LoadCanvasResolution() { return "Prefabs/UI/CanvasResolution"; }
    static std::string LoadUIDebug() { return "Prefabs/UI/UIDebug"; }
    static std::string LoadUIAdsTest() { return "Prefabs/UI/UIAdsTest"; }
    static std::string LoadUIReward() { return "Prefabs/UI/UIReward"; }
    static std::string LoadTemplate(const std::string& path) { return path; }
    // Instantiates a template a higher folder registers (the settings gear, the tutorials) when it
    // is registered; scenes built bare in tests have none, and that is no error.
    static engine::GameObject* InstantiateIfRegistered(const std::string& path, engine::Transform* parent);
};
