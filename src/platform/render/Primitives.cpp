// The procedural primitive meshes: every shape the game builds its tops, tables and effects from.
#include "platform/render/Mesh.h"
#include <glm/gtc/constants.hpp>
#include <algorithm>
#include <cmath>

namespace engine::Primitives {
namespace {

// Builds each shape from a few shared helpers: AddVertex appends a position, normal and uv
// together, AddTri picks the winding from those normals, and Finish names the mesh and computes
// its bounds. Round shapes describe a profile that Revolve sweeps about y, with Cap closing flat
// ends, while Extrude cuts its outline into triangles by ear clipping and adds side walls.
// Vertices have to be added before the triangles that use them, because AddTri reads both their
// positions and their normals. Hard edges come from repeating positions with different normals.
constexpr float kPi = glm::pi<float>();

// Pushing all three attributes together keeps the arrays aligned, and the returned index is what
// the triangle helpers take.
int AddVertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& t) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(t);
    return m.vertexCount() - 1;
}

// Winds the triangle so it faces the way its vertex normals point; zero-area triangles (the
// collapsed rows at a sphere's poles) are dropped. Building every shape through this keeps
// winding mistakes out of the primitives.
void AddTri(Mesh& m, int a, int b, int c) {
    const auto& v = m.vertices;
    glm::vec3 f = glm::cross(v[b] - v[a], v[c] - v[a]);
    // The cross product's length is twice the area, so this squared limit drops triangles smaller
    // than about 5e-8 in area.
    if (glm::dot(f, f) < 1e-14f) return;
    glm::vec3 ref = m.normals[a] + m.normals[b] + m.normals[c];
    // Swapping two corners reverses the cross product. Only the sign of the dot product matters,
    // so the summed normals need no normalising.
    if (glm::dot(f, ref) < 0.0f) std::swap(b, c);
    m.triangles.insert(m.triangles.end(), {a, b, c});
}

// The corners must go round the perimeter, in either direction, because the split runs along the
// diagonal from a to c.
void AddQuad(Mesh& m, int a, int b, int c, int d) {
    AddTri(m, a, b, c);
    AddTri(m, a, c, d);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    m->RecalculateBounds();
    m->MarkDirty();
    return m;
}

// Rings of a surface of revolution about y: each ring is (radius, y, normal in the xz/y plane).
struct RingPoint {
    float radius, y;
    // Revolve turns the horizontal part around y with the angle and leaves the vertical part
    // alone.
    glm::vec2 normal;  // (horizontal, vertical) components
};

// The profile needs at least two rings, since the v coordinate divides by the ring count less one.
// It runs from v = 1 at the first ring to v = 0 at the last.
void Revolve(Mesh& m, const std::vector<RingPoint>& profile, int segments) {
    const int cols = segments + 1;  // the seam is duplicated so uv can wrap
    const int base = m.vertexCount();
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const RingPoint& r = profile[i];
        for (int j = 0; j < cols; ++j) {
            float phi = 2.0f * kPi * float(j) / float(segments);
            float c = std::cos(phi), s = std::sin(phi);
            glm::vec3 n = glm::normalize(glm::vec3(c * r.normal.x, r.normal.y, s * r.normal.x));
            AddVertex(m, {c * r.radius, r.y, s * r.radius}, n,
                      {float(j) / float(segments), 1.0f - float(i) / float(profile.size() - 1)});
        }
    }
    for (std::size_t i = 0; i + 1 < profile.size(); ++i)
        for (int j = 0; j < segments; ++j) {
            // Vertices lie ring by ring. With 32 segments a ring has 33 columns, so a is base + 33
            // * i + j and b is the same column one ring on.
            int a = base + int(i) * cols + j;
            int b = a + cols;
            AddQuad(m, a, b, b + 1, a + 1);
        }
}

