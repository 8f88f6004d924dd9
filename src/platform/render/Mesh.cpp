// Mesh data operations: normals, bounds, appending, and handing GPU buffers back when a mesh goes.
#include "platform/render/Mesh.h"
#include "platform/render/GLDevice.h"
#include <algorithm>

namespace engine {

// Keeps a mesh's parallel attribute vectors consistent and counts data versions so stale GPU
// copies can be noticed. A copy takes the data but starts with its own version and an empty GPU
// record, so two meshes never release the same buffers. Operations that change drawn data end in
// MarkDirty, while recomputing bounds alone does not.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices(o.vertices), normals(o.normals), colors(o.colors), uv(o.uv),
      triangles(o.triangles), bounds(o.bounds) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this != &o) {
        name = o.name;
        vertices = o.vertices;
        normals = o.normals;
        colors = o.colors;
        uv = o.uv;
        triangles = o.triangles;
        bounds = o.bounds;
        // This mesh keeps its own GPU record and bumps its own version; taking the other's number
        // could match the one already uploaded and hide the change.
        MarkDirty();
    }
    return *this;
}

Mesh::~Mesh() { GLDevice::Release(gpu_); }

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    uv.clear();
    triangles.clear();
    bounds = AABB();
    MarkDirty();
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> acc(vertices.size(), glm::vec3(0.0f));
    const std::size_t n = vertices.size();
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // A triangle with an index outside the vertex list is skipped whole, so it neither reads
        // nor writes past the arrays.
        if (a < 0 || b < 0 || c < 0 || std::size_t(a) >= n || std::size_t(b) >= n || std::size_t(c) >= n) continue;
        // The unnormalised cross product weights each face by its area.
        glm::vec3 f = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        acc[a] += f;
        acc[b] += f;
        acc[c] += f;
    }
    for (auto& v : acc) {
        float len = glm::length(v);
        // Vertices that no valid triangle uses, or whose faces cancel out, get straight up instead
        // of a division by zero.
        v = len > 1e-12f ? v / len : glm::vec3(0, 1, 0);
    }
    normals = std::move(acc);
    MarkDirty();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = AABB();
        return;
    }
    // Starts from a real vertex, not the origin, so a mesh far from the origin doesn't get a box
    // stretched back to it.
    glm::vec3 mn = vertices[0], mx = vertices[0];
    for (const auto& v : vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds = BoundsFromMinMax(mn, mx);
}

void Mesh::Append(const Mesh& o, const glm::mat4& m) {
    // Taken before any vertex is added: with 4 vertices here, the other mesh's index 2 becomes 6.
    const int base = vertexCount();
    const std::size_t oldN = vertices.size();
    const std::size_t addN = o.vertices.size();
    // The inverse transpose keeps normals perpendicular to their surface when the transform scales
    // unevenly; the plain matrix would tilt them.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // Keep optional attributes aligned: fill whichever side lacks them.
    auto fillTo = [](auto& vec, std::size_t count, auto value) {
        if (vec.size() < count) vec.resize(count, value);
    };
    bool wantNormals = !normals.empty() || !o.normals.empty();
    bool wantColors = !colors.empty() || !o.colors.empty();
    bool wantUv = !uv.empty() || !o.uv.empty();
    if (wantNormals) fillTo(normals, oldN, glm::vec3(0, 1, 0));
    if (wantColors) fillTo(colors, oldN, glm::vec4(1.0f));
    if (wantUv) fillTo(uv, oldN, glm::vec2(0.0f));
    for (std::size_t i = 0; i < addN; ++i) {
        vertices.push_back(glm::vec3(m * glm::vec4(o.vertices[i], 1.0f)));
        if (wantNormals)
            normals.push_back(i < o.normals.size() ? glm::normalize(nm * o.normals[i]) : glm::vec3(0, 1, 0));
        if (wantColors) colors.push_back(i < o.colors.size() ? o.colors[i] : glm::vec4(1.0f));
        if (wantUv) uv.push_back(i < o.uv.size() ? o.uv[i] : glm::vec2(0.0f));
    }
    for (int idx : o.triangles) triangles.push_back(idx + base);
    RecalculateBounds();
    MarkDirty();
}

}  // namespace engine
