// Draws the frame: a snapshot of the render components, then per camera the clear, opaque meshes,
// blob shadows, transparent meshes, lines and particles, multisampled and letterboxed.
#include "platform/render/Renderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/GLDevice.h"
#include "platform/render/Material.h"
#include "platform/render/Registry.h"
#include "platform/render/SettledLayer.h"
#include <epoxy/gl.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>

namespace engine {
namespace {

using U = GLDevice::U;

// Turns the registered render components into OpenGL draw calls, once per frame or once into a
// texture. RenderFrame prepares the target, takes one snapshot of the visible meshes and hands it
// to a CameraPass per camera, in depth order, then resolves the target into the window. A pass
// caches the program and material it last set, so its draws must go through its own helpers.
// Geometry rebuilt on the CPU passes through Keep, and entries unused in a frame are dropped at
// its end. The globals here have no locking and rely on one thread with the GL context current.
bool g_installed = false;
bool g_headless = true;
bool g_settledLayers = true;
Renderer::Stats g_stats;

// The multisampled target used when the window's own framebuffer has no samples.
struct Target {
    // The context that the names below belong to. When it differs from the current one,
    // EnsureTarget starts again from an empty Target.
    std::uint64_t context = 0;
    bool windowHasSamples = false;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    // Set when the multisampled framebuffer could not be made, so that later frames don't try
    // again. Only a change of context clears it.
    bool failed = false;
} g_target;

// One visible mesh as it stood when the snapshot was taken. The pointers are borrowed, so an Item
// must not outlive the frame or the texture render that built it.
struct Item {
    MeshRenderer* renderer;
    glm::mat4 model;
    AABB bounds;
    GameObject* root;
    int layerBit;
};

// What a renderer without a material draws with: plain light grey, and plain lines and dots.
const std::shared_ptr<Material>& DefaultMaterial(std::string_view shader) {
    // Function statics put off creating the materials until the first call, after program
    // start-up. That call creates all three, and any name other than "Line" or "Particle" gets the
    // lit one.
    static std::shared_ptr<Material> lit = Material::Create("Lit", glm::vec4(0.85f, 0.85f, 0.85f, 1.0f));
    static std::shared_ptr<Material> line = Material::Create("Line");
    static std::shared_ptr<Material> particle = Material::Create("Particle");
    if (shader == "Line") return line;
    if (shader == "Particle") return particle;
    return lit;
}

GameObject* RootOf(GameObject& o) {
    // Climbs until a transform has no parent, so an object without a parent is its own root. The
    // loop ends only if the parent chain has no cycle.
    Transform* t = &o.transform();
    while (t->parent()) t = t->parent();
    return &t->gameObject();
}

bool Visible(const Component& c, int mask) {
    // The & 31 keeps the shift inside an int: layer 33 would use the bit of layer 1. A mask of -1
    // has every bit set and so accepts any layer.
    return !c.destroyed() && c.isActiveAndEnabled() && (mask & (1 << (c.gameObject().layer & 31))) != 0;
}

// The requested sample count. While it is kAutomatic, the first EnsureTarget on a context replaces
// it with 0 or 4, and that choice then holds for later contexts too.
int g_samples = Renderer::kAutomatic;

void EnsureTarget() {
    // A new context invalidates the old names, so they are forgotten rather than deleted: deleting
    // them here could hit unrelated objects that have the same numbers.
    if (g_target.context != GLDevice::context()) {
        g_target = Target();
        g_target.context = GLDevice::context();
        // GL_SAMPLES describes the bound framebuffer, so the window's own has to be bound before
        // asking.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES, &samples);
        g_target.windowHasSamples = samples >= 2;
        if (g_target.windowHasSamples) Log("Renderer: " + std::to_string(samples) + "x multisampling in the window");
        if (g_samples == Renderer::kAutomatic) {
            // A software rasteriser (llvmpipe here) pays for every sample on the CPU: resolving a 4x picture
            // costs more than drawing the battle itself, so it draws straight into the window unless asked.
            const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            const std::string renderer = name ? name : "";
            const bool software = Renderer::SoftwareRasteriser(renderer);
            g_samples = software ? 0 : 4;
            if (software) Log("Renderer: " + renderer + " rasterises in software: no multisampling (--msaa 4 asks for it)");
        }
    }
    // In these cases g_target.fbo stays 0, which is how RenderFrame knows to draw straight into
    // the window.
    if (g_target.windowHasSamples || g_target.failed || g_samples < 2) return;
    // At least one pixel each way, so that a window with no area never asks for empty storage.
    const int w = std::max(Screen::width, 1), h = std::max(Screen::height, 1);
    // The storage is kept as long as the size is the same. After a resize the old objects are
    // deleted first and a new set is made below.
    if (g_target.fbo && g_target.width == w && g_target.height == h) return;
    if (g_target.fbo) {
        glDeleteFramebuffers(1, &g_target.fbo);
        glDeleteRenderbuffers(1, &g_target.color);
        glDeleteRenderbuffers(1, &g_target.depth);
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The request is capped by the driver: 4 wanted with a limit of 2 gives 2, while a limit of 1
    // gives 1 and ends in the fallback below.
    const GLsizei samples = std::min<GLint>(Renderer::multisampling(), maxSamples);
    glGenFramebuffers(1, &g_target.fbo);
    glGenRenderbuffers(1, &g_target.color);
    glGenRenderbuffers(1, &g_target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g_target.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, g_target.depth);
    // Colour and depth must have the same sample count, or the framebuffer is not complete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, g_target.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g_target.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g_target.depth);
    if (samples < 2 || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // No multisampling to be had: draw straight into the window, jagged but correct.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &g_target.fbo);
        glDeleteRenderbuffers(1, &g_target.color);
        glDeleteRenderbuffers(1, &g_target.depth);
        g_target.fbo = 0;
        g_target.failed = true;
        Log("Renderer: no multisampling available");
        return;
    }
    // The width is still 0 only before the first success on this context, so a resize doesn't log
    // the line again.
    if (g_target.width == 0) Log("Renderer: " + std::to_string(samples) + "x multisampling in an offscreen target");
    g_target.width = w;
    g_target.height = h;
    g_target.samples = samples;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Lines, particles and shadows are rebuilt from their components every frame, but most frames
// they come out the same (a still camera, a finished stroke, tops at rest). Each keeps its own
// mesh per camera, and a rebuild only reaches the GPU when it differs from what is there.
struct Rebuilt {
    // Lives in a map node, whose address doesn't change, so the reference Keep returns holds until
    // DropUnused erases the entry.
    Mesh mesh;
    std::uint64_t frame = 0;
};
std::map<std::pair<std::uint64_t, std::uint64_t>, Rebuilt> g_rebuilt;  // by (component, camera)
std::uint64_t g_frame = 0;

bool SameGeometry(const Mesh& a, const Mesh& b) {
    // An exact comparison, with no tolerance: the smallest movement counts as a change. A NaN is
    // unequal even to itself, so geometry containing one is marked as changed every time.
    return a.vertices == b.vertices && a.triangles == b.triangles && a.colors == b.colors && a.uv == b.uv &&
           a.normals == b.normals;
}

const Mesh& Keep(std::uint64_t owner, std::uint64_t camera, Mesh& fresh) {
    Rebuilt& r = g_rebuilt[{owner, camera}];
    // Stamped even when nothing changed, because DropUnused erases whatever lacks the current
    // frame number.
    r.frame = g_frame;
    if (!SameGeometry(r.mesh, fresh)) {
        // Swapping moves the new data in without copying and hands the old buffers back for reuse.
        // The caller's mesh then holds stale geometry, so it has to be rebuilt before its next
        // use.
        std::swap(r.mesh.vertices, fresh.vertices);
        std::swap(r.mesh.normals, fresh.normals);
        std::swap(r.mesh.colors, fresh.colors);
        std::swap(r.mesh.uv, fresh.uv);
        std::swap(r.mesh.triangles, fresh.triangles);
        r.mesh.bounds = fresh.bounds;
        // Reached only after a real change, so an unchanged mesh keeps its version and needs no
        // new upload.
        r.mesh.MarkDirty();
    }
    return r.mesh;
}

void DropUnused() {
    // An entry goes once a whole frame passes without Keep being called for it, which also clears
    // out those of destroyed components and cameras without any notice from them.
    std::erase_if(g_rebuilt, [](const auto& kv) { return kv.second.frame != g_frame; });
}

struct LightParams {
    glm::vec3 dir;
    glm::vec3 color;
};

LightParams SceneLight() {
    if (Light* l = Light::Main())
        return {glm::normalize(l->transform().forward()), glm::vec3(l->color) * l->intensity};
    // No light in the scene: a soft key light from above and behind the viewer's left shoulder.
    return {glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f)), glm::vec3(1.0f, 0.97f, 0.92f)};
}

// Draws one camera's view, from its clear to its particles. It is built for a single Draw and
// keeps references to the camera and the items, so both must outlive it. The light and matrices
// are read once in the constructor, which keeps every step of the pass consistent.
class CameraPass {
public:
    // target: the renderer's own multisampled framebuffer the pass draws into (0 for any other), which
    // is what lets a camera keep a settled layer.
    CameraPass(Camera& cam, const std::vector<Item>& items, int originX, int originY, bool clearTransparent = false,
               unsigned target = 0)
        : clearTransparent_(clearTransparent), target_(target), cam_(cam), items_(items) {
        // The viewport is the camera's whole rect (so pixels match its conversions); the scissor
        // keeps a rect that hangs off the screen from drawing outside it.
        const Rect r = cam.rect;
        const float sw = float(Screen::width), sh = float(Screen::height);
        // On a 1280 wide screen with origin 0, a rect with x -0.25 and width 1 gives a viewport
        // from -320 to 960. The scissor below then covers 0 to 960, and the picture is cut rather
        // than squeezed.
        vx_ = originX + int(std::lround(r.x * sw));
        vy_ = originY + int(std::lround(r.y * sh));
        vw_ = int(std::lround(r.width * sw));
        vh_ = int(std::lround(r.height * sh));
        int x0 = std::max(vx_, originX), y0 = std::max(vy_, originY);
        int x1 = std::min(vx_ + vw_, originX + Screen::width), y1 = std::min(vy_ + vh_, originY + Screen::height);
        sx_ = x0;
        sy_ = y0;
        // Zero or negative when the rect lies wholly off the screen. Draw checks for that before
        // it passes the values to GL.
        sw_ = x1 - x0;
        sh_ = y1 - y0;
        viewProj_ = cam.projectionMatrix() * cam.worldToCameraMatrix();
        camPos_ = cam.transform().position();
        camFwd_ = cam.transform().forward();
        light_ = SceneLight();
    }

