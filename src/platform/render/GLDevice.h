// The GL side of rendering (internal to render/): context identity, mesh buffers and shader programs.
#pragma once
#include "platform/render/Mesh.h"
#include <cstdint>
#include <string>

namespace engine {

class GLDevice {
public:
    // Display calls these around the life of its GL context; 0 means there is none.
    static std::uint64_t OnContextCreated();
    static void OnContextLost();
    static std::uint64_t context() { return context_; }
    static bool ready() { return context_ != 0; }

    // Uploads the mesh when its data changed (or it never was), binds its vertex array and
    // returns the number of indices to draw (0: nothing to draw).
    static std::size_t Bind(const Mesh& mesh);
    // Bytes handed to GL by Bind since the last call (the renderer reads it once a frame).
    static std::size_t TakeUploadedBytes();
    // Frees a mesh's buffers if the context that made them is still the current one.
    static void Release(Mesh::Gpu& gpu);

    // The three programs every material maps onto.
    enum class Program { Surface, Sky, Sprite };
    static void Use(Program p);
    // The uniforms the programs declare; locations are looked up once, at link time.
    enum class U {
        Model, ViewProj, NormalMat, Color, Emission, Lit, Bands, LightDir, LightColor, AmbSky, AmbGround,
        CamPos, RimStrength, RimPower, Gloss, Fog, FogColor, FogRange, Round, Inner, Rainbow, Top, Bottom,
        Exponent, Count
    };
    // Setters on the program in use (a uniform that program lacks is ignored, as GL does).
    static void Set(U u, float v);
    static void Set(U u, int v);
    static void Set(U u, const glm::vec2& v);
    static void Set(U u, const glm::vec3& v);
    static void Set(U u, const glm::vec4& v);
    static void Set(U u, const glm::mat3& v);
    static void Set(U u, const glm::mat4& v);

private:
    static inline std::uint64_t context_ = 0;
    static inline std::uint64_t nextContext_ = 0;
    static inline std::size_t uploaded_ = 0;
};

}  // namespace engine
