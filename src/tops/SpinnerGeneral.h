// The scene-wide holder of the wing materials, the octahedron piece and the hit-effect choice.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "tops/HitEffectData.h"
#include <memory>
#include <string>
#include <vector>

class SpinnerGeneral : public engine::Component {
public:
    static inline SpinnerGeneral* instance = nullptr;

    std::shared_ptr<engine::Material> Wing_glass;
    std::vector<std::shared_ptr<engine::Material>> Wing_rainbow;
    std::string WingPoint;       // template path
    std::string WingOctahedron;  // template path: the "Star" brush's piece
    // The palette colour the "Star" brush rolled; kept from the top scene into the battle.
    static inline std::shared_ptr<engine::Material> currWingMat;

    HitEffectData hitEffectData;
    HitEffectData::HitEffectDetail hitEffectDetail;
    int maxUpgradeSpeed = 0;

    // The scene object with the authored wing look, for scene builders.
    static SpinnerGeneral* Create();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
