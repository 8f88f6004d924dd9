// Mesh renderer bookkeeping: registration with the renderer and the world-space bounds.
#include "platform/render/MeshRenderer.h"
#include "platform/render/Registry.h"

namespace engine {

// Enters the renderer in its registry for exactly its own lifetime; the registry is given a raw
// pointer, so the destructor has to take it out again.
MeshRenderer::MeshRenderer() { Registry<MeshRenderer>::Add(this); }

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)) {
    if (mat) materials.push_back(std::move(mat));
    Registry<MeshRenderer>::Add(this);
}

MeshRenderer::~MeshRenderer() { Registry<MeshRenderer>::Remove(this); }

// Replaces only the first material; later ones stay and still draw over the mesh.
void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

AABB MeshRenderer::bounds() const {
    // Without a mesh there is no box to transform, so the object's position stands in.
    if (!mesh) return BoundsAt(transform().position());
    return TransformBounds(mesh->bounds, transform().localToWorldMatrix());
}

}  // namespace engine
