// Material properties with per-shader defaults, so reads of a shader's known names never come back empty.
#include "platform/render/Material.h"
#include "platform/core/Log.h"

namespace engine {

// Fills a material's named defaults from its shader name, then sends reads and writes by name
// either to the two plain fields or to the colour and float maps. Construction picks the defaults
// once, so assigning the shader field afterwards leaves the maps as they were. Hex colours are
// split into bytes and divided by 255, so 0x7EC8F5 becomes about (0.49, 0.78, 0.96).
glm::vec4 ColorFromHex(std::uint32_t rgb, float alpha) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
}

Material::Material(std::string shaderName, glm::vec4 mainColor) : shader(std::move(shaderName)), color(mainColor) {
    // Defaults the shaders read; a game that never sets them still gets the house look.
    if (shader == "Lit" || shader == "Toon") {
        floats_["_RimStrength"] = 0.35f;
        floats_["_RimPower"] = 3.0f;
        floats_["_Glossiness"] = 0.25f;
        if (shader == "Toon") floats_["_Bands"] = 3.0f;
    } else if (shader == "Sky") {
        colors_["_TopColor"] = ColorFromHex(0x7EC8F5);
        colors_["_BottomColor"] = ColorFromHex(0xD9F1FF);
        floats_["_Exponent"] = 1.0f;
    } else if (shader == "Line") {
        floats_["_Rainbow"] = 0.0f;
        // The flag keeps the material blended even if a game later lowers renderQueue below 3000.
        transparent = true;
        renderQueue = 3000;
    } else if (shader == "Particle") {
        floats_["_Additive"] = 0.0f;
        transparent = true;
        renderQueue = 3000;
    } else if (shader != "Unlit") {
        LogError("Material: unknown shader \"" + shader + "\", drawn as Lit");
    }
}

// Emission has no alpha: storing (1, 0, 0, 0.5) reads back as (1, 0, 0, 1).
void Material::SetColor(const std::string& p, const glm::vec4& c) {
    if (p == "_Color")
        color = c;
    else if (p == "_EmissionColor")
        emission = glm::vec3(c);
    else
        colors_[p] = c;
}

glm::vec4 Material::GetColor(const std::string& p) const {
    if (p == "_Color") return color;
    if (p == "_EmissionColor") return glm::vec4(emission, 1.0f);
    auto it = colors_.find(p);
    return it == colors_.end() ? glm::vec4(0.0f) : it->second;
}

void Material::SetFloat(const std::string& p, float v) { floats_[p] = v; }

// Looks up with find, since operator[] would insert the name and make HasProperty true after a
// mere read.
float Material::GetFloat(const std::string& p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Material::HasProperty(const std::string& p) const {
    return p == "_Color" || p == "_EmissionColor" || colors_.count(p) > 0 || floats_.count(p) > 0;
}

}  // namespace engine