    void Draw() {
        if (vw_ <= 0 || vh_ <= 0 || sw_ <= 0 || sh_ <= 0) return;
        glViewport(vx_, vy_, vw_, vh_);
        glScissor(sx_, sy_, sw_, sh_);
        // The scissor also limits glClear, so a camera with a partial rect clears only its own
        // part. It has to be on before DrawOpaque.
        glEnable(GL_SCISSOR_TEST);
        // Opaque meshes come first because they fill the depth buffer. Everything after them
        // blends and only tests against that depth, so shadows and sprites vanish behind solid
        // things.
        DrawOpaque();
        DrawShadows();
        DrawMeshes(true);
        DrawLines();
        DrawParticles();
        glDisable(GL_SCISSOR_TEST);
        ++g_stats.cameras;
    }

private:
    // Only a camera that clears its whole rect can start from a copy: one that keeps what earlier
    // cameras drew (a depth-only or no clear) depends on them.
    bool CanSettle() const {
        return g_settledLayers && target_ != 0 && !clearTransparent_ &&
               (cam_.clearFlags == Camera::ClearFlags::Skybox || cam_.clearFlags == Camera::ClearFlags::SolidColor);
    }

    static const Material& MaterialOf(const std::shared_ptr<Material>& m) { return m ? *m : *DefaultMaterial("Lit"); }

