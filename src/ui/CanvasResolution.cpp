// The aspect table and its application to the scene's canvas scalers.
#include "ui/CanvasResolution.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

std::optional<float> CanvasResolution::ReferenceWidth(float aspect) {
    struct Row {
        float atLeast, width;
    };
    static constexpr Row kRows[] = {{0.8f, 1920}, {0.75f, 1800}, {0.714f, 1600}, {0.666f, 1500}, {0.6f, 1400},
                                    {0.55f, 1350}, {0.5f, 1300}, {0.45f, 1200}, {0.4f, 1150}};
    for (const Row& r : kRows)
        if (aspect >= r.atLeast) return r.width;
    return std::nullopt;
}

int CanvasResolution::Apply(glm::vec2 viewport) {
    if (viewport.y <= 0.0f) return 0;
    std::optional<float> width = ReferenceWidth(viewport.x / viewport.y);
    if (!width) return 0;
    int n = 0;
    for (engine::ui::Canvas* c : engine::ui::Canvas::Live()) {
        c->scaler.referenceResolution = {*width, 1920.0f};
        // Our screens are laid out on the 1920-unit height with anchors across whatever width that
        // gives; matching the height keeps the authored 9:16 look unchanged, and the chosen width
        // tells the anchors how much room a wider or narrower screen has.
        c->scaler.matchWidthOrHeight = 1.0f;
        ++n;
    }
    return n;
}

void CanvasResolution::Start() {
    Apply({static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)});
}
