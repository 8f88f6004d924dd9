// Pressable controls: the shared press protocol, buttons, toggles, sliders and drop-downs.
#pragma once
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Draw.h"
#include "platform/ui/Graphics.h"
#include <string>
#include <vector>

namespace engine::ui {

struct PointerEvent {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // viewport pixels
    glm::vec2 pressPosition{0.0f};  // where the press began
    glm::vec2 delta{0.0f};          // since the previous frame
};

// A control that receives presses routed by the UI system.
class Selectable : public Component {
public:
    bool interactable = true;
    // Own flag, enabled and active, and every canvas group above allows interaction.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    virtual void OnPointerDown(const PointerEvent&) { pressed_ = true; }
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&, bool inside) { pressed_ = false; }
    virtual void OnPointerCancel() { pressed_ = false; }
    // Controls that use drags themselves keep their press inside a scroll view.
    virtual bool HandlesDrag() const { return false; }

    void OnDisable() override { pressed_ = false; }

protected:
    bool pressed_ = false;
};

class Button : public Selectable {
public:
    Event<> onClick;  // on release inside the button, once per press
    glm::vec4 pressedColor{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec4 disabledColor{0.75f, 0.75f, 0.75f, 0.55f};
    float pressedScale = 0.94f;

    void OnPointerUp(const PointerEvent& e, bool inside) override;
};

class Toggle : public Selectable {
public:
    bool isOn = false;
    Event<bool> onValueChanged;
    Ref<GameObject> graphic;  // shown while on (a check mark), optional

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerUp(const PointerEvent& e, bool inside) override;
    void Start() override { SyncGraphic(); }

private:
    void SyncGraphic();
};

class Slider : public Selectable, public Drawable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    // Built-in look: a rounded track with a fill and, when handle is set, a round knob.
    bool drawTrack = true;
    bool handle = true;
    glm::vec4 trackColor{0.12f, 0.14f, 0.2f, 0.85f};
    glm::vec4 fillColor{0.153f, 0.827f, 0.961f, 1.0f};
    glm::vec4 handleColor{1.0f};

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    bool HandlesDrag() const override { return true; }
    void Draw(const DrawContext& ctx) override;

private:
    float Clamp(float v) const;
    void SetFromPointer(glm::vec2 screenPos);
    float value_ = 0.0f;
};

class Dropdown : public Selectable, public Drawable {
public:
    std::vector<std::string> options;
    Event<int> onValueChanged;
    TextStyle captionStyle{.fontSize = 48.0f, .alignment = TextAnchor::MiddleLeft, .wrap = false, .bestFit = true};
    glm::vec4 textColor{0.15f, 0.15f, 0.18f, 1.0f};
    glm::vec4 listColor{1.0f};
    glm::vec4 highlightColor{0.86f, 0.93f, 1.0f, 1.0f};

    int value() const { return value_; }
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    bool expanded() const { return expanded_; }
    void Show();
    void Hide();

    void OnPointerUp(const PointerEvent& e, bool inside) override;
    void OnDisable() override;
    void Draw(const DrawContext& ctx) override;

    // The expanded list, drawn above everything and asked first about presses.
    static Dropdown* Open();
    // The option row under a screen point while expanded, or -1.
    int OptionAt(glm::vec2 screenPos) const;
    Rect OptionRect(int index) const;
    void DrawList(const DrawContext& ctx);

private:
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace engine::ui
