// Press, release and drag behaviour of the controls, and the built-in look of sliders and drop-downs.
#include "platform/ui/Controls.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {
// Turns routed presses into clicks and value changes, and draws sliders and drop-downs from the
// resulting state. A press sets pressed_, and the release handlers act only if it was set, the
// pointer is still inside and the control is still interactable. The notifying setters raise their
// event only on a real change, while the WithoutNotify variants stay silent. This reference is
// shared by all drop-downs and keeps at most one list registered as open: Show replaces it, Hide
// clears it and Open reads it.
Ref<Dropdown> g_openDropdown;
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && !destroyed() && CanvasGroup::InteractableAt(gameObject());
}

void Button::OnPointerUp(const PointerEvent& e, bool inside) {
    // Read first, because the base call clears pressed_.
    bool wasPressed = pressed_;
    Selectable::OnPointerUp(e, inside);
    if (wasPressed && inside && IsInteractable()) onClick();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    // The graphic is updated before the event, so listeners see it already matching isOn.
    SyncGraphic();
    onValueChanged(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    SyncGraphic();
}

void Toggle::SyncGraphic() {
    if (GameObject* g = graphic.get()) g->SetActive(isOn);
}

void Toggle::OnPointerUp(const PointerEvent& e, bool inside) {
    bool wasPressed = pressed_;
    Selectable::OnPointerUp(e, inside);
    if (wasPressed && inside && IsInteractable()) SetIsOn(!isOn);
}

float Slider::Clamp(float v) const {
    // The limits are sorted because std::clamp needs lo <= hi; this lets a slider run backwards,
    // with minValue above maxValue.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    onValueChanged(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

// Also works for a reversed range: from 10 to 0, a value of 7.5 gives (7.5 - 10) / (0 - 10) =
// 0.25. Equal limits return 0 instead of dividing by zero.
float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetFromPointer(glm::vec2 p) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->screenRect();
    if (r.width() <= 0.0f) return;
    // A track from x = 100 to 300 pressed at 150 gives t = 0.25, which is 2.5 on a 0..10 range.
    // Dragging past either end holds t at 0 or 1.
    float t = std::clamp((p.x - r.min.x) / r.width(), 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    // The base call sets pressed_, which OnDrag requires; the value then jumps to the pointer
    // without waiting for a drag.
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (pressed_) SetFromPointer(e.position);
}

void Slider::Draw(const DrawContext& ctx) {
    if (!drawTrack) return;
    ImVec2 mn, mx;
    ctx.ToImGui(ctx.placement.screenRect(), mn, mx);
    float h = mx.y - mn.y;
    if (h <= 0.0f || mx.x <= mn.x) return;
    float round = h * 0.5f;
    ctx.list->AddRectFilled(mn, mx, ctx.Color(trackColor), round);
    float fx = mn.x + (mx.x - mn.x) * normalizedValue();
    if (fx > mn.x) {
        // The fill keeps the track's rounded ends by clipping a full-length bar.
        ctx.list->PushClipRect(mn, {fx, mx.y}, true);
        ctx.list->AddRectFilled(mn, mx, ctx.Color(fillColor), round);
        ctx.list->PopClipRect();
    }
    // The radius is 0.75 of the track height, so the knob is half as tall again as the track and
    // overhangs its ends at 0 and 1.
    if (handle) ctx.list->AddCircleFilled({fx, (mn.y + mx.y) * 0.5f}, h * 0.75f, ctx.Color(handleColor), 32);
}

void Dropdown::SetValue(int v) {
    // With no options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (options.empty()) return;
    v = std::clamp(v, 0, int(options.size()) - 1);
    if (v == value_) return;
    value_ = v;
    onValueChanged(value_);
}

void Dropdown::SetValueWithoutNotify(int v) { value_ = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1); }

void Dropdown::Show() {
    // The other list is closed first; its Hide clears the shared reference, which is then set to
    // this one.
    if (Dropdown* other = g_openDropdown.get(); other && other != this) other->Hide();
    expanded_ = true;
    g_openDropdown = this;
}

void Dropdown::Hide() {
    expanded_ = false;
    // Cleared only when it refers to this control, so hiding a closed drop-down leaves another
    // one's open list alone.
    if (g_openDropdown.get() == this) g_openDropdown.reset();
}

Dropdown* Dropdown::Open() {
    Dropdown* d = g_openDropdown.get();
    return d && d->expanded_ && d->isActiveAndEnabled() ? d : nullptr;
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnPointerUp(const PointerEvent& e, bool inside) {
    bool wasPressed = pressed_;
    Selectable::OnPointerUp(e, inside);
    if (wasPressed && inside && IsInteractable() && !options.empty()) Show();
}

// Row 0 touches the control in both directions. With y pointing up, a control whose bottom is at
// 300 and height is 100 fits three rows below: row 0 spans 200..300 and row 2 spans 0..100. With
// the bottom at 250 they would end at -50, so the list goes above the top edge, from 350.
Rect Dropdown::OptionRect(int i) const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return {};
    Rect r = rt->screenRect();
    float h = r.height();
    float n = float(options.size());
    // Open downward unless the list would leave the bottom of the screen.
    if (r.min.y - n * h >= 0.0f) return {{r.min.x, r.min.y - float(i + 1) * h}, {r.max.x, r.min.y - float(i) * h}};
    return {{r.min.x, r.max.y + float(i) * h}, {r.max.x, r.max.y + float(i + 1) * h}};
}

int Dropdown::OptionAt(glm::vec2 p) const {
    if (!expanded_) return -1;
    for (int i = 0; i < int(options.size()); ++i)
        if (OptionRect(i).Contains(p)) return i;
    return -1;
}

void Dropdown::Draw(const DrawContext& ctx) {
    if (options.empty()) return;
    Rect r = ctx.placement.screenRect();
    float pad = ctx.placement.scale.x * 24.0f;
    // The text stops one control height short of the right edge, leaving a square for the arrow.
    Rect textRect{{r.min.x + pad, r.min.y}, {r.max.x - r.height(), r.max.y}};
    DrawTextBlock(ctx, textRect, options[size_t(value_)], captionStyle, textColor);
    ImVec2 mn, mx;
    ctx.ToImGui(Rect{{r.max.x - r.height(), r.min.y}, r.max}, mn, mx);
    float inset = (mx.y - mn.y) * 0.3f;
    DrawShape(ctx.list, Shape::Arrow, {mn.x + inset, mn.y + inset}, {mx.x - inset, mx.y - inset}, ctx.Color(textColor), 0.0f,
              expanded_ ? 90.0f : -90.0f);
}

void Dropdown::DrawList(const DrawContext& ctx) {
    if (options.empty()) return;
    // The background is the union of all rows, so it fits whether they stack up or down.
    Rect all = OptionRect(0);
    for (int i = 1; i < int(options.size()); ++i) {
        Rect o = OptionRect(i);
        all = {glm::min(all.min, o.min), glm::max(all.max, o.max)};
    }
    ImVec2 mn, mx;
    ctx.ToImGui(all, mn, mx);
    float round = ctx.Px(24.0f);
    ctx.list->AddRectFilled({mn.x + 2, mn.y + 6}, {mx.x + 2, mx.y + 6}, ctx.Color({0, 0, 0, 0.2f}), round);
    ctx.list->AddRectFilled(mn, mx, ctx.Color(listColor), round);
    float pad = ctx.placement.scale.x * 24.0f;
    for (int i = 0; i < int(options.size()); ++i) {
        Rect o = OptionRect(i);
        if (i == value_) {
            ImVec2 a, b;
            ctx.ToImGui(o, a, b);
            ctx.list->AddRectFilled(a, b, ctx.Color(highlightColor), round);
        }
        DrawTextBlock(ctx, {{o.min.x + pad, o.min.y}, {o.max.x - pad, o.max.y}}, options[size_t(i)], captionStyle, textColor);
    }
}

}  // namespace engine::ui
