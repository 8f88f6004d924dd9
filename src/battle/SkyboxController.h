// Picks the scene's sky by league band: the ladder is split evenly over the sky materials.
#pragma once
#include "platform/core/GameObject.h"
#include <memory>
#include <optional>
#include <vector>

namespace engine { class Material; }

class SkyboxController : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Material>> skyboxs;  // ordered by league band

    // Which sky a league index uses; none (keep the default sky) when there are no skies or fewer
    // leagues than skies, since the band width would then be zero.
    static std::optional<int> SkyIndex(int currentLevel, int maxLevel, int count);

    void Start() override;

    // The menu scenes' camera: above and behind the preview arena, under the league band's sky.
    static engine::GameObject* CreateMenuCamera();
};
