// One arena instance: its table, spawn and target points, fan data, camera correction, the
// on-table trigger and the bonus-stage fit; LoadMap builds one with its league's decorations.
#pragma once
#include "battle/PillarFan.h"
#include "platform/core/GameObject.h"
#include <glm/glm.hpp>
#include <string>
#include <vector>

class MapController : public engine::Component {
public:
    static constexpr int TableLayer = 8;  // the physics layer "Table"

    PillarFan::PillarFanData pillareerFanData;
    std::vector<engine::Transform*> enemyTargetPositions;  // the target zones bots steer towards
    std::vector<engine::Transform*> enemySpawnPoints;
    engine::Ref<engine::Transform> TableTransform;
    glm::vec3 cameraPositionCorrection{0.0f};
    std::string templatePath;  // what LoadMap instantiated, so a preview arena can be built again

    const PillarFan::PillarFanData& PillarFanData() const { return pillareerFanData; }
    glm::vec3 CameraPositionCorrection() const { return cameraPositionCorrection; }

    // Instantiates the arena (a full template path, or an arena name under "Prefabs/Levels/") and
    // adds decoration set level % 6 + 1 under it. A missing arena logs and gives null; a missing
    // decoration set logs and the arena stays bare.
    static MapController* LoadMap(const std::string& templateOrName, int level);
    static MapController* LoadMap(const MapController* prefab, int level);
    // The decoration set number for a level index: 1..6, repeating every six leagues.
    static int PropsNumberFor(int level);
    // The arena of the running battle (the last one loaded and still alive).
    static MapController* Current();

    engine::Transform* GetEnemySpawnPoint(int index) const;
    engine::Transform* GetEnemyTargetPos(int index) const;
    engine::Transform* GetRandomEnemyTargetPos() const;

    // The table radius (at scale 1) the bonus-stage thresholds were tuned for.
    static constexpr float kThresholdTableRadius = 3.0f;
    // How far the left edge of the view must clear the table centre on the bonus stage.
    static float BonusStageThreshold(float tableScale, bool rock);
    // The view-edge distance the camera's pull-back loop compares with that threshold.
    static float ViewEdgeX(const glm::vec3& rayOrigin, const glm::vec3& rayDirection, float cameraZ);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void FitBonusStage();
};
