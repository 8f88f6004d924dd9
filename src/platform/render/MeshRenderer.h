// Draws a mesh with its materials at its object's transform; optionally casts a blob shadow.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include <memory>
#include <vector>

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer();
    explicit MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat = nullptr);
    ~MeshRenderer() override;

    std::shared_ptr<Mesh> mesh;
    // Each material draws the whole mesh once, in order (our meshes have no sub-meshes);
    // with none, the mesh draws in a plain light grey so a forgotten material is visible.
    std::vector<std::shared_ptr<Material>> materials;
    // A dark soft disc on the surface below; meant for whole objects (a top's body), so it is opt-in.
    bool castShadows = false;
    // Whether blob shadows of other objects may land on this one (the table, the floor).
    bool receiveShadows = true;

    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
    void setMaterial(std::shared_ptr<Material> m);
    // World-space box of the mesh under the object's transform (empty at the position without a mesh).
    AABB bounds() const;

    bool HearsContacts() const override { return false; }
};

}  // namespace engine