    // Everything camera-wide that the opaque meshes' pixels depend on.
    std::uint64_t SceneKey() const {
        // An opaque input missing from this key would leave old pixels in a settled layer after it
        // changes, so a new camera-wide setting must be added here. The culling mask isn't needed,
        // as DrawOpaque filters the items by it before planning.
        std::uint64_t h = HashValue(0, viewProj_);
        h = HashValue(h, camPos_);
        h = HashValue(h, light_.dir);
        h = HashValue(h, light_.color);
        const int rect[9] = {vx_, vy_, vw_, vh_, sx_, sy_, sw_, sh_, int(cam_.clearFlags)};
        h = HashValue(h, rect);
        h = HashValue(h, cam_.backgroundColor);
        h = HashValue(h, RenderSettings::ambientLight);
        h = HashValue(h, RenderSettings::ambientGroundColor);
        const glm::vec4 fog(RenderSettings::fog ? 1.0f : 0.0f, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, 0.0f);
        h = HashValue(h, fog);
        h = HashValue(h, RenderSettings::fogColor);
        if (const Material* sky = RenderSettings::skybox.get()) {
            // The address notices a different material being assigned, and the values after it
            // notice the same material being edited in place.
            h = HashValue(h, sky);
            h = HashValue(h, sky->color);
            const glm::vec4 top = sky->GetColor("_TopColor"), bottom = sky->GetColor("_BottomColor");
            h = HashValue(h, top);
            h = HashValue(h, bottom);
            h = HashValue(h, sky->GetFloat("_Exponent"));
        }
        return h;
    }

    // What one mesh's opaque pixels depend on: where it is, which data it draws and its materials' values.
    static std::uint64_t ItemHash(const Item& it, bool& opaque) {
        // The mesh can be dereferenced because both snapshots leave out renderers without one.
        const Mesh& mesh = *it.renderer->mesh;
        std::uint64_t h = HashValue(0, it.model);
        const std::uintptr_t ids[4] = {std::uintptr_t(&mesh), std::uintptr_t(mesh.version()), mesh.vertices.size(),
                                       mesh.triangles.size()};
        h = HashValue(h, ids);
        opaque = true;
        const auto& mats = it.renderer->materials;
        // At least one round, since a renderer without materials is still drawn, with the default
        // lit one.
        const std::size_t n = std::max<std::size_t>(mats.size(), 1);
        for (std::size_t i = 0; i < n; ++i) {
            const Material& m = i < mats.size() ? MaterialOf(mats[i]) : *DefaultMaterial("Lit");
            // One transparent material is enough to make the whole mesh count as not opaque.
            if (m.isTransparent()) opaque = false;
            h = HashValue(h, &m);
            // The name's characters are hashed, not the string object, so equal names give equal
            // hashes.
            h = HashBytes(h, m.shader.data(), m.shader.size());
            h = HashValue(h, m.color);
            h = HashValue(h, m.emission);
            const float f[6] = {m.GetFloat("_RimStrength"), m.GetFloat("_RimPower"), m.GetFloat("_Glossiness"),
                                m.GetFloat("_Bands"), m.GetFloat("_DoubleSided"), float(m.renderQueue)};
            h = HashValue(h, f);
        }
        return h;
    }

