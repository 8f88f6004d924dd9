// Canvas scaling from the viewport size and the combined effect of nested canvas groups.
#include "platform/ui/Canvas.h"
#include "platform/render/Registry.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include <cmath>

namespace engine::ui {

// Turns the viewport size and the hierarchy above an object into the numbers a layout and its
// drawing need. ScaleFor feeds scaleFactor, which size and RootPlacement both build on, so a
// canvas's extent and its scale stay consistent. Canvases join the live list in OnEnable and leave
// it in OnDisable. The group queries store nothing: each call walks from the object towards the
// root through ForEachGroup.
float CanvasScaler::ScaleFor(glm::vec2 viewport) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || viewport.x <= 0.0f || viewport.y <= 0.0f)
        return 1.0f;
    // Blending in log space keeps a 2x-wide and a 2x-tall screen symmetric around the reference.
    float lw = std::log2(viewport.x / referenceResolution.x);
    float lh = std::log2(viewport.y / referenceResolution.y);
    // A viewport of 2160 x 1920 against 1080 x 1920 gives lw = 1 and lh = 0; at 0.5 the blend is
    // 0.5 and the scale 2^0.5, about 1.41.
    float m = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(glm::mix(lw, lh, m));
}

float Canvas::scaleFactor() const { return scaler.ScaleFor({float(Screen::width), float(Screen::height)}); }

glm::vec2 Canvas::size() const {
    if (renderMode == RenderMode::WorldSpace) {
        auto* rt = GetComponent<RectTransform>();
        return rt ? rt->sizeDelta : scaler.referenceResolution;
    }
    return glm::vec2(float(Screen::width), float(Screen::height)) / scaleFactor();
}

bool Canvas::RootPlacement(Placement& out) const {
    glm::vec2 sz = size();
    out.local = {glm::vec2(0.0f), sz};
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        out.offset = glm::vec2(0.0f);
        out.scale = glm::vec2(scaleFactor());
        return true;
    }
    // World space: the projected position is the centre, so half the scaled size is subtracted to
    // get the offset. On failure only out.local has been written.
    glm::vec2 centre;
    if (!UISystem::worldToScreen || !UISystem::worldToScreen(transform().position(), centre)) return false;
    float s = scaleFactor() * transform().localScale().x;
    out.scale = glm::vec2(s);
    out.offset = centre - s * (sz * 0.5f);
    return true;
}

// Listed while enabled and active, not from creation: a layout wants the canvases it can show.
const std::vector<Canvas*>& Canvas::Live() { return Registry<Canvas>::All(); }
void Canvas::OnEnable() { Registry<Canvas>::Add(this); }
void Canvas::OnDisable() { Registry<Canvas>::Remove(this); }

Canvas* Canvas::RootOf(const GameObject& go) {
    Canvas* root = nullptr;
    // The walk doesn't stop at the first hit, so the last enabled canvas found, the outermost,
    // wins.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

namespace {
template <class Fn>
void ForEachGroup(const GameObject& go, Fn&& fn) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // The group is applied before its ignoreParentGroups flag ends the walk. A disabled
            // group is skipped together with that flag.
            if (!fn(*g) || g->ignoreParentGroups) return;
        }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& go) {
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) { a *= glm::clamp(g.alpha, 0.0f, 1.0f); return true; });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; return ok; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; return ok; });
    return ok;
}

}  // namespace engine::ui
