// Primitive and run-time meshes: winding agrees with normals, closed shapes enclose their volume, bounds fit.
#include "platform/render/Mesh.h"
#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <functional>

using namespace engine;

namespace {

constexpr float kPi = glm::pi<float>();

// Signed volume by the divergence theorem: positive only when every face winds outward.
float SignedVolume(const Mesh& m) {
    float v = 0.0f;
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const glm::vec3 &a = m.vertices[m.triangles[t]], &b = m.vertices[m.triangles[t + 1]], &c = m.vertices[m.triangles[t + 2]];
        // Each term is the signed volume of the tetrahedron from the origin to the triangle, so
        // parts outside the shape cancel only when the surface is closed. For an open surface the
        // sum depends on where the mesh sits.
        v += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return v;
}

// The checks run in dependency order: array sizes and index range are asserted first, because the
// loops below index vertices and normals without testing again. ASSERT macros return from the
// enclosing function, so this helper has to return void.
void ExpectWellFormed(const Mesh& m) {
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    for (int i : m.triangles) ASSERT_TRUE(i >= 0 && i < m.vertexCount());
    for (const auto& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    int disagreeing = 0;
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        int a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        // The cross product follows the winding and its length is twice the triangle's area, so a
        // zero length exposes repeated or collinear corners.
        glm::vec3 f = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        EXPECT_GT(glm::length(f), 0.0f) << "degenerate triangle " << t / 3;
        // Summing the three corner normals gives an average direction for the face, so smooth
        // shapes whose corner normals tilt away from the flat face still pass.
        glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        if (glm::dot(f, n) <= 0.0f) ++disagreeing;
    }
    EXPECT_EQ(disagreeing, 0) << "triangles wound against their normals";
    // Bounds are exactly the vertex extent.
    glm::vec3 mn = m.vertices[0], mx = m.vertices[0];
    for (const auto& v : m.vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m.bounds.min()[k], mn[k], 1e-5f);
        EXPECT_NEAR(m.bounds.max()[k], mx[k], 1e-5f);
    }
}

// A zero in size means no expectation for that axis when volume is zero too. The coarse sphere
// uses this: {0, 1, 0} checks its height only.
struct Shape {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    glm::vec3 size;     // expected bounds size
    float volume;       // expected enclosed volume (0: open surface, not checked)
    float volumeTol;    // relative; tessellation makes round shapes a little smaller
};

}  // namespace

TEST(MeshTest, PrimitivesAreConsistent) {
    // Volume of a torus is 2 * pi^2 * R * r^2; with R = 0.4 and r = 0.1 that is about 0.079. The
    // same radii give the expected width 2 * (0.4 + 0.1) = 1 and height 0.2.
    const float torusVol = 2.0f * kPi * kPi * 0.4f * 0.1f * 0.1f;
    const Shape shapes[] = {
        {"Cube", [] { return Primitives::Cube(); }, {1, 1, 1}, 1.0f, 1e-4f},
        {"Sphere", [] { return Primitives::Sphere(32); }, {1, 1, 1}, 4.0f / 3.0f * kPi * 0.125f, 0.03f},
        {"Sphere coarse", [] { return Primitives::Sphere(4); }, {0, 1, 0}, 0.0f, 0.0f},
        {"Cylinder", [] { return Primitives::Cylinder(48); }, {1, 1, 1}, kPi * 0.25f, 0.01f},
        {"Cone", [] { return Primitives::Cone(48); }, {1, 1, 1}, kPi * 0.25f / 3.0f, 0.01f},
        {"Capsule", [] { return Primitives::Capsule(32, 2.0f); }, {1, 2, 1}, kPi * 0.25f + 4.0f / 3.0f * kPi * 0.125f, 0.03f},
        {"Torus", [] { return Primitives::Torus(0.4f, 0.1f, 48, 16); }, {1, 0.2f, 1}, torusVol, 0.03f},
        {"Octahedron", [] { return Primitives::Octahedron(); }, {1, 1, 1}, 4.0f / 3.0f * 0.125f, 1e-4f},
        {"Disc", [] { return Primitives::Disc(24); }, {1, 0, 1}, 0.0f, 0.0f},
        {"Plane", [] { return Primitives::Plane(10.0f, 4); }, {10, 0, 10}, 0.0f, 0.0f},
        {"Quad", [] { return Primitives::Quad(); }, {1, 1, 0}, 0.0f, 0.0f},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        auto m = s.make();
        ExpectWellFormed(*m);
        for (int k = 0; k < 3; ++k) {
            if (s.size[k] > 0.0f || s.volume > 0.0f) {
                EXPECT_NEAR(m->bounds.size()[k], s.size[k], 0.01f) << "axis " << k;
            }
        }
        EXPECT_NEAR(glm::length(m->bounds.center), 0.0f, 1e-4f) << "centred on the origin";
        if (s.volume > 0.0f) {
            // The tolerance scales with the expected volume: the 32-segment sphere expects about
            // 0.524 and may miss by 3%, about 0.016.
            EXPECT_NEAR(SignedVolume(*m), s.volume, s.volume * s.volumeTol);
        }
    }
}