    // The clear and the opaque meshes, from the camera's settled layer where it has one.
    void DrawOpaque() {
        // Plan's answer leads to one of three paths. None clears and draws everything into the
        // target, Build first draws the settled meshes into the layer and then goes on like a
        // reuse, and a reuse copies the layer and adds only the moving meshes.
        SettledLayer::Use use = SettledLayer::Use::None;
        SettledLayer* layer = nullptr;
        inLayer_.clear();
        if (CanSettle()) {
            std::vector<SettledLayer::Item> keys;
            // Maps a key back to its item, as masked items get no key. With items 0, 1 and 2 and
            // item 1 masked out, keys 0 and 1 stand for items 0 and 2.
            std::vector<std::size_t> index;
            for (std::size_t i = 0; i < items_.size(); ++i) {
                const Item& it = items_[i];
                if ((cam_.cullingMask & it.layerBit) == 0) continue;
                bool opaque = true;
                const std::uint64_t h = ItemHash(it, opaque);
                keys.push_back({it.renderer->id(), h, opaque});
                index.push_back(i);
            }
            layer = &SettledLayer::For(cam_.id(), g_frame);
            std::vector<char> marks;
            use = layer->Plan(SceneKey(), keys, marks);
            // Sized for all the items, so that DrawMeshes can use the item's own index; the masked
            // ones stay 0.
            inLayer_.assign(items_.size(), 0);
            for (std::size_t k = 0; k < index.size(); ++k) inLayer_[index[k]] = marks[k];
        }
        if (use == SettledLayer::Use::Build) {
            if (layer->BindForDrawing(g_target.width, g_target.height, g_target.samples, GLDevice::context())) {
                Clear();
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
                DrawMeshes(false, Only::Settled);
                ++g_stats.layerBuilds;
            } else {
                layer->Forget();
                // Without storage for the layer, the camera falls through to the plain path below
                // and still gets its full picture this frame.
                use = SettledLayer::Use::None;
            }
        }
        if (use == SettledLayer::Use::None) {
            // The attempt to build a layer may have left another framebuffer bound. With target_ 0
            // the binding is left alone, because the caller has already bound the window or a
            // texture.
            if (target_) glBindFramebuffer(GL_FRAMEBUFFER, target_);
            Clear();
            // Set after Clear, as drawing the sky leaves the depth test off.
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            // The default Only::All ignores the marks in inLayer_, so meshes meant for the layer
            // are drawn here as well.
            DrawMeshes(false);
            return;
        }
        // Takes the place of Clear: on this path the target itself is not cleared, and the copy
        // covers the camera's whole scissor rect.
        layer->CopyTo(target_, sx_, sy_, sw_, sh_);
        for (char m : inLayer_) g_stats.settled += m;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        DrawMeshes(false, Only::Moving);
    }

    void Clear() {
        // glClear obeys the write masks, so a mask left off by earlier drawing would silently keep
        // old depth or colour.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (clearTransparent_) {
            // Zero alpha leaves the background of a texture see-through, whatever clear flags the
            // camera has.
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            return;
        }
        switch (cam_.clearFlags) {
            case Camera::ClearFlags::Skybox:
                // With no sky material set, the case falls through and the camera clears to its
                // background colour.
                if (RenderSettings::skybox) {
                    glClear(GL_DEPTH_BUFFER_BIT);
                    DrawSky(*RenderSettings::skybox);
                    break;
                }
                [[fallthrough]];
            case Camera::ClearFlags::SolidColor: {
                glm::vec4 c = cam_.backgroundColor;
                // Alpha is always 1 here; the background colour's own alpha is not used.
                glClearColor(c.r, c.g, c.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            }
            // Keeps the colours of earlier cameras but forgets their depth, so this camera's
            // meshes land on top of them.
            case Camera::ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case Camera::ClearFlags::Nothing: break;
        }
    }

    void DrawSky(const Material& m) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        UseProgram(GLDevice::Program::Sky);
        // The gradient needs both colours. If either is missing, top and bottom both take the
        // material's plain colour and the sky is flat.
        bool gradient = m.HasProperty("_TopColor") && m.HasProperty("_BottomColor");
        GLDevice::Set(U::Top, gradient ? m.GetColor("_TopColor") : m.color);
        GLDevice::Set(U::Bottom, gradient ? m.GetColor("_BottomColor") : m.color);
        GLDevice::Set(U::Exponent, m.HasProperty("_Exponent") ? m.GetFloat("_Exponent") : 1.0f);
        // The sky has no vertex data, but a core profile refuses to draw without a vertex array
        // bound. The name is made again whenever the context changes.
        static GLuint emptyVao = 0;
        static std::uint64_t vaoContext = 0;
        if (vaoContext != GLDevice::context()) {
            glGenVertexArrays(1, &emptyVao);
            vaoContext = GLDevice::context();
        }
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++g_stats.drawCalls;
        glDepthMask(GL_TRUE);
    }

    // Program switches reset what is known to be set; uniforms live in each program, so the
    // camera-wide ones go in once per program per pass and a material's only when it changes.
    void UseProgram(GLDevice::Program p) {
        if (program_ == int(p)) return;
        GLDevice::Use(p);
        program_ = int(p);
        // Material uniforms belong to a program, so after a switch the next SetSurface must send
        // them again even for the same material.
        material_ = nullptr;
        // passSet_ starts out false in every pass, so the first use of a program sends this
        // camera's values over those the previous camera left in it.
        if (p == GLDevice::Program::Sky || passSet_[int(p)]) return;
        passSet_[int(p)] = true;
        GLDevice::Set(U::ViewProj, viewProj_);
        if (p != GLDevice::Program::Surface) return;
        GLDevice::Set(U::LightDir, light_.dir);
        GLDevice::Set(U::LightColor, light_.color);
        GLDevice::Set(U::AmbSky, glm::vec3(RenderSettings::ambientLight));
        GLDevice::Set(U::AmbGround, glm::vec3(RenderSettings::ambientGroundColor));
        GLDevice::Set(U::CamPos, camPos_);
        GLDevice::Set(U::Fog, RenderSettings::fog ? 1 : 0);
        GLDevice::Set(U::FogColor, glm::vec3(RenderSettings::fogColor));
        GLDevice::Set(U::FogRange, glm::vec2(RenderSettings::fogStartDistance, RenderSettings::fogEndDistance));
    }

    static bool IsSprite(const Material& m) { return m.shader == "Line" || m.shader == "Particle"; }

