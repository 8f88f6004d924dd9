// Zooms the menu camera onto the preview top for a moment (an upgrade was bought), then back.
#pragma once
#include "platform/core/GameObject.h"

namespace engine { class Camera; }

class UICameraController : public engine::Component {
public:
    float changeRate = 0.0f;  // 0 at rest, 1 fully zoomed
    float moveRange = 0.0f;
    float zoomRange = 0.0f;
    float coolTime = 1.5f;    // how long the zoom holds
    float zoomInTime = 0.5f;
    float zoomOutTime = 0.8f;
    float zoomBefore = 0.0f, zoomAfter = 0.0f;  // orthographic size, or field of view for a perspective camera
    float camBeforePos_x = 0, camBeforePos_y = 0, camBeforePos_z = 0;
    float camAfterPos_x = 0, camAfterPos_y = 0, camAfterPos_z = 0;
    float remainingTime = 1.0f;
    bool zooming = false;
    engine::Ref<engine::Camera> cam;

    // Set zoomAfter and camAfterPos first.
    void StartZoomIn();
    void StartZoomOut();

    void Start() override;
    void Update() override;

private:
    void Record();
    void Apply();
    bool zoomInRunning_ = false;
    bool zoomOutRunning_ = false;
};
