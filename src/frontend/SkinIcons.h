// Slot icons of the store, rendered once from the skins' own models and kept for the rest of the run.
#pragma once
#include "platform/core/GameObject.h"
#include <string>

class SkinIcons : public engine::Component {
public:
    static constexpr int kSize = 192;  // texture pixels, square
    // The icon of a skin, 0 until it has been rendered (and always without a window).
    static unsigned Get(const std::string& id);
    static int RenderedCount();

    // Renders the missing icons, one a frame, so the menu never stalls on them.
    void Update() override;
};
