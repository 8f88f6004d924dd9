// Arena preview: the league position's arena, shrunk a little more the further its camera sits back.
#include "frontend/TitleBackGroundLoad.h"
#include "battle/MapController.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/LevelTable.h"

float TitleBackGroundLoad::ScaleFor(const glm::vec3& c) {
    float d = glm::length(glm::vec3(0.0f, c.y, c.z));
    if (c.y < 0.0f) d = -d;
    return 1.0f - coefficient * d;
}

void TitleBackGroundLoad::Start() {
    if (!previewMap) SwitchStage();
}

void TitleBackGroundLoad::SwitchStage() {
    // The infinite league's random arena needs an arena that outlives this scene; until the arena code
    // offers one, every league position previews (and fights in) its own table arena.
    std::string arenaName = "Stage1";
    if (levelTable)
        if (const auto* sub = levelTable->GetSubLevel(Quorvane::DataConfig::Get_LevelTableId(), Data::CurrentLevel(), Data::CurrentSubLevel()))
            arenaName = sub->stage;
    if (previewMap) engine::GameObject::Destroy(&previewMap->gameObject());
    previewMap = MapController::LoadMap(arenaName, Data::CurrentLevel());
    stage = previewMap;
    distance = 0.0f;
    if (!previewMap) return;
    previewMap->transform().SetParent(&transform(), false);
    previewMap->transform().setLocalPosition(glm::vec3(0.0f));
    previewMap->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    glm::vec3 c = previewMap->CameraPositionCorrection();
    distance = glm::length(glm::vec3(0.0f, c.y, c.z)) * (c.y < 0.0f ? -1.0f : 1.0f);
    previewMap->transform().setLocalScale(glm::vec3(ScaleFor(c)));
}
