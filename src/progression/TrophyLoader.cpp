// Trophy choice and the three trophy designs, drawn with the UI toolkit's trophy shape.
#include "progression/TrophyLoader.h"
#include "common/ResourcesLoader.h"
#include "platform/core/Templates.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Factory.h"
#include "state/Data.h"

namespace ui = engine::ui;

int TrophyLoader::LoadTrophyNum(int dataLevel) { return ((dataLevel % TrophiesCount) + TrophiesCount) % TrophiesCount; }

void TrophyLoader::Start() {
    trophy = engine::Instantiate(ResourcesLoader::LoadTrophy(LoadTrophyNum(Data::CurrentLevel())), &transform());
    if (!trophy) return;
    trophy->transform().setLocalPosition(glm::vec3(0.0f));
    trophy->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    trophy->transform().setLocalScale(glm::vec3(1.0f));
}

void TrophyLoader::RegisterTemplates() {
    // Gold cup, silver cup, ruby cup: told apart by colour and by the gem on the base.
    static const glm::vec4 cups[TrophiesCount] = {ui::Hex(0xFFC83D), ui::Hex(0xC9D3E0), ui::Hex(0xFF5A7A)};
    static const ui::Shape gems[TrophiesCount] = {ui::Shape::Star, ui::Shape::Circle, ui::Shape::Check};
    for (int i = 0; i < TrophiesCount; ++i) {
        std::string path = ResourcesLoader::LoadTrophy(i);
        if (engine::Templates::Exists(path)) continue;
        engine::Templates::Register(path, [i](engine::Transform* parent) {
            ui::Image* glow = ui::MakeImage(parent, "Trophy_" + std::to_string(i), ui::Shape::Circle,
                                            ui::Placing::At({0.5f, 0.5f}, {0, 0}, {190, 190}), ui::Hex(0xFFFFFF, 0.55f));
            ui::Image* cup = ui::MakeImage(glow, "cup", ui::Shape::Trophy, ui::Placing::At({0.5f, 0.5f}, {0, 4}, {150, 150}), cups[i]);
            ui::MakeImage(cup, "gem", gems[i], ui::Placing::At({0.5f, 0.5f}, {0, 10}, {40, 40}), glm::vec4(1.0f));
            // A slow breathing pulse keeps the goal of the league in the eye.
            engine::Tween::Scale(glow->transform(), glm::vec3(1.08f), 0.9f)
                .SetEase(engine::Ease::InOutQuad)
                .SetLoops(-1, engine::LoopType::Yoyo);
            return &glow->gameObject();
        });
    }
}
