// The menu camera's zoom: in, hold, out, each stage on game time.
#include "battle/UICameraController.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include <algorithm>

namespace {
engine::Routine SettleThenRecord(UICameraController* self, void (*record)(UICameraController*)) {
    // The scene places its camera during its first frames; what it shows after that is "before".
    co_await engine::Wait(0.2);
    record(self);
}
}  // namespace

void UICameraController::Record() {
    if (!cam) return;
    zoomBefore = cam->orthographic ? cam->orthographicSize : cam->fieldOfView;
    glm::vec3 p = cam->transform().position();
    camBeforePos_x = p.x;
    camBeforePos_y = p.y;
    camBeforePos_z = p.z;
}

void UICameraController::Start() {
    if (cam) return;
    cam = GetComponent<engine::Camera>();
    if (!cam) return;
    Record();
    zoomAfter = zoomBefore;
    camAfterPos_x = camBeforePos_x;
    camAfterPos_y = camBeforePos_y;
    camAfterPos_z = camBeforePos_z;
    StartRoutine(SettleThenRecord(this, [](UICameraController* s) { s->Record(); }));
}

void UICameraController::StartZoomIn() {
    remainingTime = coolTime;
    zooming = true;
    zoomInRunning_ = true;
}

void UICameraController::StartZoomOut() {
    zooming = false;
    zoomInRunning_ = false;
    zoomOutRunning_ = true;
}

void UICameraController::Update() {
    float dt = engine::Time::deltaTime;
    if (zoomInRunning_) {
        changeRate = zoomInTime > 0.0f ? std::min(1.0f, changeRate + dt / zoomInTime) : 1.0f;
        Apply();
        if (changeRate >= 1.0f) zoomInRunning_ = false;
    }
    if (zooming && remainingTime > 0.0f) {
        remainingTime -= dt;
        if (remainingTime < 0.0f) {
            remainingTime = 0.0f;
            StartZoomOut();
        }
    }
    if (zoomOutRunning_) {
        // A new zoom-in takes over from a zoom-out that has not finished.
        if (zooming) {
            zoomOutRunning_ = false;
        } else {
            changeRate = zoomOutTime > 0.0f ? std::max(0.0f, changeRate - dt / zoomOutTime) : 0.0f;
            Apply();
            if (changeRate <= 0.0f) zoomOutRunning_ = false;
        }
    }
}

void UICameraController::Apply() {
    moveRange = zoomRange = changeRate;
    if (!cam) return;
    const float zoom = zoomBefore + (zoomAfter - zoomBefore) * zoomRange;
    glm::vec3 p(camBeforePos_x + (camAfterPos_x - camBeforePos_x) * moveRange,
                camBeforePos_y + (camAfterPos_y - camBeforePos_y) * moveRange, -10.0f);
    if (cam->orthographic) {
        cam->orthographicSize = zoom;
    } else {
        // A perspective menu camera zooms with its field of view and moves in depth too: pinning it at
        // the flat camera's depth would jump it backwards instead of towards the top.
        p.z = camBeforePos_z + (camAfterPos_z - camBeforePos_z) * moveRange;
        cam->fieldOfView = zoom;
    }
    cam->transform().setPosition(p);
}
