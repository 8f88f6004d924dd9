// Roots of UI trees (with their scaling to the screen) and groups that fade or disable a subtree.
#pragma once
#include <vector>
#include "platform/core/GameObject.h"
#include "platform/ui/Layout.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

// Scaling of a layout authored at a reference resolution to the actual viewport.
struct CanvasScaler {
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 scales by width, 1 by height; in between blends the two logarithmically.
    float matchWidthOrHeight = 0.5f;
    // Viewport pixels per canvas unit for a viewport of the given size.
    float ScaleFor(glm::vec2 viewport) const;
};

class Canvas : public Component {
public:
    int sortingOrder = 0;  // higher draws later and receives presses first
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    CanvasScaler scaler;

    float scaleFactor() const;  // viewport pixels per canvas unit
    glm::vec2 size() const;     // the canvas in canvas units (overlay: the viewport divided by the scale)
    // The canvas's own placement; world-space canvases need UISystem::worldToScreen, else they are hidden.
    bool RootPlacement(Placement& out) const;
    // The outermost canvas above or at this object; nested canvases lay out as ordinary elements.
    static Canvas* RootOf(const GameObject& go);
    // Every canvas that is active and enabled now, so a layout never searches the scene for them.
    static const std::vector<Canvas*>& Live();

    void OnEnable() override;
    void OnDisable() override;
};

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of every group on an object and its ancestors (up to one that ignores its parents).
    static float AlphaAt(const GameObject& go);
    // Shown: opaque, touchable and blocking what is under it; hidden: see-through and letting touches pass.
    static void SetShown(CanvasGroup* group, bool shown) {
        if (!group) return;
        group->alpha = shown ? 1.0f : 0.0f;
        group->blocksRaycasts = shown;
        group->interactable = shown;
    }
    static bool InteractableAt(const GameObject& go);
    static bool BlocksRaycastsAt(const GameObject& go);

};

}  // namespace engine::ui
