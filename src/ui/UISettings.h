// The settings panel: sound and vibration switches, the privacy and terms links; it stops a battle's clock while open.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Controls.h"

class UISettings : public engine::Component {
public:
    engine::Ref<engine::ui::Toggle> toggleVibration;
    engine::Ref<engine::ui::Toggle> toggleSound;
    // The one panel of the run; null before the first Create and after its scene went.
    static inline engine::Ref<engine::GameObject> uiSettings;

    // Shows the panel: the existing one again, else a new one from the template.
    static engine::GameObject* Create();

    void OnVibrationChange(bool isOn);
    void OnSoundChange(bool isOn);
    void OpenAppPrivacy();
    void OpenAppTerms();
    void Close();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

    // The panel and the gear that opens it, as templates the scenes instantiate.
    static void RegisterTemplates();

private:
    bool wired_ = false;
};
