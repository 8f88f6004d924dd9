// Battle dump: arena name and camera state.
#include "battle/BattleDump.h"
#include "battle/CameraMovement.h"
#include "battle/MapController.h"

// Collects the current arena's name and the camera's state in one JSON object, with null for
// whichever of them does not exist.
nlohmann::json BattleDumpJson() {
    nlohmann::json j;
    MapController* map = MapController::Current();
    j["arena"] = map ? nlohmann::json(map->gameObject().name) : nlohmann::json(nullptr);
    j["camera"] = CameraMovement::instance ? CameraMovement::instance->DumpJson() : nlohmann::json(nullptr);
    return j;
}
