// The consent screen's pages and switches, built with the house style; answers go to the services' consent store.
#include "frontend/ConsentScreen.h"
#include "platform/core/Log.h"
#include "platform/services/Device.h"
#include "platform/ui/Factory.h"
#include "services/Consent.h"
#include "state/Localization.h"
#include "state/DataConfig.h"
#include "services/ThirdPartySDK.h"
#include "platform/core/Services.h"

namespace ui = engine::ui;

// Every call repaints and reports, even when the value is unchanged. SwitchBtn::Start also comes
// through here with the current isOn, so a callback set before then receives the stored answer
// once without a press and must tolerate that.
void SwitchBtn::SetSwitch(bool on) {
    isOn = on;
    if (ui::Image* g = Graphic.get()) g->color = on ? ui::style::kPrimary : ui::Hex(0xC9CED6);
    // The knob is 90 wide on a 200-wide button. At 45 from the centre it spans 0 to 90 of the 100
    // on that side, which leaves a margin of 10 at the edge.
    if (ui::Image* k = Knob.get())
        if (auto* rt = k->GetComponent<ui::RectTransform>()) rt->anchoredPosition = {on ? 45.0f : -45.0f, 0.0f};
    if (callback) callback(on);
}

namespace {

ui::Text* Body(engine::GameObject* page, const std::string& name, const std::string& text, float y, float h = 300.0f) {
    ui::Text* t = ui::MakeText(page, name, text, ui::TextRole::Body, ui::Placing::At({0.5f, 0.5f}, {0, y}, {820, h}));
    return t;
}

// The switch is an ordinary button with an empty label. SwitchBtn sits on the same object and uses
// the button's own image as its track. The knob starts in the centre and only takes a side once
// SetSwitch runs.
SwitchBtn* MakeSwitch(engine::GameObject* page, const std::string& name, const std::string& label, float y) {
    ui::MakeText(page, name + "Label", label, ui::TextRole::Body, ui::Placing::At({0.5f, 0.5f}, {-110, y}, {600, 120}));
    ui::Button* b = ui::MakeButton(page, name, "", ui::ButtonStyle::Secondary, {300, y}, {200, 110});
    auto* sw = b->gameObject().AddComponent<SwitchBtn>();
    sw->Graphic = b->GetComponent<ui::Image>();
    sw->Knob = ui::MakeImage(b, name + "Knob", ui::Shape::Circle, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {90, 90}));
    // The raw pointer is enough here because the button and the switch are components of one game
    // object.
    b->onClick.Add([sw] { sw->ChangleSwitch(); });
    return sw;
}

}  // namespace

// Returns null when there is no ThirdPartySDK service, when consent is already agreed or when none
// is required, so callers must expect null. In those cases no canvas is made.
GDPR_UI* GDPR_UI::Create() {
    if (!engine::Services::Find<ThirdPartySDK>()) return nullptr;
    if (Consent::State() == Consent::Agreed || !Consent::Required()) return nullptr;
    ui::Canvas* canvas = ui::MakeCanvas("GDPR_UI", 500);
    return canvas->gameObject().AddComponent<GDPR_UI>();
}

bool GDPR_UI::Showing() { return showing != nullptr; }

