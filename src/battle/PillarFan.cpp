// Pillar fan: scaled from the arena's fan data on start, then one turn per turn time.
#include "battle/PillarFan.h"
#include "battle/MapController.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include <cmath>

float PillarFan::AngleAt(float direction, float elapsed, float timeToSpin) {
    if (!(timeToSpin > 0.0f)) return 0.0f;
    return direction * (std::fmod(elapsed, timeToSpin) / timeToSpin) * 360.0f;
}

void PillarFan::Start() {
    if (!mapController) mapController = GetComponentInParent<MapController>();
    if (mapController) {
        timeToSpin = mapController->PillarFanData().rotationTime;
        fanScale = mapController->PillarFanData().scale;
        float h = 0.0f, p = 1.0f;
        if (pillarMesh && pillarMesh->mesh) {
            h = pillarMesh->mesh->bounds.size().y;
            if (engine::Transform* parent = pillarMesh->transform().parent()) p = parent->localScale().x;
        }
        float a = transform().localScale().x;
        transform().setLocalScale(glm::vec3(fanScale));
        float b = transform().localScale().x;
        // A taller fan would sink into the table; lift it by the growth of the pillar's height.
        glm::vec3 pos = transform().localPosition();
        pos.y += (h * p * b - h * p * a) / 10.0f;
        transform().setLocalPosition(pos);
    }
    TimeStamp = static_cast<float>(engine::Time::time);
}

void PillarFan::Update() {
    float angle = AngleAt(Direction, static_cast<float>(engine::Time::time) - TimeStamp, timeToSpin);
    transform().setLocalEulerAngles(glm::vec3(0.0f, angle, 0.0f));
}
