// Cameras: projection, depth order and the conversions between world, viewport and screen points.
#pragma once
#include "platform/core/GameObject.h"
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Rect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

// Looks along its transform's +z with +y up (left-handed). Screen points are pixels of the game
// viewport (Screen::width x Screen::height, the virtual 1080 x 1920 when headless), origin bottom-left;
// viewport points are 0..1 over the camera's rect. The z of a screen or viewport point is the
// distance from the camera along its forward axis.
class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the visible height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;  // lower draws first
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor = glm::vec4(0.19f, 0.30f, 0.47f, 1.0f);
    Rect rect;  // normalized part of the screen this camera draws into
    int cullingMask = -1;  // layers drawn: bit n is layer n

    static Camera* main();  // first active, enabled camera on an object tagged "MainCamera"
    static std::vector<Camera*> allCameras();  // active, enabled cameras in creation order

    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;

    glm::mat4 projectionMatrix() const;
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // The ray starts on the near plane and runs through the point.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

};

}  // namespace engine
