// Camera matrices and point conversions; they read only Screen, so headless runs convert identically.
#include "platform/render/Camera.h"
#include "platform/core/Screen.h"
#include "platform/render/Registry.h"
#include <glm/gtc/matrix_transform.hpp>
#include <algorithm>
#include <cmath>

namespace engine {

// Converts points between world, viewport and screen space and builds the view and projection
// matrices from the camera's transform, lens fields and Screen size. Viewport x and y run from 0
// to 1 across the camera's rect, while z stays a distance along the view axis, which is what lets
// a point be converted back. Screen conversions chain through the viewport ones. Each camera is in
// the Registry from construction to destruction, and the static lookups search it.
Camera::Camera() { Registry<Camera>::Add(this); }
Camera::~Camera() { Registry<Camera>::Remove(this); }

Camera* Camera::main() {
    for (Camera* c : Registry<Camera>::All())
        if (!c->destroyed() && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry<Camera>::All())
        if (!c->destroyed() && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

// The floor of one pixel keeps aspect() finite when the screen or rect has no size.
float Camera::pixelWidth() const { return std::max(1.0f, rect.width * float(Screen::width)); }
float Camera::pixelHeight() const { return std::max(1.0f, rect.height * float(Screen::height)); }
float Camera::aspect() const { return pixelWidth() / pixelHeight(); }

glm::mat4 Camera::projectionMatrix() const {
    // A zero-depth frustum would make every conversion divide by zero; keep it a sliver thick.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        // An orthographic view may start at or behind the camera, so the near plane is used
        // unclamped; only the perspective divide needs n above zero.
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, std::max(farClipPlane, nearClipPlane + 1e-3f));
    }
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect(), n, f);
}

glm::mat4 Camera::cameraToWorldMatrix() const {
    // Scale on the camera's object must not squash the view, so build from position and rotation only.
    const Transform& t = transform();
    glm::mat4 m = glm::mat4_cast(t.rotation());
    m[3] = glm::vec4(t.position(), 1.0f);
    return m;
}

glm::mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    // With a 1920 wide screen and a rect starting at 0.5 and 0.5 wide, x = 1440 gives (1440 - 960)
    // / 960 = 0.5.
    return {(s.x - rect.x * float(Screen::width)) / pixelWidth(), (s.y - rect.y * float(Screen::height)) / pixelHeight(), s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    return {rect.x * float(Screen::width) + v.x * pixelWidth(), rect.y * float(Screen::height) + v.y * pixelHeight(), v.z};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec3 c = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1.0f));
    glm::vec2 ndc;
    if (orthographic) {
        ndc = {c.x / (orthographicSize * aspect()), c.y / orthographicSize};
    } else {
        float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        // A point exactly in the camera's plane has no projection; nudge rather than divide by zero.
        float z = std::abs(c.z) < 1e-7f ? (c.z < 0 ? -1e-7f : 1e-7f) : c.z;
        // At depth z the view is z * t high from centre to edge. With a 90 degree field t is 1, so
        // y = 5 at depth 10 gives 0.5, then 0.75 in the viewport.
        ndc = {c.x / (z * t * aspect()), c.y / (z * t)};
    }
    // The depth is returned without the nudge; a negative one means the point is behind the
    // camera.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, c.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    glm::vec2 ndc(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f);
    glm::vec3 c;
    if (orthographic) {
        c = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, v.z};
    } else {
        float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        // In perspective a depth of 0 puts every viewport point at the camera's own position, so
        // callers must pass a real distance in z.
        c = {ndc.x * v.z * t * aspect(), ndc.y * v.z * t, v.z};
    }
    return glm::vec3(cameraToWorldMatrix() * glm::vec4(c, 1.0f));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const glm::vec3& v) const {
    glm::vec3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    // Orthographic rays all run parallel to the view. In perspective the same viewport point one
    // unit deeper gives the direction, which works even with a near plane of 0.
    glm::vec3 dir = orthographic ? transform().forward()
                                 : ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1.0f}) - nearPoint;
    return {nearPoint, glm::normalize(dir)};
}

Ray Camera::ScreenPointToRay(const glm::vec3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

}  // namespace engine