    void SetSurface(const Material& m, const glm::mat4& model) {
        const bool sprite = IsSprite(m);
        UseProgram(sprite ? GLDevice::Program::Sprite : GLDevice::Program::Surface);
        GLDevice::Set(U::Model, model);
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
        // where the model matrix itself would tilt them.
        GLDevice::Set(U::NormalMat, glm::transpose(glm::inverse(glm::mat3(model))));
        // The matrices are sent before this test because they differ from mesh to mesh even when
        // the material is shared.
        if (material_ == &m) return;
        material_ = &m;
        GLDevice::Set(U::Color, m.color);
        if (sprite) {
            GLDevice::Set(U::Round, m.shader == "Particle" ? 1 : 0);
            GLDevice::Set(U::Inner, 0.55f);
            GLDevice::Set(U::Rainbow, m.GetFloat("_Rainbow"));
            return;
        }
        const bool lit = m.shader != "Unlit" && m.shader != "Sky";
        GLDevice::Set(U::Emission, m.emission);
        GLDevice::Set(U::Lit, lit ? 1 : 0);
        // Only "Toon" gets bands, and at least one: a missing or smaller value is raised to 1,
        // while 0 is sent for the other shaders.
        GLDevice::Set(U::Bands, m.shader == "Toon" ? std::max(m.GetFloat("_Bands"), 1.0f) : 0.0f);
        GLDevice::Set(U::RimStrength, m.GetFloat("_RimStrength"));
        GLDevice::Set(U::RimPower, std::max(m.GetFloat("_RimPower"), 0.1f));
        GLDevice::Set(U::Gloss, std::clamp(m.GetFloat("_Glossiness"), 0.0f, 1.0f));
    }

    void Blend(bool on, bool additive = false) {
        if (on) {
            glEnable(GL_BLEND);
            // Additive adds the source, scaled by its alpha, to what is there and never darkens
            // it. The normal mode fades the background by the same alpha.
            glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            // Blended surfaces don't write depth, so one drawn early can't hide another drawn
            // later behind it. The depth test itself stays as it was.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }

    void DrawMesh(const Mesh& mesh, const Material& m, const glm::mat4& model) {
        std::size_t count = GLDevice::Bind(mesh);
        if (count == 0) return;
        SetSurface(m, model);
        // Culling is set for every mesh because shadows, lines and particles switch it off and
        // don't restore it.
        if (m.GetFloat("_DoubleSided") > 0.5f)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, nullptr);
        ++g_stats.drawCalls;
    }

    enum class Only { All, Settled, Moving };
    void DrawMeshes(bool transparentPass, Only only = Only::All) {
        struct Draw {
            const Item* item;
            const Material* mat;
            int queue;
            float depth;
        };
        std::vector<Draw> draws;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const Item& it = items_[i];
            if ((cam_.cullingMask & it.layerBit) == 0) continue;
            // For a marked item the left side is true, so Settled keeps it and Moving skips it; an
            // unmarked item goes the other way. The two calls together draw each item just once.
            if (only != Only::All && (i < inLayer_.size() && inLayer_[i]) != (only == Only::Settled)) continue;
            const auto& mats = it.renderer->materials;
            if (mats.empty()) {
                // The default material takes part in the opaque pass only. Its depth can be 0
                // because that pass doesn't sort by depth.
                if (!transparentPass) draws.push_back({&it, DefaultMaterial("Lit").get(), 2000, 0.0f});
                continue;
            }
            // Each material draws the whole mesh: a renderer with two opaque ones gives two draws
            // of the same triangles.
            for (const auto& m : mats) {
                const Material* mat = m ? m.get() : DefaultMaterial("Lit").get();
                if (mat->isTransparent() != transparentPass) continue;
                // Distance along the view direction to the centre of the bounds, so large or
                // interlocking transparent meshes are ordered only roughly.
                draws.push_back({&it, mat, mat->renderQueue, glm::dot(it.bounds.center - camPos_, camFwd_)});
            }
        }
        // Opaque: by queue, then grouped by program and material to spare state changes.
        // Transparent: by queue, then far to near so blending composes.
        std::stable_sort(draws.begin(), draws.end(), [transparentPass](const Draw& a, const Draw& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (transparentPass) return a.depth > b.depth;
            bool sa = IsSprite(*a.mat), sb = IsSprite(*b.mat);
            // Puts surface materials before sprite ones, so the program changes at most once
            // within a queue.
            if (sa != sb) return sb;
            return std::less<const Material*>()(a.mat, b.mat);
        });
        Blend(transparentPass);
        for (const Draw& d : draws) DrawMesh(*d.item->renderer->mesh, *d.mat, d.item->model);
        Blend(false);
    }

