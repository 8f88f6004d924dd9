// A brush's picture for the menu: a short wavy stroke drawn the way that brush draws wings.
#pragma once
#include "platform/ui/Graphics.h"
#include <string>

class BrushSwatch : public engine::ui::Graphic {
public:
    std::string brush = "Normal";
    BrushSwatch() { raycastTarget = false; }
    void Draw(const engine::ui::DrawContext& ctx) override;
};
