// The arena of the coming battle, shown scaled down behind the menu.
#pragma once
#include "platform/core/GameObject.h"
#include <string>

class LevelTable;
class MapController;

class TitleBackGroundLoad : public engine::Component {
public:
    static constexpr float coefficient = 0.02f;
    LevelTable* levelTable = nullptr;
    engine::Ref<MapController> stage;  // the arena instance last created
    engine::Ref<MapController> previewMap;
    float distance = 0.0f;

    MapController* Stage() const { return stage; }
    void Start() override;
    // Builds the arena of the coming battle (again); a preview top placed with PlaceTop moves onto the new one.
    void SwitchStage();
    // Puts the preview top's root on the arena's clear spot.
    void PlaceTop(engine::Transform* topRoot);
    // The preview's uniform scale for an arena's camera correction.
    static float ScaleFor(const glm::vec3& cameraPositionCorrection);
    // The arena this visit previews and the coming battle uses: the league position's, or past the
    // ladder's end with the infinite league on, one drawn once a visit (kept as Data::randomMapStage).
    static std::string ArenaForVisit(const LevelTable* levelTable);
    // Where on the arena (its local space) the preview top spins, clear of pillars and pushers.
    static glm::vec3 PreviewSpot(const MapController& map);
    static constexpr float kPreviewClearance = 2.3f;

private:
    engine::Ref<engine::Transform> top_;
};