    // Blob shadows: a soft dark disc on the highest receiving surface straight below each caster,
    // fading and spreading as the caster rises, and gone once nothing is below it (a top falling
    // off the table). The surface is found by a ray against the receivers' triangles, so rings,
    // holes and the table's edge are honoured rather than their boxes.
    static float GroundBelow(const Item& caster, const std::vector<Item>& items, glm::vec3 from) {
        // A value far below any real surface stands for "nothing found"; DrawShadows tests for it.
        float best = -1e30f;
        for (const Item& r : items) {
            // Skipping everything under the caster's own root stops an object from catching its
            // own shadow.
            if (!r.renderer->receiveShadows || r.root == caster.root) continue;
            glm::vec3 mn = r.bounds.min(), mx = r.bounds.max();
            // Cheap rejection by the box: the ray misses it from above, it starts higher than the
            // ray, or its top can't beat the best height so far.
            if (from.x < mn.x || from.x > mx.x || from.z < mn.z || from.z > mx.z || mn.y > from.y || mx.y <= best) continue;
            const Mesh& mesh = *r.renderer->mesh;
            glm::mat4 inv = glm::inverse(r.model);
            glm::vec3 o = glm::vec3(inv * glm::vec4(from, 1.0f));
            // Left unnormalised on purpose: with its length kept, the hit parameter below is still
            // the distance fallen in world units.
            glm::vec3 d = glm::vec3(inv * glm::vec4(0.0f, -1.0f, 0.0f, 0.0f));
            // Ray parameter t is in world units because the ray is only mapped linearly.
            for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
                int ia = mesh.triangles[t], ib = mesh.triangles[t + 1], ic = mesh.triangles[t + 2];
                if (ia < 0 || ib < 0 || ic < 0 || ia >= mesh.vertexCount() || ib >= mesh.vertexCount() || ic >= mesh.vertexCount()) continue;
                const glm::vec3 &a = mesh.vertices[ia], &b = mesh.vertices[ib], &c = mesh.vertices[ic];
                glm::vec3 e1 = b - a, e2 = c - a, p = glm::cross(d, e2);
                float det = glm::dot(e1, p);
                // The ray runs parallel to the triangle, or the triangle has no area, and dividing
                // by det would blow up. The sign isn't checked, so triangles facing either way
                // count.
                if (std::abs(det) < 1e-12f) continue;
                glm::vec3 s = o - a;
                float u = glm::dot(s, p) / det;
                // u and v place the hit inside the triangle: both must be at least 0 and their sum
                // at most 1.
                if (u < 0.0f || u > 1.0f) continue;
                glm::vec3 q = glm::cross(s, e1);
                float v = glm::dot(d, q) / det;
                if (v < 0.0f || u + v > 1.0f) continue;
                float hit = glm::dot(e2, q) / det;
                // A negative hit lies above the start and is ignored. Of the rest, the highest
                // surface wins.
                if (hit >= 0.0f && from.y - hit > best) best = from.y - hit;
            }
        }
        return best;
    }