void GDPR_UI::Awake() {
    // Showing() reads this pointer, so it is set before any of the pages are built.
    showing = this;
    // Shown but not finished: a launch that ends here shows the screen again next time.
    Consent::SetState(Consent::Shown);
    engine::GameObject* root = &gameObject();
    ui::Image* shade = ui::MakeImage(root, "gdprShade", ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x1E2A5A, 0.82f));
    // Builds one card and appends it to Pages. The order of the calls below fixes each page's
    // index, and the buttons pass those indices as plain numbers, so a page inserted in the middle
    // means renumbering them and the check for page 2 in ISupportThat.
    auto page = [&](const std::string& name, const std::string& title) {
        ui::Image* card = ui::MakePanel(shade, name, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {960, 1500}));
        ui::MakeText(card, name + "Title", title, ui::TextRole::Title, ui::Placing::At({0.5f, 0.5f}, {0, 600}, {880, 150}));
        Pages.push_back(&card->gameObject());
        return &card->gameObject();
    };
    engine::GameObject* p0 = page("gdprPage0", Tr("consent.p0.title"));
    Body(p0, "gdprIntro",
        Tr("consent.p0.body"), 300, 420);
    // The same handler serves the buttons on pages 0, 2 and 3. It tells them apart by
    // curIndexOfPage, not by which button was pressed.
    ui::MakeButton(p0, "buttonAgree", Tr("consent.agree"), ui::ButtonStyle::Primary, {0, -200})->onClick.Add([this] { ISupportThat(); });
    ui::MakeButton(p0, "buttonManage", Tr("consent.manage"), ui::ButtonStyle::Secondary, {0, -420}, {840, 150})
        ->onClick.Add([this] { ChangleCurActivePage(1); });
    ui::MakeButton(p0, "buttonConsentPrivacy", Tr("consent.privacy"), ui::ButtonStyle::Danger, {0, -610}, {600, 130})
        ->onClick.Add([this] { PrivacyPolicy(); });

    engine::GameObject* p1 = page("gdprPage1", Tr("consent.p1.title"));
    Body(p1, "gdprWhat",
        Tr("consent.p1.body"), 200, 700);
    ui::MakeButton(p1, "buttonNext", Tr("consent.next"), ui::ButtonStyle::Primary, {0, -420})->onClick.Add([this] { ChangleCurActivePage(2); });
    ui::MakeButton(p1, "buttonBack1", Tr("consent.back"), ui::ButtonStyle::Danger, {0, -610}, {600, 130})
        ->onClick.Add([this] { ChangleCurActivePage(0); });

    engine::GameObject* p2 = page("gdprPage2", Tr("consent.p2.title"));
    SwitchAnalyticsSupport = MakeSwitch(p2, "switchAnalytics", Tr("consent.analytics"), 250);
    SwitchAdvertising = MakeSwitch(p2, "switchAdvertising", Tr("consent.advertising"), 50);
    ui::MakeButton(p2, "buttonAccept", Tr("consent.accept"), ui::ButtonStyle::Primary, {0, -420})->onClick.Add([this] { ISupportThat(); });

    engine::GameObject* p3 = page("gdprPage3", Tr("consent.p3.title"));
    Body(p3, "gdprPlea",
        Tr("consent.p3.body"), 250, 500);
    ui::MakeButton(p3, "buttonSupport", Tr("consent.support"), ui::ButtonStyle::Primary, {0, -200})->onClick.Add([this] { ISupportThat(); });
    ui::MakeButton(p3, "buttonBack3", Tr("consent.back"), ui::ButtonStyle::Danger, {0, -420}, {600, 130})
        ->onClick.Add([this] { ChangleCurActivePage(2); });
    engine::EventLog::Emit("consent", {{"action", "shown"}});
}

// Puts the stored answers into the switches. Only isOn is assigned, because the look is drawn by
// SetSwitch, which SwitchBtn::Start calls with that value.
void GDPR_UI::Start() {
    if (SwitchBtn* a = SwitchAnalyticsSupport.get()) {
        a->isOn = Consent::AnalyticsAnswer();
        // An answer is stored the moment its switch flips, not when the page is accepted.
        // ISupportThat relies on this and reads the store instead of the switches.
        a->callback = [](bool on) { Consent::SetAnalyticsAnswer(on); };
    }
    if (SwitchBtn* a = SwitchAdvertising.get()) {
        a->isOn = Consent::AdvertisingAnswer();
        a->callback = [](bool on) { Consent::SetAdvertisingAnswer(on); };
    }
    // Awake leaves all four cards active on top of each other, and this call hides all but the
    // first.
    ChangleCurActivePage(0);
}

void GDPR_UI::OnDestroy() {
    // The comparison keeps the end of an old screen from clearing the pointer of a newer one.
    if (showing == this) showing = nullptr;
}

// Activates the page at this index and hides the others. An index outside Pages would hide them
// all.
void GDPR_UI::ChangleCurActivePage(int index) {
    for (size_t i = 0; i < Pages.size(); ++i)
        if (engine::GameObject* p = Pages[i].get()) p->SetActive(static_cast<int>(i) == index);
    // ISupportThat decides by this index, so it has to change together with the visible page.
    curIndexOfPage = index;
    engine::EventLog::Emit("consent", {{"action", "page"}, {"page", index}});
}

void GDPR_UI::ISupportThat() {
    // On page 2 the screen finishes only if both stored answers are on. With analytics on and
    // advertising off there, both sides of the condition are false and page 3 opens. On page 0 or
    // 3 the right side is true whatever is stored, so both answers are set to on and the screen
    // closes.
    if ((Consent::AnalyticsAnswer() && Consent::AdvertisingAnswer()) || curIndexOfPage != 2) {
        Consent::SetAnalyticsAnswer(true);
        Consent::SetAdvertisingAnswer(true);
        Consent::SetState(Consent::Agreed);
        // Both values are literals because this branch has just stored true for each.
        engine::EventLog::Emit("consent", {{"action", "agreed"}, {"analytics", true}, {"advertising", true}});
        // Cleared here as well as in OnDestroy, so Showing() turns false at once and does not
        // depend on when the object is really destroyed.
        showing = nullptr;
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    ChangleCurActivePage(3);
}

void GDPR_UI::PrivacyPolicy() { engine::Device::OpenUrl(Quorvane::DataConfig::Get_Quorvane_Settings_PrivacyPolicyUrl()); }
