// The menu's arena preview: the player's top spins where the menu camera looks, clear of every pillar and pusher.
#include "../battle_arena/ArenaTestKit.h"
#include "battle/MapController.h"
#include "frontend/TitleBackGroundLoad.h"
#include <glm/geometric.hpp>

using MenuPreview = arenatest::ArenaTest;

TEST_F(MenuPreview, TheTopSpinsWhereTheCameraLooksOnEveryArenaAndClearOfItsGimmicks) {
    int gimmicks = 0;
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "Stage" + std::to_string(i);
        SCOPED_TRACE(name);
        engine::GameObject* holder = engine::GameObject::Create("TitleBackGroundLoad");
        auto* bg = holder->AddComponent<TitleBackGroundLoad>();
        MapController* map = MapController::LoadMap(name, 0);
        ASSERT_NE(map, nullptr);
        map->transform().SetParent(&holder->transform(), false);
        map->transform().setLocalScale(glm::vec3(0.5f));
        bg->previewMap = map;
        engine::GameObject* top = engine::GameObject::Create("PreviewTopRoot");
        bg->PlaceTop(&top->transform());
        // Where an arena's centre is taken, the arena slides rather than the top leaving the camera's aim
        // (off centre it sank behind the upgrade row).
        const glm::vec3 at = top->transform().position();
        EXPECT_NEAR(at.x, 0.0f, 1e-4f);
        EXPECT_NEAR(at.z, 0.0f, 1e-4f);
        for (engine::Transform* c : map->transform().children()) {
            const std::string& n = c->gameObject().name;
            if (n.rfind("PillarFan", 0) != 0 && n.rfind("AddForceGimmick", 0) != 0) continue;
            ++gimmicks;
            const glm::vec3 g = c->position();
            EXPECT_GE(glm::length(glm::vec2(g.x - at.x, g.z - at.z)), 0.5f * TitleBackGroundLoad::kPreviewClearance - 1e-3f) << n;
        }
        engine::GameObject::Destroy(holder);
        engine::GameObject::Destroy(top);
        Frames(1);
    }
    EXPECT_GE(gimmicks, 8);  // the fans and pushers of Stage4, 5, 7 and 8
}