    void DrawShadows() {
        if (RenderSettings::shadowStrength <= 0.0f) return;
        shadowMesh_.Clear();
        for (const Item& caster : items_) {
            if (!caster.renderer->castShadows || (cam_.cullingMask & caster.layerBit) == 0) continue;
            const AABB& b = caster.bounds;
            glm::vec3 c = b.center, e = b.extents;
            float bottom = b.min().y;
            // Start a little inside the caster: a spinning tip digs into the table.
            float ground = GroundBelow(caster, items_, {c.x, bottom + 0.25f * e.y + 0.01f, c.z});
            if (ground <= -1e29f) continue;
            // The start inside the caster can find a surface above its lowest point, and the
            // height then counts as 0.
            float h = std::max(bottom - ground, 0.0f);
            float radius = std::max(e.x, e.z) * 1.7f + 0.3f * h;
            // With strength 0.55, a caster 1.5 above the surface gets 0.55 * 0.5 = 0.275, and from
            // 3 upwards it has no shadow. Its radius grows by 0.3 * 1.5 = 0.45 over the same rise.
            float alpha = RenderSettings::shadowStrength * std::clamp(1.0f - h / 3.0f, 0.0f, 1.0f);
            if (alpha <= 0.0f) continue;
            // Lifted slightly off the surface; together with the polygon offset below, this keeps
            // the disc from flickering against the surface it lies on.
            float y = ground + 0.003f;
            int base = shadowMesh_.vertexCount();
            const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const auto& k : corners) {
                shadowMesh_.vertices.push_back({c.x + (k.x * 2 - 1) * radius, y, c.z + (k.y * 2 - 1) * radius});
                shadowMesh_.normals.push_back({0, 1, 0});
                shadowMesh_.colors.push_back({0.08f, 0.06f, 0.12f, alpha});
                shadowMesh_.uv.push_back(k);
            }
            shadowMesh_.triangles.insert(shadowMesh_.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            ++g_stats.shadows;
        }
        if (shadowMesh_.vertices.empty()) return;
        // All of a camera's discs share one mesh and one draw call. The key ~0 stands in for a
        // component id, so no component may have that id.
        std::size_t count = GLDevice::Bind(Keep(~0ull, cam_.id(), shadowMesh_));
        UseProgram(GLDevice::Program::Sprite);
        material_ = nullptr;  // the settings below are no material's
        GLDevice::Set(U::Model, glm::mat4(1.0f));
        GLDevice::Set(U::NormalMat, glm::mat3(1.0f));
        GLDevice::Set(U::Color, glm::vec4(1.0f));
        GLDevice::Set(U::Round, 1);
        GLDevice::Set(U::Inner, 0.0f);
        GLDevice::Set(U::Rainbow, 0.0f);
        Blend(true);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -2.0f);
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, nullptr);
        glDisable(GL_POLYGON_OFFSET_FILL);
        Blend(false);
        ++g_stats.drawCalls;
    }

    void DrawLines() {
        std::vector<LineRenderer*> lines;
        for (LineRenderer* l : Registry<LineRenderer>::All())
            if (Visible(*l, cam_.cullingMask) && l->positionCount() >= 2) lines.push_back(l);
        // Lines are ordered by sortingOrder alone, not by distance; equal values keep their
        // creation order.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const LineRenderer* a, const LineRenderer* b) { return a->sortingOrder < b->sortingOrder; });
        for (LineRenderer* l : lines) {
            // Baked for this camera, which is why the kept copy is keyed by both line and camera.
            l->BakeMesh(scratch_, cam_);
            const Material& m = l->material ? *l->material : *DefaultMaterial("Line");
            Blend(true, m.GetFloat("_Additive") > 0.5f);
            glDisable(GL_CULL_FACE);
            std::size_t count = GLDevice::Bind(Keep(l->id(), cam_.id(), scratch_));
            if (count == 0) continue;
            // The model is the identity, so the baked positions are used as world positions.
            SetSurface(m, glm::mat4(1.0f));
            glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, nullptr);
            ++g_stats.drawCalls;
        }
        Blend(false);
    }

    void DrawParticles() {
        // Quads are built along the camera's own axes, so they face it from any angle and have to
        // be rebuilt for each camera.
        const glm::vec3 right = cam_.transform().right(), up = cam_.transform().up();
        for (ParticleSystem* ps : Registry<ParticleSystem>::All()) {
            if (!Visible(*ps, cam_.cullingMask) || ps->particles().empty()) continue;
            scratch_.Clear();
            for (const auto& p : ps->particles()) {
                // Half the size, as the corners run from -1 to 1: a size of 0.4 puts them 0.2 from
                // the centre along each axis.
                float s = ps->SizeOf(p) * 0.5f;
                glm::vec4 c = ps->ColorOf(p);
                int base = scratch_.vertexCount();
                const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (const auto& k : corners) {
                    scratch_.vertices.push_back(p.position + right * ((k.x * 2 - 1) * s) + up * ((k.y * 2 - 1) * s));
                    scratch_.normals.push_back(-camFwd_);
                    scratch_.colors.push_back(c);
                    scratch_.uv.push_back(k);
                }
                scratch_.triangles.insert(scratch_.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            const Material& m = ps->material ? *ps->material : *DefaultMaterial("Particle");
            Blend(true, m.GetFloat("_Additive") > 0.5f);
            glDisable(GL_CULL_FACE);
            std::size_t count = GLDevice::Bind(Keep(ps->id(), cam_.id(), scratch_));
            if (count == 0) continue;
            SetSurface(m, glm::mat4(1.0f));
            GLDevice::Set(U::Round, 1);  // particles are soft dots whatever their material's shader
            GLDevice::Set(U::Inner, 0.55f);
            // Round and Inner no longer match what SetSurface sent, so forgetting the material
            // makes the next draw send its own again.
            material_ = nullptr;
            glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, nullptr);
            ++g_stats.drawCalls;
        }
        Blend(false);
    }

    bool clearTransparent_ = false;
    unsigned target_ = 0;
    std::vector<char> inLayer_;  // per item: drawn from the settled layer this frame
    Camera& cam_;
    const std::vector<Item>& items_;
    int vx_ = 0, vy_ = 0, vw_ = 0, vh_ = 0;
    int sx_ = 0, sy_ = 0, sw_ = 0, sh_ = 0;
    glm::mat4 viewProj_;
    glm::vec3 camPos_, camFwd_;
    LightParams light_;
    // -1 matches no program, so the first UseProgram of a pass really binds one, whatever was
    // bound before.
    int program_ = -1;
    // Indexed by program number: another program with an index above 2 needs a longer array.
    bool passSet_[3] = {false, false, false};
    // Compared by address only, so a material must not be edited in the middle of a pass.
    const Material* material_ = nullptr;
    // Shared by all passes to reuse the allocated memory, so two passes must never run at the same
    // time.
    static inline Mesh scratch_;
    static inline Mesh shadowMesh_;
};

// Leaves a plain state for the UI pass (or whatever draws next).
void ResetDrawState() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    glViewport(Screen::viewportX, Screen::viewportY, Screen::width, Screen::height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Undoes the clockwise winding that both render functions set for the meshes.
    glFrontFace(GL_CCW);
}

}  // namespace

void Renderer::SetSettledLayers(bool on) {
    g_settledLayers = on;
    if (!on) SettledLayer::ReleaseAll();
}
bool Renderer::settledLayers() { return g_settledLayers; }

void Renderer::SetMultisampling(int samples) {
    // Rounds down to a supported count: 8 becomes 4, 3 becomes 2 and 1 becomes 0. kAutomatic is
    // tested first so that it passes through unchanged.
    g_samples = samples == kAutomatic ? kAutomatic : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}
