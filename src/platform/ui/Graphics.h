// The visible parts of UI elements: images (shapes with fill) and text labels.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Draw.h"
#include "platform/ui/Shapes.h"
#include <string>

namespace engine::ui {

// A component that draws and, when raycastTarget is set, catches presses for its element.
class Graphic : public Component, public Drawable {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Shape shape = Shape::Rect;
    float cornerRadius = 0.0f;  // canvas units, for RoundedRect (and the Play badge)
    float angle = 0.0f;         // degrees, for the arrow
    bool shadow = false;
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.22f};
    glm::vec2 shadowOffset{0.0f, -10.0f};  // canvas units; down and slightly soft
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1, for Filled images
    bool fillClockwise = true;

    void Draw(const DrawContext& ctx) override;
    // The box (ImGui coordinates) this image surely paints opaque when drawn in ctx; false if none
    // (translucent, a fill, a shape with gaps). What lies wholly inside it, drawn earlier, is hidden.
    bool Covers(const DrawContext& ctx, ImVec2& min, ImVec2& max) const;
};

// A texture the game rendered itself (an icon made from a model), drawn over the element; nothing while 0.
class TextureImage : public Graphic {
public:
    unsigned texture = 0;  // a GL texture name
    TextureImage() { raycastTarget = false; }
    void Draw(const DrawContext& ctx) override;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// How one block of text is set; shared by labels and the controls that print their own captions.
struct TextStyle {
    float fontSize = 48.0f;  // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bestFit = false;    // shrink until it fits the rect, down to minFontSize
    float minFontSize = 12.0f;
    float outlineWidth = 0.0f;  // canvas units
    glm::vec4 outlineColor{0.1f, 0.1f, 0.12f, 1.0f};
    float lineSpacing = 1.0f;
};

// Draws text into a screen rectangle; returns the font size (in canvas units) actually used.
float DrawTextBlock(const DrawContext& ctx, const Rect& screenRect, const std::string& text, const TextStyle& style,
                    glm::vec4 color);

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }  // labels let presses through to the element beneath
    std::string text;
    TextStyle style;
    bool verbatim = false;  // data shown as it is (player names): no language table is expected to hold it
    // Shorthands onto style for the two settings game code changes most.
    float& fontSize() { return style.fontSize; }
    bool& bold() { return style.bold; }
    // The size the last draw used (after best fit), for tests and tight layouts.
    float renderedFontSize() const { return renderedSize_; }

    void Draw(const DrawContext& ctx) override;

private:
    float renderedSize_ = 0.0f;
};

}  // namespace engine::ui
