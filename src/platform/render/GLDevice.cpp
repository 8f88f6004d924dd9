// GL buffers for meshes and the shader programs (sources below); nothing here runs without a context.
#include "platform/render/GLDevice.h"
#include "platform/core/Log.h"
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <array>
#include <vector>

namespace engine {
namespace {

// Three shader programs are compiled when a context appears, and draws then go through them: Use
// picks a program, Set writes its uniforms through cached locations, and Bind readies a mesh's
// buffers and returns how many indices to draw. OnContextCreated has to run first with the GL
// context current, and Use has to precede Set, because Set looks locations up in the program Use
// chose last. Contexts are numbered, and each mesh's buffer record stores the number it was made
// under. Bind and Release compare that number with the current one, so buffer names from a dead
// context never reach GL.
const char* kSurfaceVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * w;
}
)";

// Soft toy lighting: wrapped diffuse so the shaded side never goes dead, a hemisphere ambient
// (sky above, warm ground below), a small highlight and a rim that separates shapes from the table.
const char* kSurfaceFS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform float uBands;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uCamPos;
uniform float uRimStrength;
uniform float uRimPower;
uniform float uGloss;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    vec3 col = base.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 L = -uLightDir;
        vec3 V = normalize(uCamPos - vWorld);
        float wrap = clamp(dot(n, L) * 0.6 + 0.4, 0.0, 1.0);
        float diff = wrap * wrap;
        if (uBands > 0.5) diff = floor(diff * uBands + 0.35) / uBands;
        vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
        vec3 H = normalize(L + V);
        float highlight = pow(max(dot(n, H), 0.0), mix(6.0, 48.0, uGloss)) * uGloss * 0.6;
        if (uBands > 0.5) highlight = step(0.3, highlight) * 0.3;
        float rim = pow(1.0 - clamp(dot(n, V), 0.0, 1.0), uRimPower) * uRimStrength;
        col = base.rgb * (amb * 0.62 + uLightColor * diff * 0.62) + uLightColor * highlight + (uAmbSky * 0.5 + 0.5) * rim;
    }
    col += uEmission;
    if (uFog != 0) {
        float d = distance(uCamPos, vWorld);
        float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        col = mix(col, uFogColor, f);
    }
    fragColor = vec4(col, base.a);
}
)";

// The sky is one full-screen triangle, a vertical gradient over the camera's rect.
const char* kSkyVS = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The exponent bends the gradient: at 2, the middle of the rect gets t = 0.25, so the bottom
// colour reaches higher. Its floor of 0.01 avoids pow(0, 0), which GLSL leaves undefined. The
// noise moves a channel by at most half an 8-bit step.
const char* kSkyFS = R"(#version 330 core
in vec2 vUv;
uniform vec4 uTop;
uniform vec4 uBottom;
uniform float uExponent;
out vec4 fragColor;
void main() {
    float t = pow(clamp(vUv.y, 0.0, 1.0), max(uExponent, 0.01));
    // A touch of ordered dither keeps the long gradient from banding on 8-bit screens.
    float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
    fragColor = vec4(mix(uBottom.rgb, uTop.rgb, t) + n / 255.0, 1.0);
}
)";

