// Merging a wing's pieces into one mesh with per-piece vertex colours on a white copy of their material.
#include "tops/WingMesh.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cmath>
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
    // Merged by hand and written in place: Mesh::Append re-measures the bounds each time (a cost per piece
    // that grows with the wing), and a battle's set-up merges every wing of every top, thousands of vertices
    // each.
    std::vector<std::pair<engine::Transform*, engine::MeshRenderer*>> pieces;
    size_t vertexTotal = 0, indexTotal = 0;
    for (engine::Transform* child : wing->transform().children()) {
        engine::GameObject& piece = child->gameObject();
        if (piece.destroyed()) continue;
        auto* mr = piece.GetComponent<engine::MeshRenderer>();
        if (!mr || !mr->mesh) continue;
        pieces.emplace_back(child, mr);
        vertexTotal += mr->mesh->vertices.size();
        indexTotal += mr->mesh->triangles.size();
    }
    bool withUv = !pieces.empty();
    for (auto [child, mr] : pieces) withUv = withUv && mr->mesh->uv.size() == mr->mesh->vertices.size();
    merged->vertices.resize(vertexTotal);
    merged->normals.resize(vertexTotal);
    merged->colors.resize(vertexTotal);
    if (withUv) merged->uv.resize(vertexTotal);
    merged->triangles.resize(indexTotal);
    size_t v = 0, tri = 0;
    for (auto [child, mr] : pieces) {
        if (mr->enabled()) mr->setEnabled(false);
        const std::shared_ptr<engine::Material> mat = mr->material();
        if (!first && mat) first = mat;
        const engine::Mesh& m = *mr->mesh;
        const glm::mat4 t = LocalMatrix(*child);
        const glm::vec3 sc = child->localScale();
        // An evenly scaled piece turns its normals by its rotation alone; only an uneven one needs the
        // inverse transpose and a normalisation per vertex.
        const bool even = std::abs(sc.x - sc.y) <= 1e-6f * std::abs(sc.x) && std::abs(sc.x - sc.z) <= 1e-6f * std::abs(sc.x);
        const glm::mat3 turn = even ? glm::mat3_cast(child->localRotation()) * (sc.x < 0.0f ? -1.0f : 1.0f)
                                    : glm::transpose(glm::inverse(glm::mat3(t)));
        const int base = static_cast<int>(v);
        const glm::vec4 colour = mat ? mat->color : glm::vec4(1.0f);
        for (size_t i = 0; i < m.vertices.size(); ++i, ++v) {
            merged->vertices[v] = glm::vec3(t * glm::vec4(m.vertices[i], 1.0f));
            if (i >= m.normals.size()) merged->normals[v] = glm::vec3(0, 1, 0);
            else merged->normals[v] = even ? turn * m.normals[i] : glm::normalize(turn * m.normals[i]);
            merged->colors[v] = colour;
            if (withUv) merged->uv[v] = m.uv[i];
        }
        for (int idx : m.triangles) merged->triangles[tri++] = idx + base;
    }
    merged->RecalculateBounds();
    merged->MarkDirty();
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
