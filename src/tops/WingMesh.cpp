// Merging a wing's pieces into one mesh with per-piece vertex colours on a white copy of their material.
#include "tops/WingMesh.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>

namespace WingMesh {
namespace {

// The pieces' colours ride on the vertices, so the wing draws with its material in white; one white copy
// serves every wing that wears the same material.
std::shared_ptr<engine::Material> WhiteCopyOf(const std::shared_ptr<engine::Material>& m) {
    static std::map<const engine::Material*, std::pair<std::weak_ptr<engine::Material>, std::shared_ptr<engine::Material>>> copies;
    auto it = copies.find(m.get());
    if (it != copies.end() && !it->second.first.expired()) return it->second.second;
    auto white = m->Clone();
    white->name = m->name + " (wing)";
    white->color = glm::vec4(1.0f);
    copies[m.get()] = {m, white};
    return white;
}

glm::mat4 LocalMatrix(const engine::Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition());
    m *= glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

}  // namespace

void Rebuild(engine::GameObject* wing) {
    if (!wing) return;
    auto merged = engine::Mesh::Create();
    merged->name = wing->name;
    std::shared_ptr<engine::Material> first;
    for (engine::Transform* child : wing->transform().children()) {
        engine::GameObject& piece = child->gameObject();
        if (piece.destroyed()) continue;
        auto* mr = piece.GetComponent<engine::MeshRenderer>();
        if (!mr || !mr->mesh) continue;
        if (mr->enabled()) mr->setEnabled(false);
        const std::shared_ptr<engine::Material> mat = mr->material();
        if (!first && mat) first = mat;
        engine::Mesh coloured = *mr->mesh;
        coloured.colors.assign(coloured.vertices.size(), mat ? mat->color : glm::vec4(1.0f));
        merged->Append(coloured, LocalMatrix(*child));
    }
    auto* own = wing->GetComponent<engine::MeshRenderer>();
    if (merged->vertices.empty()) {
        if (own) own->setEnabled(false);
        return;
    }
    if (!own) own = wing->AddComponent<engine::MeshRenderer>();
    own->setEnabled(true);
    own->mesh = merged;
    own->setMaterial(first ? WhiteCopyOf(first) : nullptr);
}

}  // namespace WingMesh