// Lines, particles and blob shadows: vertex colour times the material, no lighting.
const char* kSpriteFS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform int uRound;
uniform float uInner;
uniform float uRainbow;
out vec4 fragColor;
vec3 hue(float h) {
    vec3 k = clamp(abs(fract(h + vec3(0.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
    return mix(vec3(1.0), k, 0.8);
}
void main() {
    vec4 c = uColor * vColor;
    if (uRainbow > 0.0) c.rgb *= hue(vUv.x * uRainbow);
    if (uRound != 0) {
        float d = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(uInner, 1.0, d);
        if (c.a <= 0.002) discard;
    }
    fragColor = c;
}
)";

// In the order of GLDevice::U.
const char* const kUniformNames[] = {
    "uModel", "uViewProj", "uNormalMat", "uColor", "uEmission", "uLit", "uBands", "uLightDir", "uLightColor",
    "uAmbSky", "uAmbGround", "uCamPos", "uRimStrength", "uRimPower", "uGloss", "uFog", "uFogColor", "uFogRange",
    "uRound", "uInner", "uRainbow", "uTop", "uBottom", "uExponent"};
// This catches a missing or extra name but not a wrong order; two swapped names would still
// compile and send values to the wrong uniforms.
static_assert(sizeof(kUniformNames) / sizeof(kUniformNames[0]) == std::size_t(GLDevice::U::Count));

// A linked program with its uniform locations, indexed by GLDevice::U. An id of 0 means there is
// no program.
struct ProgramInfo {
    GLuint id = 0;
    std::array<GLint, std::size_t(GLDevice::U::Count)> loc{};
};
// Indexed by the value of GLDevice::Program, so a new enumerator needs a larger array here and its
// own MakeProgram call in OnContextCreated.
std::array<ProgramInfo, 3> g_programs;
// Points into g_programs; null until the first Use and again after the context is lost.
ProgramInfo* g_current = nullptr;

// A failed compile is logged and the shader name is still returned, so Link carries on and reports
// its own error too. Logs longer than the buffer are cut short.
GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        LogError(std::string("Renderer: shader does not compile: ") + buf);
    }
    return s;
}

GLuint Link(const char* vs, const char* fs) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only flags it; GL keeps it until the program goes, so nothing
    // else has to track these two names.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        LogError(std::string("Renderer: shader program does not link: ") + buf);
    }
    return p;
}

// GL ignores writes to location -1, which is also what glGetUniformLocation gives for a name the
// program does not use.
GLint Loc(GLDevice::U u) { return g_current ? g_current->loc[std::size_t(u)] : -1; }

// Every name is looked up in every program. Sky has no uBands, for example, so its slot holds -1
// and callers need not know which program declares what.
ProgramInfo MakeProgram(const char* vs, const char* fs) {
    ProgramInfo p;
    p.id = Link(vs, fs);
    for (std::size_t i = 0; i < p.loc.size(); ++i) p.loc[i] = glGetUniformLocation(p.id, kUniformNames[i]);
    return p;
}

// The interleaved layout of the vertex buffer: 12 floats, 48 bytes with glm's default packed
// types. The order of the members is free because Bind uses offsetof, but their component counts
// must agree with the pointers set there and with locations 0 to 3 in kSurfaceVS.
struct Vertex {
    glm::vec3 pos;
    glm::vec3 normal;
    glm::vec4 color;
    glm::vec2 uv;
};

}  // namespace

std::uint64_t GLDevice::OnContextCreated() {
    // nextContext_ is never reset, so numbers do not repeat: after closing a window with context
    // 1, the next gets 2, and meshes still marked 1 are recognised as stale.
    context_ = ++nextContext_;
    g_programs[int(Program::Surface)] = MakeProgram(kSurfaceVS, kSurfaceFS);
    g_programs[int(Program::Sky)] = MakeProgram(kSkyVS, kSkyFS);
    g_programs[int(Program::Sprite)] = MakeProgram(kSurfaceVS, kSpriteFS);
    return context_;
}

// Meshes are not visited. Their records keep the old number, and Bind or Release discards them on
// next use.
void GLDevice::OnContextLost() {
    // The context takes its objects with it; only forget them here.
    for (auto& p : g_programs) p = ProgramInfo();
    g_current = nullptr;
    context_ = 0;
}

void GLDevice::Use(Program p) {
    // g_current and GL's bound program must change together: locations come from the first, while
    // glUniform writes to the second.
    g_current = &g_programs[int(p)];
    glUseProgram(g_current->id);
}

// The overload must match the GLSL type, or GL raises an error and keeps the old value. uBands is
// a float, so it needs 3.0f, not 3; uLit, uFog and uRound take the int version. Values stay in
// their program until overwritten, even across Use.
void GLDevice::Set(U n, float v) { glUniform1f(Loc(n), v); }
void GLDevice::Set(U n, int v) { glUniform1i(Loc(n), v); }
void GLDevice::Set(U n, const glm::vec2& v) { glUniform2fv(Loc(n), 1, glm::value_ptr(v)); }
void GLDevice::Set(U n, const glm::vec3& v) { glUniform3fv(Loc(n), 1, glm::value_ptr(v)); }
void GLDevice::Set(U n, const glm::vec4& v) { glUniform4fv(Loc(n), 1, glm::value_ptr(v)); }
// No transpose, since glm stores matrices by column as GL expects.
void GLDevice::Set(U n, const glm::mat3& v) { glUniformMatrix3fv(Loc(n), 1, GL_FALSE, glm::value_ptr(v)); }
void GLDevice::Set(U n, const glm::mat4& v) { glUniformMatrix4fv(Loc(n), 1, GL_FALSE, glm::value_ptr(v)); }