// Adds its own rim vertices instead of reusing the side's, so the flat normal meets the side in a
// hard edge.
void Cap(Mesh& m, float y, float radius, int segments, bool up) {
    glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    int center = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    int first = m.vertexCount();
    // The rim's first point is repeated at the end, so the fan below can use first + j + 1 without
    // wrapping.
    for (int j = 0; j <= segments; ++j) {
        float phi = 2.0f * kPi * float(j) / float(segments);
        float c = std::cos(phi), s = std::sin(phi);
        AddVertex(m, {c * radius, y, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int j = 0; j < segments; ++j) AddTri(m, center, first + j, first + j + 1);
}

}  // namespace

std::shared_ptr<Mesh> Cube() {
    auto m = Mesh::Create();
    // Six faces with four vertices each give 24 vertices, so no corner shares a normal across
    // faces.
    const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : axes) {
        // Two axes spanning the face, whichever way round: AddTri fixes the winding.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // Perpendicular to both n and u and of unit length, so the four corners make a 1 x 1
        // square.
        glm::vec3 w = glm::cross(n, u);
        glm::vec3 c = n * 0.5f;
        int a = AddVertex(*m, c - u * 0.5f - w * 0.5f, n, {0, 0});
        int b = AddVertex(*m, c + u * 0.5f - w * 0.5f, n, {1, 0});
        int d = AddVertex(*m, c + u * 0.5f + w * 0.5f, n, {1, 1});
        int e = AddVertex(*m, c - u * 0.5f + w * 0.5f, n, {0, 1});
        AddQuad(*m, a, b, d, e);
    }
    return Finish(m, "Cube");
}

