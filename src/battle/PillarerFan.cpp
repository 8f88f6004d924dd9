// Pillar fan: scaled from the arena's fan data on start, then one turn per turn time.
#include "battle/PillarerFan.h"
#include "battle/MapController.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include <cmath>

float PillarerFan::AngleAt(float direction, float elapsed, float timeToSpin) {
    if (!(timeToSpin > 0.0f)) return 0.0f;
    return direction * (std::fmod(elapsed, timeToSpin) / timeToSpin) * 360.0f;
}

void PillarerFan::Start() {
    if (!mapController) mapController = GetComponentInParent<MapController>();
    if (mapController) {
        PillarerFan_TimeToSpin = mapController->PillareerFanData().rotationTime;
        PillarerFan_Scale = mapController->PillareerFanData().scale;
        float h = 0.0f, p = 1.0f;
        if (PillarerMesh && PillarerMesh->mesh) {
            h = PillarerMesh->mesh->bounds.size().y;
            if (engine::Transform* parent = PillarerMesh->transform().parent()) p = parent->localScale().x;
        }
        float a = transform().localScale().x;
        transform().setLocalScale(glm::vec3(PillarerFan_Scale));
        float b = transform().localScale().x;
        // A taller fan would sink into the table; lift it by the growth of the pillar's height.
        glm::vec3 pos = transform().localPosition();
        pos.y += (h * p * b - h * p * a) / 10.0f;
        transform().setLocalPosition(pos);
    }
    TimeStamp = static_cast<float>(engine::Time::time);
}

void PillarerFan::Update() {
    float angle = AngleAt(Direction, static_cast<float>(engine::Time::time) - TimeStamp, PillarerFan_TimeToSpin);
    transform().setLocalEulerAngles(glm::vec3(0.0f, angle, 0.0f));
}
