// The settings panel: sound and vibration switches, the privacy and terms links; it stops a battle's clock while open.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"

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
    // Consent regions only: the card with the two consent answers, changed at once (services follow).
    void OpenConsentChoices();
    void CloseConsentChoices();

    engine::Ref<engine::ui::RectTransform> card;
    engine::Ref<engine::ui::Button> buttonPrivacy, buttonTerms, buttonPrivacyChoices, buttonClose;
    engine::Ref<engine::GameObject> consentCard;
    engine::Ref<engine::ui::Toggle> toggleConsentAnalytics;
    engine::Ref<engine::ui::Toggle> toggleConsentAdvertising;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The panel and the gear that opens it, as templates the scenes instantiate.
    static void RegisterTemplates();

    // Places the links for the region's rows (the privacy choices only where consent is asked for).
    void LayOutCard();

private:
    bool wired_ = false;
    bool consentWired_ = false;
};