void GLDevice::Release(Mesh::Gpu& gpu) {
    // GL names are reused between contexts, so deleting an old context's number could destroy
    // another mesh's live buffer.
    if (gpu.context != 0 && gpu.context == context_) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
        glDeleteVertexArrays(1, &gpu.vao);
    }
    // The record is cleared in either case, so a second Release does nothing and a later Bind
    // creates new buffers.
    gpu = Mesh::Gpu();
}

std::size_t GLDevice::TakeUploadedBytes() {
    std::size_t n = uploaded_;
    uploaded_ = 0;
    return n;
}

std::size_t GLDevice::Bind(const Mesh& mesh) {
    // On this path no vertex array is bound and the previous one stays in place, so a caller must
    // skip the draw when it gets 0.
    if (!ready() || mesh.vertices.empty() || mesh.triangles.empty()) return 0;
    Mesh::Gpu& gpu = mesh.gpu();
    if (gpu.context != context_) gpu = Mesh::Gpu();  // made by an earlier context: gone with it
    // Counts are compared too, so a caller who edited the vectors and forgot MarkDirty still
    // gets a consistent draw rather than reads past the end of a stale buffer.
    bool stale = gpu.version != mesh.version() || gpu.vertexCount != mesh.vertices.size() ||
                 gpu.indexCount != mesh.triangles.size();
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        // The vertex array remembers its index buffer, so binding the array alone is enough for
        // later index uploads and draws.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, pos));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, color));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, uv));
        gpu.context = context_;
        // New buffers have no storage yet, so they must be filled whatever the version and counts
        // say.
        stale = true;
    } else {
        glBindVertexArray(gpu.vao);
    }
    if (stale) {
        const std::size_t n = mesh.vertices.size();
        std::vector<Vertex> verts(n);
        // Missing or short attribute arrays fall back to neutral values rather than failing.
        std::vector<glm::vec3> computed;
        const std::vector<glm::vec3>* normals = &mesh.normals;
        // Normals of the wrong length are all recomputed, not padded. The work happens on a copy
        // because the mesh is const.
        if (mesh.normals.size() != n) {
            Mesh tmp;
            tmp.vertices = mesh.vertices;
            tmp.triangles = mesh.triangles;
            tmp.RecalculateNormals();
            computed = std::move(tmp.normals);
            normals = &computed;
        }
        for (std::size_t i = 0; i < n; ++i) {
            verts[i].pos = mesh.vertices[i];
            verts[i].normal = (*normals)[i];
            // White leaves the material colour unchanged when the shader multiplies the two. The
            // fallback is per vertex: with 4 vertices and 2 colours, the last two turn white.
            verts[i].color = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
            verts[i].uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
        }
        // Indices outside the vertex range would make the GPU read garbage; clamp them to 0.
        std::vector<std::uint32_t> idx(mesh.triangles.size() - mesh.triangles.size() % 3);
        // The list was sized to whole triangles, so 8 indices give 6. With 4 vertices, an index of
        // 7 or -1 becomes 0.
        for (std::size_t i = 0; i < idx.size(); ++i) {
            int v = mesh.triangles[i];
            idx[i] = (v >= 0 && std::size_t(v) < n) ? std::uint32_t(v) : 0u;
        }
        // Unlike the index buffer, the GL_ARRAY_BUFFER binding is not part of the vertex array, so
        // it has to be set again before uploading.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(Vertex)), verts.data(), GL_DYNAMIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_DYNAMIC_DRAW);
        // A quad with 4 vertices and 6 indices adds 4 * 48 + 6 * 4 = 216 bytes.
        uploaded_ += verts.size() * sizeof(Vertex) + idx.size() * sizeof(std::uint32_t);
        gpu.version = mesh.version();
        gpu.vertexCount = n;
        // Keeps the untrimmed count, because the stale test compares it with triangles.size();
        // storing 6 for a mesh of 8 would upload it again on every Bind.
        gpu.indexCount = mesh.triangles.size();
        gpu.drawCount = idx.size();
    }
    return gpu.drawCount;
}

}  // namespace engine
