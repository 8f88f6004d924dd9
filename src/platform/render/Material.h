// Materials: a shader by name with a colour and named colour/float properties, shared between renderers.
#pragma once
#include <glm/glm.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

// Colours are RGBA in 0..1, in display (gamma) space, as authored.
glm::vec4 ColorFromHex(std::uint32_t rgb, float alpha = 1.0f);

// Shaders: "Lit" (soft light, hemisphere ambient, rim), "Toon" (banded light), "Unlit", "Sky"
// (vertical gradient "_TopColor" to "_BottomColor" over the screen, "_Exponent" bends it), "Line"
// and "Particle" (vertex colour, blended). Float properties the shaders read: "_RimStrength",
// "_RimPower", "_Glossiness" (Lit, Toon), "_Bands" (Toon), "_Rainbow" (Line: hue cycles that many
// times along the line), "_Additive" (Line, Particle: 1 adds light instead of covering),
// "_DoubleSided" (1 draws back faces too).
class Material {
public:
    explicit Material(std::string shaderName = "Lit", glm::vec4 mainColor = glm::vec4(1.0f));
    static std::shared_ptr<Material> Create(std::string shaderName = "Lit", glm::vec4 mainColor = glm::vec4(1.0f)) {
        return std::make_shared<Material>(std::move(shaderName), mainColor);
    }
    // A separate instance to tint one object without touching the others that share this one.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    std::string shader;
    glm::vec4 color{1.0f};     // "_Color"
    glm::vec3 emission{0.0f};  // "_EmissionColor": added after lighting, so it glows in shade too
    int renderQueue = 2000;    // 3000 and above draws in the transparent pass, back to front
    bool transparent = false;  // alpha-blended whatever the queue

    bool isTransparent() const { return transparent || renderQueue >= 3000; }

    // "_Color" and "_EmissionColor" are the fields above; other names live in the property table.
    void SetColor(const std::string& property, const glm::vec4& c);
    glm::vec4 GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float v);
    float GetFloat(const std::string& property) const;
    // True for the shader's own properties and for any name set on this material.
    bool HasProperty(const std::string& property) const;

    const std::map<std::string, glm::vec4>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }

private:
    std::map<std::string, glm::vec4> colors_;
    std::map<std::string, float> floats_;
};

}  // namespace engine

// The components that draw with materials are declared beside them so one include brings the lot.
#include "platform/render/MeshRenderer.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