int Renderer::multisampling() { return g_samples; }
bool Renderer::SoftwareRasteriser(const std::string& glRenderer) {
    // Looks for the name anywhere in the driver's string, with case counting, so extra text around
    // it doesn't matter.
    for (const char* s : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (glRenderer.find(s) != std::string::npos) return true;
    return false;
}

void Renderer::Install(bool headless) {
    // Updated on every call, while the hooks go in only once; a second render hook would draw each
    // frame twice.
    g_headless = headless;
    if (g_installed) return;
    g_installed = true;
    Engine::Hooks().render.push_back([] { RenderFrame(); });
    // Sky, ambient and fog belong to a scene; the next one starts from the defaults.
    Engine::Hooks().sceneUnload.push_back([] { RenderSettings::Reset(); });
}

bool Renderer::installed() { return g_installed; }
bool Renderer::headless() { return g_headless; }
const Renderer::Stats& Renderer::lastFrame() { return g_stats; }

void Renderer::RenderFrame() {
    if (g_headless || !GLDevice::ready()) return;
    g_stats = Stats();
    ++g_frame;
    GLDevice::TakeUploadedBytes();  // whatever was bound outside a frame is not this frame's
    // Must come before the clears, because it decides whether g_target.fbo exists, and it may
    // leave the window bound.
    EnsureTarget();

    std::vector<Camera*> cams = Camera::allCameras();
    // Lower depth draws first, so higher cameras land on top. Cameras of equal depth keep the
    // order of the list.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // A software rasteriser pays for every full-screen clear, so none is made where something overwrites
    // every pixel anyway: the first camera clearing the whole screen, the resolve filling a window
    // without bars.
    const bool firstCoversAll = !cams.empty() &&
                                (cams[0]->clearFlags == Camera::ClearFlags::Skybox || cams[0]->clearFlags == Camera::ClearFlags::SolidColor) &&
                                cams[0]->rect.x <= 0.0f && cams[0]->rect.y <= 0.0f && cams[0]->rect.x + cams[0]->rect.width >= 1.0f &&
                                cams[0]->rect.y + cams[0]->rect.height >= 1.0f;
    const bool bars = Screen::width != Screen::windowWidth || Screen::height != Screen::windowHeight;

    // Letterbox bars: the whole window black, then the game draws inside its viewport.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, Screen::windowWidth, Screen::windowHeight);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    if (!g_target.fbo || bars) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    int ox = Screen::viewportX, oy = Screen::viewportY;
    if (g_target.fbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, g_target.fbo);
        if (!firstCoversAll) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The offscreen target holds only the game area, without bars, so its origin is 0; the
        // blit at the end adds the viewport's offset.
        ox = oy = 0;
    }
    glFrontFace(GL_CW);  // left-handed: outward faces wind clockwise on screen
    glCullFace(GL_BACK);

    // One snapshot of the meshes per frame; every camera reads the same matrices and bounds.
    std::vector<Item> items;
    items.reserve(Registry<MeshRenderer>::All().size());
    for (MeshRenderer* r : Registry<MeshRenderer>::All()) {
        // The mask of -1 leaves layers out of the decision here. Each pass applies its own
        // camera's mask to layerBit instead.
        if (!Visible(*r, -1) || !r->mesh) continue;
        glm::mat4 model = r->transform().localToWorldMatrix();
        items.push_back({r, model, TransformBounds(r->mesh->bounds, model), RootOf(r->gameObject()),
                         1 << (r->gameObject().layer & 31)});
    }

    for (Camera* c : cams) CameraPass(*c, items, ox, oy, false, g_target.fbo).Draw();
    SettledLayer::DropUnused(g_frame);

    if (g_target.fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g_target.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A multisampled blit can't scale, so both rectangles have the same size. With a 1280x720
        // target and a viewport at 0, 40, rows 0 to 720 land on 40 to 760. The scissor also clips
        // blits, so it has to be off by now.
        glBlitFramebuffer(0, 0, g_target.width, g_target.height, Screen::viewportX, Screen::viewportY,
                          Screen::viewportX + g_target.width, Screen::viewportY + g_target.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    // Runs after the last camera, when every mesh still in use carries this frame's number.
    DropUnused();
    g_stats.uploadedBytes = GLDevice::TakeUploadedBytes();
    ResetDrawState();
}

unsigned Renderer::RenderToTexture(Camera& cam, const GameObject& root, int size) {
    // The pass clips to the screen, so a texture larger than its shorter side would be drawn only
    // in part; such a size is refused with 0.
    if (g_headless || !GLDevice::ready() || size <= 0 || size > std::min(Screen::width, Screen::height)) return 0;
    GLuint tex = 0, depth = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has no mipmaps, and GL's default minifying filter expects them, so without this
    // line it couldn't be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size, size);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        std::vector<Item> items;
        for (MeshRenderer* r : Registry<MeshRenderer>::All()) {
            // Only meshes under the given root are kept. As they share that root, GroundBelow
            // finds no receiver and the picture has no blob shadows.
            if (!r->mesh || !Visible(*r, -1) || RootOf(r->gameObject()) != &root) continue;
            glm::mat4 model = r->transform().localToWorldMatrix();
            // A layerBit of -1 passes any culling mask that isn't 0, so the objects' own layers
            // don't matter here.
            items.push_back({r, model, TransformBounds(r->mesh->bounds, model), RootOf(r->gameObject()), -1});
        }
        // The camera's rect is sized so its pixels are exactly the texture's: its conversions and aspect hold.
        const Rect saved = cam.rect;
        // With a 256 texture on a 1280x720 screen, the width is 0.2 and 0.2 * 1280 gives back 256
        // pixels.
        cam.rect = {0.0f, 0.0f, float(size) / float(Screen::width), float(size) / float(Screen::height)};
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        CameraPass(cam, items, 0, 0, true).Draw();
        // The camera belongs to the caller, so its rect goes back to what it was once the pass is
        // done.
        cam.rect = saved;
    }
    ResetDrawState();
    // Deleting the framebuffer leaves the attached colour texture alive. The caller owns that
    // texture and hands it back through ReleaseTexture.
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &depth);
    if (!complete) {
        glDeleteTextures(1, &tex);
        return 0;
    }
    return tex;
}

void Renderer::ReleaseTexture(unsigned texture) {
    if (texture == 0 || g_headless || !GLDevice::ready()) return;
    GLuint t = texture;
    glDeleteTextures(1, &t);
}

}  // namespace engine
