// Clusters each mesh's triangles around random seeds; every cluster becomes a piece with its own body.
#include "platform/fracture/MeshFracture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include <algorithm>
#include <limits>

namespace engine {

// Breaks the target, which is this object's parent or the object itself when it has none, into
// loose bodies. Renderers are gathered before any piece exists, so new pieces are not broken in
// turn. Each mesh's triangles are grouped by their nearest random seed in world space, and a
// non-empty group becomes an object with its own mesh, convex collider and rigidbody, thrown
// outward and up. The source renderer is then disabled, while its object and colliders are left as
// they are.
int MeshFracture::Fracture(Transform* piecesParent) {
    Transform* targetT = transform().parent() ? transform().parent() : &transform();
    GameObject& target = targetT->gameObject();
    std::vector<MeshRenderer*> renderers;
    for (MeshRenderer* r : target.GetComponentsInChildren<MeshRenderer>(false)) {
        // Pieces from an earlier break may already sit under this parent; skipping them keeps them
        // whole.
        if (piecesParent && r->transform().IsChildOf(piecesParent)) continue;
        if (r->enabled() && r->mesh && !r->mesh->triangles.empty()) renderers.push_back(r);
    }
    if (renderers.empty()) {
        Log("fracture: nothing to break on '" + target.name + "'");
        return 0;
    }
    const glm::vec3 centre = targetT->position();
    int made = 0;
    // Shares maxPieces among the meshes: with 28 allowed, 6 per mesh and 7 renderers, each gets
    // min(6, 28 / 7) = 4. With 40 renderers the division gives 0 and is raised to 1, so the check
    // on made below still has to stop at 28.
    int budgetPerMesh = std::max(1, std::min(piecesPerMesh, maxPieces / static_cast<int>(renderers.size())));
    for (MeshRenderer* r : renderers) {
        const Mesh& m = *r->mesh;
        glm::mat4 toWorld = r->transform().localToWorldMatrix();
        size_t triCount = m.triangles.size() / 3;
        int seeds = static_cast<int>(std::min<size_t>(static_cast<size_t>(budgetPerMesh), triCount));
        std::vector<glm::vec3> centroids(triCount);
        for (size_t t = 0; t < triCount; ++t) {
            glm::vec3 c(0.0f);
            for (int k = 0; k < 3; ++k) c += glm::vec3(toWorld * glm::vec4(m.vertices[static_cast<size_t>(m.triangles[t * 3 + k])], 1.0f));
            centroids[t] = c / 3.0f;
        }
        std::vector<glm::vec3> seedPos;
        for (int s = 0; s < seeds; ++s) seedPos.push_back(centroids[static_cast<size_t>(Random::Range(0, static_cast<int>(triCount)))]);
        std::vector<std::vector<size_t>> clusters(static_cast<size_t>(seeds));
        for (size_t t = 0; t < triCount; ++t) {
            size_t best = 0;
            float bestD = std::numeric_limits<float>::max();
            for (size_t s = 0; s < seedPos.size(); ++s) {
                float d = glm::distance(centroids[t], seedPos[s]);
                if (d < bestD) { bestD = d; best = s; }
            }
            clusters[best].push_back(t);
        }
        for (auto& cluster : clusters) {
            // Two seeds can land on the same triangle; the strict comparison above then gives
            // every triangle to the first, leaving the second cluster empty.
            if (cluster.empty() || made >= maxPieces) continue;
            glm::vec3 pc(0.0f);
            for (size_t t : cluster) pc += centroids[t];
            pc /= static_cast<float>(cluster.size());
            auto piece = Mesh::Create();
            piece->name = m.name + " piece";
            std::vector<glm::vec3> hull;
            for (size_t t : cluster) {
                for (int k = 0; k < 3; ++k) {
                    size_t vi = static_cast<size_t>(m.triangles[t * 3 + k]);
                    // Vertices keep their world orientation and size, relative to the piece's
                    // centre, so the object needs identity rotation and a scale that undoes its
                    // parent's: under a parent scaled by 2 it gets 0.5.
                    glm::vec3 w = glm::vec3(toWorld * glm::vec4(m.vertices[vi], 1.0f)) - pc;
                    piece->vertices.push_back(w);
                    if (!m.colors.empty()) piece->colors.push_back(m.colors[vi]);
                    piece->triangles.push_back(static_cast<int>(piece->vertices.size() - 1));
                    hull.push_back(w);
                }
            }
            piece->RecalculateNormals();
            piece->RecalculateBounds();
            GameObject* go = GameObject::Create(target.name + " piece", piecesParent);
            go->transform().setPosition(pc);
            go->transform().setRotation(glm::quat(1, 0, 0, 0));
            go->transform().setLocalScale(glm::vec3(1.0f) / (piecesParent ? piecesParent->lossyScale() : glm::vec3(1.0f)));
            auto* mr = go->AddComponent<MeshRenderer>(piece, r->material());
            mr->materials = r->materials;
            auto* col = go->AddComponent<MeshCollider>();
            col->setPoints(hull);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->setMass(pieceMass);
            glm::vec3 out = pc - centre;
            // The absolute height plus 0.3 sends even low pieces upward: one 0.5 below the centre
            // gets 0.8.
            out.y = std::abs(out.y) + 0.3f;
            if (glm::length(out) < 1e-4f) out = {0, 1, 0};
            rb->setVelocity(glm::normalize(out) * burstSpeed * Random::Range(0.6f, 1.2f));
            rb->setAngularVelocity(Random::insideUnitSphere() * 10.0f);
            ++made;
        }
        r->setEnabled(false);
    }
    // Pieces live in the broken object; without a parent they must clean themselves up.
    if (pieceLifetime > 0.0f && !piecesParent) Log("fracture: pieces without a parent are kept");
    return made;
}

}  // namespace engine
