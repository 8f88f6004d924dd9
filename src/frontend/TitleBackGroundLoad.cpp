// Arena preview: the league position's arena, shrunk a little more the further its camera sits back.
#include "frontend/TitleBackGroundLoad.h"
#include "battle/MapController.h"
#include "state/Config.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/LevelTable.h"
#include <vector>

float TitleBackGroundLoad::ScaleFor(const glm::vec3& c) {
    float d = glm::length(glm::vec3(0.0f, c.y, c.z));
    if (c.y < 0.0f) d = -d;
    return 1.0f - coefficient * d;
}

void TitleBackGroundLoad::Start() {
    if (!previewMap) SwitchStage();
}

std::string TitleBackGroundLoad::ArenaForVisit(const LevelTable* levelTable) {
    const std::string& tableId = Quorvane::DataConfig::Get_LevelTableId();
    if (Quorvane::DataConfig::Get_Quorvane_Enable_InfiniteLeague() && Data::CurrentLevel() >= Quorvane::Config::maxLevel) {
        // Past the ladder's end every visit draws one of the arenas reached; the battle fights there too.
        if (!Data::randomMapStage && levelTable) Data::randomMapStage = levelTable->GetRandomMapStage(tableId);
        if (Data::randomMapStage && !Data::randomMapStage->empty()) return *Data::randomMapStage;
    }
    if (levelTable)
        if (const auto* sub = levelTable->GetSubLevel(tableId, Data::CurrentLevel(), Data::CurrentSubLevel())) return sub->stage;
    return "Stage1";
}

glm::vec3 TitleBackGroundLoad::PreviewSpot(const MapController& map) {
    // The centre, else the near side, else either flank: the first spot no pillar or pusher stands on.
    static const glm::vec3 kSpots[] = {{0, 0, 0}, {0, 0, -2.4f}, {-2.4f, 0, -0.6f}, {2.4f, 0, -0.6f}};
    std::vector<glm::vec3> blocked;
    for (engine::Transform* c : map.transform().children()) {
        const std::string& n = c->gameObject().name;
        if (n.rfind("PillarFan", 0) == 0 || n.rfind("AddForceGimmick", 0) == 0) blocked.push_back(c->localPosition());
    }
    for (const glm::vec3& spot : kSpots) {
        bool clear = true;
        for (const glm::vec3& b : blocked)
            if (glm::length(glm::vec2(spot.x - b.x, spot.z - b.z)) < kPreviewClearance) clear = false;
        if (clear) return spot;
    }
    return kSpots[1];
}

void TitleBackGroundLoad::PlaceTop(engine::Transform* topRoot) {
    if (!topRoot) return;
    top_ = topRoot;
    if (!previewMap) {
        topRoot->SetParent(&transform(), false);
        topRoot->setLocalPosition(glm::vec3(0, 0.45f, 0));
        return;
    }
    const glm::vec3 spot = PreviewSpot(*previewMap);
    topRoot->SetParent(&previewMap->transform(), false);
    topRoot->setLocalPosition(spot + glm::vec3(0, 0.45f, 0));
    // The arena slides so that its clear spot lies where the menu camera looks: the top off a pillar's way
    // keeps its place on screen between the bracket and START instead of sinking behind the upgrade row.
    previewMap->transform().setLocalPosition(-spot * previewMap->transform().localScale());
}

void TitleBackGroundLoad::SwitchStage() {
    std::string arenaName = ArenaForVisit(levelTable);
    if (top_) top_->SetParent(&transform(), false);  // it outlives the arena it stands on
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
    if (top_) PlaceTop(top_.get());
}
