// Builds the settings panel and its gear button, and carries out what their controls ask for.
#include "ui/UISettings.h"
#include "ui/SwitchRow.h"
#include "ui/UICanvasGroupFade.h"
#include "common/Global.h"
#include "common/ResourcesLoader.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/services/Device.h"
#include "platform/ui/Factory.h"
#include "services/Consent.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/Localization.h"

namespace ui = engine::ui;
using engine::GameObject;

namespace {

constexpr int kSortingOrder = 50;  // above the drawing panel, the HUD and the result panels

bool InBattle() { return engine::SceneManager::ActiveSceneName() == "InGame"; }

GameObject* BuildPanel(engine::Transform* parent) {
    auto* canvas = ui::MakeCanvas("UISettings", kSortingOrder);
    GameObject* root = &canvas->gameObject();
    if (parent) root->transform().SetParent(parent, false);
    // The dim catches every press, so nothing behind the panel is tapped while it is open.
    ui::MakeImage(root, "settingsBackdrop", ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x000000, 0.55f));
    ui::Image* cardImage = ui::MakePanel(root, "settingsCard", ui::Placing::At({0.5f, 0.5f}, {0, 40}, {900, 1080}));
    engine::Transform* card = &cardImage->transform();
    ui::MakeImage(card, "settingsIcon", ui::Shape::Gear, ui::Placing::At({0.5f, 1.0f}, {-250, -110}, {100, 100}),
                  ui::style::kSecondary);
    ui::MakeText(card, "settingsTitle", Tr("settings.title"), ui::TextRole::Title,
                 ui::Placing::At({0.5f, 1.0f}, {50, -110}, {520, 120}));

    root->AddComponent<engine::ui::CanvasGroup>();
    root->AddComponent<UICanvasGroupFade>()->speed = 6.0f;  // about a sixth of a second
    auto* panel = root->AddComponent<UISettings>();
    panel->toggleSound = house::SwitchRow(card, "toggleSound", "settings.sound", -280);
    panel->toggleVibration = house::SwitchRow(card, "toggleVibration", "settings.vibration", -430);

    ui::Button* privacy = ui::MakeButton(card, "buttonPrivacy", Tr("settings.privacy"), ui::ButtonStyle::Secondary, {0, -90}, {760, 130});
    ui::Button* terms = ui::MakeButton(card, "buttonTerms", Tr("settings.terms"), ui::ButtonStyle::Secondary, {0, -250}, {760, 130});
    ui::Button* choices =
        ui::MakeButton(card, "buttonPrivacyChoices", Tr("settings.privacyChoices"), ui::ButtonStyle::Secondary, {0, -400}, {760, 130});
    ui::Button* close = ui::MakeButton(card, "buttonClose", Tr("settings.close"), ui::ButtonStyle::Danger, {0, -420}, {560, 150});
    engine::Ref<UISettings> self = panel;
    privacy->onClick.Add([self] { if (self) self->OpenAppPrivacy(); });
    terms->onClick.Add([self] { if (self) self->OpenAppTerms(); });
    choices->onClick.Add([self] { if (self) self->OpenConsentChoices(); });
    close->onClick.Add([self] { if (self) self->Close(); });
    panel->card = cardImage->GetComponent<ui::RectTransform>();
    panel->buttonPrivacy = privacy;
    panel->buttonTerms = terms;
    panel->buttonPrivacyChoices = choices;
    panel->buttonClose = close;

    // The consent answers, changed later on: a card over the settings card, two switches that apply at once.
    ui::Image* consentImage = ui::MakePanel(root, "settingsConsentCard", ui::Placing::At({0.5f, 0.5f}, {0, 40}, {900, 1240}));
    engine::Transform* consent = &consentImage->transform();
    ui::MakeText(consent, "settingsConsentTitle", Tr("consent.p2.title"), ui::TextRole::Title,
                 ui::Placing::At({0.5f, 1.0f}, {0, -110}, {760, 120}));
    panel->toggleConsentAnalytics = house::SwitchRow(consent, "toggleConsentAnalytics", "consent.analytics", -280);
    panel->toggleConsentAdvertising = house::SwitchRow(consent, "toggleConsentAdvertising", "consent.advertising", -430);
    ui::Text* what = ui::MakeText(consent, "settingsConsentWhat", Tr("consent.p1.body"), ui::TextRole::Body,
                                  ui::Placing::At({0.5f, 0.5f}, {0, -80}, {760, 400}), ui::Hex(0x6B7280));
    what->style.bestFit = true;
    ui::Text* note = ui::MakeText(consent, "settingsConsentNote", Tr("settings.consentNote"), ui::TextRole::Body,
                                  ui::Placing::At({0.5f, 0.5f}, {0, -330}, {760, 90}));
    note->style.bestFit = true;
    ui::MakeButton(consent, "buttonConsentDone", Tr("settings.done"), ui::ButtonStyle::Primary, {0, -480}, {560, 150})
        ->onClick.Add([self] { if (self) self->CloseConsentChoices(); });
    panel->consentCard = &consentImage->gameObject();
    panel->LayOutCard();
    return root;
}