std::shared_ptr<Mesh> Sphere(int segments) {
    segments = std::max(segments, 3);
    // Half as many stacks as segments, because the profile covers 180 degrees and a ring 360. The
    // default 24 gives 12 stacks, hence 13 rings of 25 vertices.
    const int stacks = std::max(segments / 2, 2);
    std::vector<RingPoint> profile;
    for (int i = 0; i <= stacks; ++i) {
        float theta = kPi * float(i) / float(stacks);
        float s = std::sin(theta), c = std::cos(theta);
        // On a sphere about the origin the normal is the direction to the point, so the same sine
        // and cosine serve for both.
        profile.push_back({0.5f * s, 0.5f * c, {s, c}});
    }
    auto m = Mesh::Create();
    Revolve(*m, profile, segments);
    return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> Cylinder(int segments) {
    segments = std::max(segments, 3);
    auto m = Mesh::Create();
    // Both rings have horizontal normals, so the side shades round while the caps stay flat.
    Revolve(*m, {{0.5f, 0.5f, {1, 0}}, {0.5f, -0.5f, {1, 0}}}, segments);
    Cap(*m, 0.5f, 0.5f, segments, true);
    Cap(*m, -0.5f, 0.5f, segments, false);
    return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Cone(int segments) {
    segments = std::max(segments, 3);
    auto m = Mesh::Create();
    // Slant normal of a cone of radius 0.5 and height 1: (height, radius) in the profile plane.
    glm::vec2 slant = glm::normalize(glm::vec2(1.0f, 0.5f));
    // A tiny top ring rather than one apex vertex keeps the shading smooth to the point.
    Revolve(*m, {{0.0f, 0.5f, slant}, {0.5f, -0.5f, slant}}, segments);
    // Only the base is closed, as the top ring has radius 0.
    Cap(*m, -0.5f, 0.5f, segments, false);
    return Finish(m, "Cone");
}

std::shared_ptr<Mesh> Disc(int segments) {
    auto m = Mesh::Create();
    Cap(*m, 0.0f, 0.5f, std::max(segments, 3), true);
    return Finish(m, "Disc");
}

std::shared_ptr<Mesh> Torus(float major, float minor, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    std::vector<RingPoint> profile;
    // The last ring repeats the first, closing the tube while letting v run its full range. With
    // the defaults the ring radii go from 0.3 to 0.5.
    for (int i = 0; i <= sides; ++i) {
        float v = 2.0f * kPi * float(i) / float(sides);
        float c = std::cos(v), s = std::sin(v);
        profile.push_back({major + minor * c, minor * s, {c, s}});
    }
    auto m = Mesh::Create();
    Revolve(*m, profile, segments);
    return Finish(m, "Torus");
}

std::shared_ptr<Mesh> Capsule(int segments, float height) {
    segments = std::max(segments, 3);
    // A height of 2 gives 0.5, so the straight part runs from y -0.5 to 0.5. Heights of 1 or less
    // give 0, which leaves a plain sphere of radius 0.5.
    const float half = std::max(height * 0.5f - 0.5f, 0.0f);  // half length of the straight part
    const int hemi = std::max(segments / 4, 2);
    std::vector<RingPoint> profile;
    for (int i = 0; i <= hemi; ++i) {
        float theta = 0.5f * kPi * float(i) / float(hemi);
        profile.push_back({0.5f * std::sin(theta), half + 0.5f * std::cos(theta), {std::sin(theta), std::cos(theta)}});
    }
    // Starts again at the equator, so that ring exists at both +half and -half and the quads
    // between them form the straight side. When half is 0 the two rings coincide and AddTri drops
    // those quads.
    for (int i = 0; i <= hemi; ++i) {
        float theta = 0.5f * kPi + 0.5f * kPi * float(i) / float(hemi);
        profile.push_back({0.5f * std::sin(theta), -half + 0.5f * std::cos(theta), {std::sin(theta), std::cos(theta)}});
    }
    auto m = Mesh::Create();
    Revolve(*m, profile, segments);
    return Finish(m, "Capsule");
}

std::shared_ptr<Mesh> Plane(float size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    auto m = Mesh::Create();
    // One more vertex than cells in each direction: 10 subdivisions make 11 x 11 = 121 vertices
    // and 200 triangles.
    const int cols = subdivisions + 1;
    for (int i = 0; i <= subdivisions; ++i)
        for (int j = 0; j <= subdivisions; ++j) {
            float u = float(j) / float(subdivisions), v = float(i) / float(subdivisions);
            AddVertex(*m, {(u - 0.5f) * size, 0.0f, (v - 0.5f) * size}, {0, 1, 0}, {u, v});
        }
    for (int i = 0; i < subdivisions; ++i)
        for (int j = 0; j < subdivisions; ++j) {
            int a = i * cols + j;
            AddQuad(*m, a, a + 1, a + cols + 1, a + cols);
        }
    return Finish(m, "Plane");
}

std::shared_ptr<Mesh> Quad() {
    auto m = Mesh::Create();
    glm::vec3 n(0, 0, -1);
    int a = AddVertex(*m, {-0.5f, -0.5f, 0}, n, {0, 0});
    int b = AddVertex(*m, {0.5f, -0.5f, 0}, n, {1, 0});
    int c = AddVertex(*m, {0.5f, 0.5f, 0}, n, {1, 1});
    int d = AddVertex(*m, {-0.5f, 0.5f, 0}, n, {0, 1});
    // In this order the corners face +z, against the normal, so AddTri swaps both triangles to
    // face -z.
    AddQuad(*m, a, b, c, d);
    return Finish(m, "Quad");
}

std::shared_ptr<Mesh> Octahedron() {
    auto m = Mesh::Create();
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2) {
                // Each sign combination is one face with three vertices of its own, so the eight
                // faces shade flat.
                glm::vec3 n = glm::normalize(glm::vec3(sx, sy, sz));
                int a = AddVertex(*m, {0.5f * sx, 0, 0}, n, {0, 0});
                int b = AddVertex(*m, {0, 0.5f * sy, 0}, n, {1, 0});
                int c = AddVertex(*m, {0, 0, 0.5f * sz}, n, {0, 1});
                AddTri(*m, a, b, c);
            }
    return Finish(m, "Octahedron");
}

namespace {

// Positive when b points counter-clockwise from a, negative when clockwise and zero when they are
// parallel.
float Cross2(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// Expects a counter-clockwise triangle. Points on an edge count as inside, so a vertex that merely
// touches a candidate ear blocks it.
bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return Cross2(b - a, p - a) >= 0.0f && Cross2(c - b, p - b) >= 0.0f && Cross2(a - c, p - c) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon; gives index triples into poly.
std::vector<int> Triangulate(const std::vector<glm::vec2>& poly) {
    std::vector<int> idx(poly.size());
    for (std::size_t i = 0; i < poly.size(); ++i) idx[i] = int(i);
    std::vector<int> out;
    std::size_t guard = 0;
    // Each pass removes one corner or leaves the loop, so the guard is only a backstop. An outline
    // of n points ends up as n - 2 triangles.
    while (idx.size() > 3 && guard < poly.size() * poly.size() + 8) {
        ++guard;
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            // Adding the size before subtracting keeps the unsigned index from wrapping below
            // zero: with 5 corners left, i = 0 gives 4.
            int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            const glm::vec2 &a = poly[ia], &b = poly[ib], &c = poly[ic];
            if (Cross2(b - a, c - b) <= 1e-9f) continue;  // reflex or flat corner
            bool empty = true;
            // Only corners still in the outline can block an ear; those already clipped lie
            // outside what remains.
            for (int k : idx)
                if (k != ia && k != ib && k != ic && InTriangle(poly[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // The erase shifts the later entries, so the search breaks off and starts over on the
            // shorter outline.
            idx.erase(idx.begin() + long(i));
            clipped = true;
            break;
        }
        // A self-touching outline has no ear left: fan the rest rather than lose the cap.
        if (!clipped) break;
    }
    // Normally three corners remain and this adds the one last triangle.
    for (std::size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
}

}  // namespace

std::shared_ptr<Mesh> Extrude(const std::vector<glm::vec2>& polygon, float depth) {
    auto m = Mesh::Create();
    std::vector<glm::vec2> poly;
    // Repeated points would make zero-length edges, whose side normals can't be normalised.
    for (const auto& p : polygon)
        if (poly.empty() || glm::distance(poly.back(), p) > 1e-6f) poly.push_back(p);
    while (poly.size() > 1 && glm::distance(poly.front(), poly.back()) <= 1e-6f) poly.pop_back();
    float area = 0.0f;
    // Sums to twice the signed area: a unit square gives 2 counter-clockwise and -2 clockwise.
    for (std::size_t i = 0; i < poly.size(); ++i) area += Cross2(poly[i], poly[(i + 1) % poly.size()]);
    if (poly.size() < 3 || std::abs(area) < 1e-9f) return Finish(m, "Extrude");
    // Both Triangulate and the outward side normals below rely on counter-clockwise order.
    if (area < 0.0f) std::reverse(poly.begin(), poly.end());

    const float zf = -0.5f * depth, zb = 0.5f * depth;
    glm::vec2 mn = poly[0], mx = poly[0];
    for (const auto& p : poly) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    // The floor avoids dividing by zero when the cap uvs are scaled to the outline's box.
    glm::vec2 span = glm::max(mx - mn, glm::vec2(1e-6f));
    std::vector<int> tris = Triangulate(poly);
    for (float z : {zf, zb}) {
        glm::vec3 n(0, 0, z < 0 ? -1.0f : 1.0f);
        int base = m->vertexCount();
        for (const auto& p : poly) AddVertex(*m, {p, z}, n, (p - mn) / span);
        // Both caps reuse the same index triples, and AddTri turns the winding round for the one
        // facing -z.
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) AddTri(*m, base + tris[t], base + tris[t + 1], base + tris[t + 2]);
    }
    // Distance travelled along the outline, used as uv.x in the mesh's own units: a unit square
    // runs from 0 to 4.
    float run = 0.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        glm::vec2 d = b - a;
        // For the bottom edge of a square, d = (1, 0) gives (0, -1), pointing away from the
        // inside.
        glm::vec3 n = glm::normalize(glm::vec3(d.y, -d.x, 0.0f));  // outward for a counter-clockwise outline
        float next = run + glm::length(d);
        // Each wall gets four vertices of its own, which keeps the edges sharp. A square outline
        // totals 8 cap and 16 wall vertices.
        int i0 = AddVertex(*m, {a, zf}, n, {run, 0});
        int i1 = AddVertex(*m, {b, zf}, n, {next, 0});
        int i2 = AddVertex(*m, {b, zb}, n, {next, 1});
        int i3 = AddVertex(*m, {a, zb}, n, {run, 1});
        AddQuad(*m, i0, i1, i2, i3);
        run = next;
    }
    return Finish(m, "Extrude");
}

}  // namespace engine::Primitives
