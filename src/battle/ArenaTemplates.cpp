// Registration of the arena, decoration and result templates, and the league-band skies.
#include "battle/ArenaTemplates.h"
#include "battle/BattleEffects.h"
#include "common/ResourcesLoader.h"
#include "battle/SkyboxController.h"
#include "battle/UIResult.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/render/Material.h"

// Reads the arena texts once and registers a factory for each template path, so later instances
// are built from the parsed layout without touching the text again. An arena that fails to parse
// is logged and skipped, and the rest still register. The skies are separate: LeagueSkies makes
// the materials and CreateSky hands them to a SkyboxController.
void RegisterArenaTemplates() {
    int arenas = 0;
    for (const auto& [name, text] : engine::Resources::LoadAllTexts("Data/Arenas")) {
        std::string error;
        std::optional<ArenaLayout> layout = ArenaLayout::Parse(name, text, error);
        if (!layout) {
            engine::LogError(error);
            continue;
        }
        // The factory keeps its own copy of the layout, since the local one ends with this loop
        // pass.
        engine::Templates::Register(ResourcesLoader::LoadLevel(name),
                                    [s = *layout](engine::Transform* parent) { return arena::Build(s, parent); });
        ++arenas;
    }
    if (arenas == 0) engine::LogError("no arenas under Data/Arenas");
    // The bonus stage's tables: one chest arena by its fixed path, every other one a rock arena.
    for (const auto& [name, text] : engine::Resources::LoadAllTexts("Data/BonusArenas")) {
        std::string error;
        std::optional<ArenaLayout> layout = ArenaLayout::Parse(name, text, error);
        if (!layout) {
            engine::LogError(error);
            continue;
        }
        const std::string chest = ResourcesLoader::LoadChestBonusStageLevel();
        // Compares the last path segment with the name; without a slash, rfind's npos + 1 wraps to
        // 0 and the whole path is compared.
        const bool isChest = chest.substr(chest.rfind('/') + 1) == name;
        engine::Templates::Register(isChest ? chest : "Prefabs/Levels/BonusStages/" + name,
                                    [s = *layout](engine::Transform* parent) { return arena::Build(s, parent); });
    }
    for (int n = 1; n <= 6; ++n)
        engine::Templates::Register(ResourcesLoader::LoadStageProps(n),
                                    [n](engine::Transform* parent) { return arena::BuildProps(n, parent); });
    UIResult::RegisterMinimalPanels();
    battle_effects::RegisterTemplates();
}

namespace arena {

// Makes new materials on every call; the order of the bands is the order of the result.
std::vector<std::shared_ptr<engine::Material>> LeagueSkies() {
    struct Band {
        const char* name;
        std::uint32_t top, bottom;
    };
    static const Band kBands[] = {
        {"SkyDay", 0x7EC8F5, 0xD9F1FF},
        {"SkyDusk", 0xFF9A6B, 0xFFD9A0},
        {"SkyNight", 0x1E2A5A, 0x3D4C8F},
        {"SkyArcade", 0x6A3DF0, 0xE048C8},
    };
    std::vector<std::shared_ptr<engine::Material>> out;
    for (const Band& b : kBands) {
        auto m = engine::Material::Create("Sky");
        m->name = b.name;
        m->SetColor("_TopColor", engine::ColorFromHex(b.top));
        m->SetColor("_BottomColor", engine::ColorFromHex(b.bottom));
        out.push_back(m);
    }
    return out;
}

engine::GameObject* CreateSky(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("Skybox", parent);
    go->AddComponent<SkyboxController>()->skyboxs = LeagueSkies();
    return go;
}

}  // namespace arena
