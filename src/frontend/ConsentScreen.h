// The consent screen of consent regions (pages, two answer switches, stored answers) and its image switch.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include <functional>
#include <string>
#include <vector>

// An image that flips between an on and an off look; reports every change.
class SwitchBtn : public engine::Component {
public:
    engine::Ref<engine::ui::Image> Graphic;
    engine::Ref<engine::ui::Image> Knob;
    bool isOn = false;
    std::function<void(bool)> callback;

    void Start() override { SetSwitch(isOn); }
    void ChangleSwitch() { SetSwitch(!isOn); }
    void SetSwitch(bool on);
};

class GDPR_UI : public engine::Component {
public:
    engine::Ref<SwitchBtn> SwitchAnalyticsSupport;
    engine::Ref<SwitchBtn> SwitchAdvertising;
    std::vector<engine::Ref<engine::GameObject>> Pages;
    int curIndexOfPage = 0;

    // Builds the screen on a canvas of its own, or nothing outside a consent region / once agreed.
    static GDPR_UI* Create();
    // Whether a screen waits for the player's answer (the loading scene holds the menu until then).
    static bool Showing();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ChangleCurActivePage(int index);
    void ISupportThat();
    void PrivacyPolicy();

private:
    static inline GDPR_UI* showing = nullptr;
};
