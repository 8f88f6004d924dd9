// Triangle meshes held in memory and uploaded to the GPU lazily, plus the procedural primitives.
#pragma once
#include "platform/render/Bounds.h"
#include <glm/glm.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Front faces wind clockwise as seen from outside (the left-handed convention), so a triangle
// (a, b, c) faces along cross(b - a, c - a).
class Mesh {
public:
    Mesh() = default;
    Mesh(const Mesh& other);             // copies the data, never the GPU buffers
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    static std::shared_ptr<Mesh> Create() { return std::make_shared<Mesh>(); }
    std::shared_ptr<Mesh> Clone() const { return std::make_shared<Mesh>(*this); }

    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;   // one per vertex or empty (then computed on upload)
    std::vector<glm::vec4> colors;    // one per vertex or empty (white)
    std::vector<glm::vec2> uv;        // one per vertex or empty
    std::vector<int> triangles;       // three indices per triangle
    AABB bounds;                    // local space; RecalculateBounds keeps it in step

    void Clear();
    // Smooth normals: each vertex gets the area-weighted mean of the faces that use it.
    void RecalculateNormals();
    void RecalculateBounds();
    // Edited the vectors directly? Call this so the next draw uploads them again.
    void MarkDirty() { ++version_; }
    std::uint64_t version() const { return version_; }
    int vertexCount() const { return static_cast<int>(vertices.size()); }
    // Appends another mesh's data (with an offset), keeping attribute vectors aligned.
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));

    // GPU side, owned by the renderer; the ids are meaningless to game code.
    struct Gpu {
        std::uint32_t vao = 0, vbo = 0, ibo = 0;
        std::uint64_t context = 0;     // which GL context made them
        std::uint64_t version = ~0ull; // which data version they hold
        std::size_t vertexCount = 0, indexCount = 0, drawCount = 0;
    };
    Gpu& gpu() const { return gpu_; }

private:
    std::uint64_t version_ = 1;
    mutable Gpu gpu_;
};

namespace Primitives {
// Unit-sized shapes centred on the origin, the way scene templates expect to scale them:
// the cube is 1 on a side, round shapes have radius 0.5, upright ones stand along y.
std::shared_ptr<Mesh> Cube();
std::shared_ptr<Mesh> Sphere(int segments = 24);
std::shared_ptr<Mesh> Cylinder(int segments = 32);                 // height 1 (y -0.5..0.5)
std::shared_ptr<Mesh> Cone(int segments = 32);                     // base at y -0.5, apex at y 0.5
std::shared_ptr<Mesh> Disc(int segments = 48);                     // flat, in xz, facing +y
std::shared_ptr<Mesh> Torus(float major = 0.4f, float minor = 0.1f, int segments = 32, int sides = 12);  // in xz
std::shared_ptr<Mesh> Capsule(int segments = 24, float height = 2.0f);  // radius 0.5, total height along y
std::shared_ptr<Mesh> Plane(float size = 10.0f, int subdivisions = 10);  // in xz, facing +y
std::shared_ptr<Mesh> Quad();                                      // 1 x 1 in xy, facing -z (towards a camera looking +z)
std::shared_ptr<Mesh> Octahedron();                                // vertices at distance 0.5 on the axes
// A prism: the polygon (in xy, either winding, simple) extruded along z from -depth/2 to depth/2.
// An empty or degenerate polygon gives an empty mesh.
std::shared_ptr<Mesh> Extrude(const std::vector<glm::vec2>& polygon, float depth);
}  // namespace Primitives

}  // namespace engine
