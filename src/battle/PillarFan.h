// A rotating pillar fan standing on the table: its blades sweep tops off at a pace the arena sets.
#pragma once
#include "platform/core/GameObject.h"

namespace engine { class MeshRenderer; }
class MapController;

class PillarFan : public engine::Component {
public:
    struct PillarFanData {
        float rotationTime = 2.0f;  // seconds per turn
        float scale = 1.0f;
    };

    engine::Ref<engine::MeshRenderer> pillarMesh;  // the pillar; its height lifts the fan after scaling
    float Direction = -1.0f;                       // sense and multiplier of the turn
    engine::Ref<MapController> mapController;        // found above the fan when not set
    float fanScale = 1.0f;
    float timeToSpin = 2.0f;
    float TimeStamp = 0.0f;

    // Degrees about the up axis after `elapsed` seconds; a turn time of zero or less never turns.
    static float AngleAt(float direction, float elapsed, float timeToSpin);

    void Start() override;
    void Update() override;
};