TEST(MeshTest, FlatShapesFaceTheirDocumentedWay) {
    auto faceNormal = [](const Mesh& m) {
        // Only the first triangle is measured. The result has unit length, so a component is the
        // cosine of the angle to that axis, and 0.99 allows about 8 degrees.
        return glm::normalize(glm::cross(m.vertices[m.triangles[1]] - m.vertices[m.triangles[0]],
                                          m.vertices[m.triangles[2]] - m.vertices[m.triangles[0]]));
    };
    EXPECT_GT(faceNormal(*Primitives::Disc()).y, 0.99f);
    EXPECT_GT(faceNormal(*Primitives::Plane()).y, 0.99f);
    EXPECT_LT(faceNormal(*Primitives::Quad()).z, -0.99f) << "the quad faces a camera looking along +z";
}

TEST(MeshTest, ExtrudeAnyOutline) {
    // An L shape (concave) of area 3, in both windings and with a repeated closing point.
    std::vector<glm::vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}};
    // The outline starts and ends at {0, 0}, so the reversed copy also carries the repeated point.
    // A wall built on that zero-length edge would be reported as a degenerate triangle.
    std::vector<glm::vec2> reversed(l.rbegin(), l.rend());
    for (const auto* poly : {&l, &reversed}) {
        auto m = Primitives::Extrude(*poly, 0.5f);
        ExpectWellFormed(*m);
        // A positive 1.5 is required for both windings, so the input direction must not turn the
        // solid inside out. Filling the notch as a convex hull would give area 3.5 and volume
        // 1.75.
        EXPECT_NEAR(SignedVolume(*m), 3.0f * 0.5f, 1e-4f);
        EXPECT_NEAR(m->bounds.size().z, 0.5f, 1e-6f);
        EXPECT_NEAR(m->bounds.center.z, 0.0f, 1e-6f);
    }
    // Nothing to extrude: empty meshes rather than garbage.
    EXPECT_TRUE(Primitives::Extrude({}, 1.0f)->vertices.empty());
    EXPECT_TRUE(Primitives::Extrude({{0, 0}, {1, 1}}, 1.0f)->vertices.empty());
    EXPECT_TRUE(Primitives::Extrude({{0, 0}, {1, 1}, {2, 2}}, 1.0f)->vertices.empty()) << "collinear";
}

TEST(MeshTest, RecalculateNormalsOnRunTimeMesh) {
    // A tent of two triangles sharing an edge: the shared vertices get the averaged normal.
    Mesh m;
    m.vertices = {{-1, 0, 0}, {0, 1, -1}, {0, 1, 1}, {1, 0, 0}};
    // The face normals before scaling are (-2, 2, 0) and (2, 2, 0). At shared vertices 1 and 2
    // they add up to (0, 4, 0), which normalises to straight up, while vertices 0 and 3 keep their
    // own side's tilt.
    m.triangles = {0, 2, 1, 3, 1, 2};
    auto v0 = m.version();
    m.RecalculateNormals();
    EXPECT_NE(m.version(), v0) << "changed data must be uploaded again";
    ASSERT_EQ(m.normals.size(), 4u);
    EXPECT_NEAR(m.normals[1].x, 0.0f, 1e-5f);
    EXPECT_NEAR(m.normals[1].y, 1.0f, 1e-5f);
    EXPECT_LT(m.normals[0].x, 0.0f);
    EXPECT_GT(m.normals[3].x, 0.0f);
    // Bad indices are skipped, and an unused vertex still gets a unit normal.
    m.vertices.push_back({5, 5, 5});
    // Index 99 is past the five vertices, and vertex 4 belongs to no triangle. With nothing summed
    // for it, plain normalisation would divide by zero and yield NaN, which fails the length
    // check.
    m.triangles.insert(m.triangles.end(), {0, 1, 99});
    m.RecalculateNormals();
    EXPECT_NEAR(glm::length(m.normals[4]), 1.0f, 1e-5f);
    m.RecalculateBounds();
    // Bounds cover every vertex, used by a triangle or not, so the loose point at x = 5 sets the
    // maximum.
    EXPECT_NEAR(m.bounds.max().x, 5.0f, 1e-6f);
    EXPECT_NEAR(m.bounds.min().x, -1.0f, 1e-6f);
}

TEST(MeshTest, AppendKeepsAttributesAligned) {
    // Dereferencing copies the mesh, so the edits below leave the one returned by Primitives
    // untouched.
    Mesh m = *Primitives::Cube();
    m.colors.clear();
    Mesh coloured = *Primitives::Octahedron();
    coloured.colors.assign(coloured.vertices.size(), glm::vec4(1, 0, 0, 1));
    // Taken before Append because it is the index of the first appended vertex.
    const int before = m.vertexCount();
    m.Append(coloured, glm::translate(glm::mat4(1.0f), glm::vec3(0, 2, 0)));
    EXPECT_EQ(m.colors.size(), m.vertices.size());
    EXPECT_EQ(m.colors[0], glm::vec4(1.0f)) << "the side without colours becomes white";
    EXPECT_EQ(m.colors[before], glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(m.bounds.max().y, 2.5f, 1e-5f);
    // The volumes simply add because the shapes do not touch: the cube ends at y = 0.5 and the
    // moved octahedron starts at 1.5. The sum also fails if appended indices are not shifted past
    // the cube's vertices.
    EXPECT_NEAR(SignedVolume(m), 1.0f + 4.0f / 3.0f * 0.125f, 1e-4f) << "moved copies keep their winding";
}
