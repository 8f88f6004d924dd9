// A small confirmation dialog over the menu: a message, a confirm button and an optional cancel button.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Controls.h"
#include <functional>
#include <string>

class UIModal : public engine::Component {
public:
    engine::Ref<engine::ui::Text> textContent;
    engine::Ref<engine::ui::Button> buttonCancel;
    engine::Ref<engine::ui::Button> buttonConfirm;
    std::function<void()> OnConfirm;  // run once by the next confirmation, then cleared

    // Hidden until Show. The buttons are named <name>Confirm and <name>Cancel for scripts; an empty
    // cancelLabel leaves a single confirm button (an information dialog).
    static UIModal* Build(engine::Transform* parent, const std::string& name, const std::string& confirmLabel,
                          const std::string& cancelLabel);

    void Show(const std::string& message);
    void Hide();
    bool shown() const;

    void Start() override;

private:
    void Confirm();
    bool wired_ = false;
};
