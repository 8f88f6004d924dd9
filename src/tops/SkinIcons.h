// Icons of tops (the skins and the bots), rendered once from their own models and kept for the rest of the run.
#pragma once
#include "platform/core/GameObject.h"
#include <string>
#include <vector>

namespace engine::ui { class TextureImage; }

class SkinIcons : public engine::Component {
public:
    // The icons' largest use is the store's slot, 250 pixels of the 1920-pixel reference height; each is
    // rendered at that box's real size on this screen, so it is neither stretched nor shrunk there.
    static constexpr float kReferencePixels = 250.0f;
    static int Size();  // texture pixels, square
    // The icon of a skin, 0 until it has been rendered (and always without a window).
    static unsigned Get(const std::string& id);
    static int RenderedCount();
    // Tops to render before the catalogue (what the bracket shows at once); the catalogue follows.
    static void RenderFirst(const std::vector<std::string>& ids);

    // Renders the missing icons, one a frame, so the menu never stalls on them.
    void Update() override;
};

// Puts a top's icon on the image beside it as soon as it exists (icons arrive over the first frames of the menu),
// showing the fallback object until then.
class SkinIconImage : public engine::Component {
public:
    engine::Ref<engine::ui::TextureImage> image;
    engine::Ref<engine::GameObject> fallback;  // shown while there is no icon (drawn markers, a question mark)

    void Show(const std::string& id);  // "" hides the icon
    const std::string& shownId() const { return id_; }
    void Update() override;

private:
    void Apply();
    std::string id_;
    bool waiting_ = false;
};