GameObject* BuildGear(engine::Transform* parent) {
    // Top right, clear of the coin counter on the left and of the battle's level title in the middle.
    ui::RectTransform* rt = ui::MakeNode(parent, "buttonSettings", {{1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-110, -100}, {140, 140}});
    auto* back = rt->gameObject().AddComponent<ui::Image>();
    back->shape = ui::Shape::Circle;
    back->color = ui::Hex(0xFFFFFF, 0.9f);
    back->shadow = true;
    ui::MakeImage(rt, "buttonSettingsIcon", ui::Shape::Gear, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {96, 96}), ui::Hex(0x5A6270))
        ->raycastTarget = false;
    auto* button = rt->gameObject().AddComponent<ui::Button>();
    button->onClick.Add([] {
        Global::PlayButtonClick();
        UISettings::Create();
    });
    return &rt->gameObject();
}

}  // namespace

GameObject* UISettings::Create() {
    if (uiSettings) {
        uiSettings->SetActive(true);
        return uiSettings.get();
    }
    GameObject* panel = engine::Instantiate(ResourcesLoader::LoadUISettings());
    uiSettings = panel;
    return panel;
}

void UISettings::Start() {
    // The switches show the stored choice first; only then do changes reach the handlers, so
    // opening the panel never clicks or buzzes by itself.
    if (toggleVibration) toggleVibration->SetIsOnWithoutNotify(Data::IsVibrationOn());
    if (toggleSound) toggleSound->SetIsOnWithoutNotify(Data::IsSoundOn());
    if (wired_) return;
    wired_ = true;
    engine::Ref<UISettings> self = this;
    if (toggleVibration) toggleVibration->onValueChanged.Add([self](bool on) { if (self) self->OnVibrationChange(on); });
    if (toggleSound) toggleSound->onValueChanged.Add([self](bool on) { if (self) self->OnSoundChange(on); });
}

void UISettings::OnEnable() {
    engine::EventLog::Emit("settings", {{"open", true}});
    if (InBattle()) engine::Time::timeScale = 0.0f;
    LayOutCard();
    // A panel shown again re-reads the store: the debug panel may have changed a switch meanwhile.
    if (wired_) {
        if (toggleVibration) toggleVibration->SetIsOnWithoutNotify(Data::IsVibrationOn());
        if (toggleSound) toggleSound->SetIsOnWithoutNotify(Data::IsSoundOn());
    }
}

void UISettings::OnDisable() {
    engine::EventLog::Emit("settings", {{"open", false}});
    if (InBattle()) engine::Time::timeScale = 1.0f;
}

void UISettings::LayOutCard() {
    // The privacy choices only exist where consent was asked for; there the card grows by one row.
    // A fetch may turn the region on after the panel was built, so this is decided at every opening.
    const bool consent = Consent::Required();
    if (GameObject* c = consentCard.get()) c->SetActive(false);
    if (ui::RectTransform* c = card.get()) c->sizeDelta = {900.0f, consent ? 1240.0f : 1080.0f};
    auto place = [](engine::Ref<ui::Button>& b, float y) {
        if (ui::Button* button = b.get())
            if (auto* rt = button->GetComponent<ui::RectTransform>()) rt->anchoredPosition = {0.0f, y};
    };
    place(buttonPrivacy, consent ? -10.0f : -90.0f);
    place(buttonTerms, consent ? -160.0f : -250.0f);
    place(buttonPrivacyChoices, -310.0f);
    place(buttonClose, consent ? -480.0f : -420.0f);
    if (ui::Button* b = buttonPrivacyChoices.get()) b->gameObject().SetActive(consent);
}

void UISettings::OpenConsentChoices() {
    Global::PlayButtonClick();
    if (GameObject* c = consentCard.get()) c->SetActive(true);
    // Set quietly: showing the stored answers must not count as the player changing them.
    if (ui::Toggle* t = toggleConsentAnalytics.get()) t->SetIsOnWithoutNotify(Consent::AnalyticsAnswer());
    if (ui::Toggle* t = toggleConsentAdvertising.get()) t->SetIsOnWithoutNotify(Consent::AdvertisingAnswer());
    if (consentWired_) return;
    consentWired_ = true;
    auto changed = [](const char* which, bool on) {
        engine::EventLog::Emit("consent", {{"action", "changed"}, {"answer", which}, {"on", on}});
    };
    if (ui::Toggle* t = toggleConsentAnalytics.get())
        t->onValueChanged.Add([changed](bool on) { Consent::SetAnalyticsAnswer(on); changed("analytics", on); });
    if (ui::Toggle* t = toggleConsentAdvertising.get())
        t->onValueChanged.Add([changed](bool on) { Consent::SetAdvertisingAnswer(on); changed("advertising", on); });
}

void UISettings::CloseConsentChoices() {
    Global::PlayButtonClick();
    if (GameObject* c = consentCard.get()) c->SetActive(false);
}

void UISettings::OnVibrationChange(bool isOn) {
    Data::IsVibrationOn(isOn);
    if (isOn) engine::Device::Vibrate();
}

void UISettings::OnSoundChange(bool isOn) {
    Data::IsSoundOn(isOn);
    if (isOn) Global::PlayButtonClick();
}

void UISettings::OpenAppPrivacy() {
    engine::Device::OpenUrl(Quorvane::DataConfig::Get_Quorvane_Settings_PrivacyPolicyUrl());
    Global::PlayButtonClick();
}

void UISettings::OpenAppTerms() {
    engine::Device::OpenUrl(Quorvane::DataConfig::Get_Quorvane_Settings_TermsUrl());
    Global::PlayButtonClick();
}

void UISettings::Close() {
    Global::PlayButtonClick();
    gameObject().SetActive(false);
}

void UISettings::RegisterTemplates() {
    engine::Templates::Register(ResourcesLoader::LoadUISettings(), BuildPanel);
    engine::Templates::Register(ResourcesLoader::LoadSettingsButton(), BuildGear);
}
