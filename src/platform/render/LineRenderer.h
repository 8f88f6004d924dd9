// A polyline drawn as a flat ribbon that always faces the camera, with widths and colours along it.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include <memory>
#include <vector>

namespace engine {

class Camera;

class LineRenderer : public Component {
public:
    LineRenderer();
    ~LineRenderer() override;

    void SetPositions(const std::vector<glm::vec3>& points);
    const std::vector<glm::vec3>& GetPositions() const { return positions_; }
    // Out-of-range indices do nothing (and read as the origin), like a missing object.
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing keeps the points there and repeats the last one (or the origin); shrinking drops the tail.
    void setPositionCount(int count);

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    bool useWorldSpace = true;  // false: positions are in the object's local space
    int numCapVertices = 0;     // > 0 rounds both ends with that many extra points per cap
    int sortingOrder = 0;       // lines draw in ascending order after the opaque meshes
    std::shared_ptr<Material> material;

    // The ribbon as the given camera would draw it, in world space; uv.x runs 0..1 along the line.
    void BakeMesh(Mesh& out, const Camera& camera) const;
    AABB bounds() const;


private:
    std::vector<glm::vec3> positions_;
};

}  // namespace engine
