// Builds the template's consent screen and carries out its pages, toggles and agreement.
#include "frontend/TemplateConsentScreen.h"
#include "platform/core/Log.h"
#include "platform/services/Device.h"
#include "platform/ui/Factory.h"
#include "state/DataConfig.h"
#include "state/HyperCasualTemplate.h"
#include "state/Localization.h"
#include "state/ThirdPartyConfig.h"
#include "ui/SwitchRow.h"

namespace ui = engine::ui;

namespace HyperCasualTemplate {

namespace {
using DT = Data::DataType;

// Only Agree is compared against in this file, so the other two states both leave the screen due.
GDPR_UI::GdprCheckState StoredState() { return static_cast<GDPR_UI::GdprCheckState>(Data::GetValue<int>(DT::GdprCheckState)); }

// Takes extra by value and writes action and screen last, so these two win over fields of the same
// name passed in.
void Emit(const char* action, nlohmann::json extra = nlohmann::json::object()) {
    extra["action"] = action;
    extra["screen"] = "template";
    engine::EventLog::Emit("consent", extra);
}
}  // namespace

// Builds the four pages first and calls OnCreated last, because that step walks the collected body
// texts and hides or shows the finished root group.
GDPR_UI* GDPR_UI::Create(int sortingOrder) {
    ui::Canvas* canvas = ui::MakeCanvas("TemplateGDPR_UI", sortingOrder);
    engine::GameObject* go = &canvas->gameObject();
    auto* group = go->AddComponent<ui::CanvasGroup>();
    ui::Image* shade = ui::MakeImage(go, "templateGdprShade", ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x1E2A5A, 0.82f));
    auto* screen = go->AddComponent<GDPR_UI>();
    screen->root = group;
    // The index only goes into the object names. A page's place in the pages list comes from the
    // order of these calls, and ChangeActivePage selects by that place, so pages must be built as
    // 0, 1, 2, 3.
    auto page = [&](int index, const char* titleKey, const char* bodyKey) {
        const std::string name = "templateGdprPage" + std::to_string(index);
        ui::Image* card = ui::MakePanel(shade, name, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {960, 1500}));
        card->gameObject().AddComponent<ui::CanvasGroup>();
        ui::MakeText(card, name + "Title", Tr(titleKey), ui::TextRole::Title, ui::Placing::At({0.5f, 0.5f}, {0, 600}, {880, 150}));
        // Page 2 passes no body, since its two switch rows stand there instead; it therefore adds
        // nothing to the product name list.
        if (bodyKey) {
            ui::Text* body = ui::MakeText(card, name + "Body", Tr(bodyKey), ui::TextRole::Body,
                                          ui::Placing::At({0.5f, 0.5f}, {0, 250}, {820, 600}));
            screen->needChangeProductNames.push_back(body);
        }
        screen->pages.push_back(card->GetComponent<ui::CanvasGroup>());
        return card;
    };
    // The click handlers keep this reference and test it, so a click that comes after the screen
    // is gone does nothing.
    engine::Ref<GDPR_UI> self = screen;
    ui::Image* p0 = page(0, "consent.p0.title", "consent.p0.body");
    ui::MakeButton(p0, "templateGdprAgree", Tr("consent.agree"), ui::ButtonStyle::Primary, {0, -200})
        ->onClick.Add([self] { if (self) self->SupportThat(); });
    ui::MakeButton(p0, "templateGdprManage", Tr("consent.manage"), ui::ButtonStyle::Secondary, {0, -420}, {840, 150})
        ->onClick.Add([self] { if (self) self->ChangeActivePage(1); });
    ui::MakeButton(p0, "templateGdprPrivacy", Tr("consent.privacy"), ui::ButtonStyle::Danger, {0, -610}, {600, 130})
        ->onClick.Add([self] { if (self) self->OpenPrivacyPolicy(); });
    ui::Image* p1 = page(1, "consent.p1.title", "consent.p1.body");
    ui::MakeButton(p1, "templateGdprNext", Tr("consent.next"), ui::ButtonStyle::Primary, {0, -420})
        ->onClick.Add([self] { if (self) self->ChangeActivePage(2); });
    ui::Image* p2 = page(2, "consent.p2.title", nullptr);
    screen->toggleAnalyticsSupport = house::SwitchRow(&p2->transform(), "templateToggleAnalytics", "consent.analytics", -420);
    screen->toggleAdvertising = house::SwitchRow(&p2->transform(), "templateToggleAdvertising", "consent.advertising", -600);
    ui::MakeButton(p2, "templateGdprAccept", Tr("consent.accept"), ui::ButtonStyle::Primary, {0, -420})
        ->onClick.Add([self] { if (self) self->SupportThat(); });
    ui::Image* p3 = page(3, "consent.p3.title", "consent.p3.body");
    ui::MakeButton(p3, "templateGdprSupport", Tr("consent.support"), ui::ButtonStyle::Primary, {0, -200})
        ->onClick.Add([self] { if (self) self->SupportThat(); });
    ui::MakeButton(p3, "templateGdprBack", Tr("consent.back"), ui::ButtonStyle::Danger, {0, -420}, {600, 130})
        ->onClick.Add([self] { if (self) self->ChangeActivePage(2); });
    screen->OnCreated();
    return screen;
}

void GDPR_UI::OnCreated() {
    // The tables carry the product's name in each language already; a "{0}" left in a text still gets it.
    for (auto& t : needChangeProductNames)
        if (ui::Text* text = t.get())
            if (auto at = text->text.find("{0}"); at != std::string::npos) text->text.replace(at, 3, Tr("app.title"));
    // Any one of the three reasons is enough to hide. With NotRead stored, a consent region and
    // isAtt false, none applies and the screen shows.
    const bool hidden = StoredState() == GdprCheckState::Agree ||
                        !ThirdParty::ConfigData::GetValue<bool>(ThirdParty::Config::is_gdpr_countries) || isAtt;
    ui::CanvasGroup::SetShown(root.get(), !hidden);
    // The flag starts as false, so a hidden screen raises no change event here, while a shown one
    // raises it before the log entry.
    SetShowGdpr(!hidden);
    if (!hidden) Emit("shown");
}

void GDPR_UI::Start() {
    if (ui::Toggle* t = toggleAnalyticsSupport.get()) {
        // The stored answer is set silently and before the listener is added, so loading it does
        // not write it back.
        t->SetIsOnWithoutNotify(Data::GetValue<bool>(DT::GdprAnalyticsSupport));
        t->onValueChanged.Add([](bool on) { Data::SetValue(DT::GdprAnalyticsSupport, on); });
    }
    if (ui::Toggle* t = toggleAdvertising.get()) {
        t->SetIsOnWithoutNotify(Data::GetValue<bool>(DT::GdprAdvertising));
        t->onValueChanged.Add([](bool on) { Data::SetValue(DT::GdprAdvertising, on); });
    }
    // With the screen showing, this also logs page 0; a hidden screen only gets its pages set.
    ChangeActivePage(0);
}

void GDPR_UI::ChangeActivePage(int index) {
    // An index outside the list falls back to the first page: with four pages, both -1 and 4
    // become 0.
    if (index < 0 || index >= static_cast<int>(pages.size())) index = 0;
    for (size_t i = 0; i < pages.size(); ++i) ui::CanvasGroup::SetShown(pages[i].get(), static_cast<int>(i) == index);
    currentPage = index;
    if (isShowGdpr_) Emit("page", {{"page", index}});
}

// Shared by the agreeing buttons of pages 0, 2 and 3. It reads the answers from Data, which the
// toggle listeners keep current on each flip.
void GDPR_UI::SupportThat() {
    const bool analytics = Data::GetValue<bool>(DT::GdprAnalyticsSupport);
    const bool advertising = Data::GetValue<bool>(DT::GdprAdvertising);
    // Only page 2 can be turned aside. With analytics on and advertising off it leads to page 3
    // and stores nothing; pressing there finds currentPage at 3, so the agreement goes through.
    if (currentPage == 2 && (!analytics || !advertising)) {
        ChangeActivePage(3);
        return;
    }
    // Agreement and both answers are stored before SetShowGdpr raises its event, so a listener
    // already reads the final values. Both answers become true whatever the toggles held.
    Data::SetValue(DT::GdprCheckState, static_cast<int>(GdprCheckState::Agree));
    Data::SetValue(DT::GdprAnalyticsSupport, true);
    Data::SetValue(DT::GdprAdvertising, true);
    ui::CanvasGroup::SetShown(root.get(), false);
    SetShowGdpr(false);
    Emit("agreed");
}

void GDPR_UI::OpenPrivacyPolicy() { engine::Device::OpenUrl(Quorvane::DataConfig::Get_Quorvane_Settings_PrivacyPolicyUrl()); }

// Raises the event only on a real change, and sets the flag first so that a listener asking
// IsShowGdpr gets the new value. The template's loading screen polls that same flag before it
// moves on.
void GDPR_UI::SetShowGdpr(bool shown) {
    if (shown == isShowGdpr_) return;
    isShowGdpr_ = shown;
    OnChangeIsShowGdpr(shown);
}

}  // namespace HyperCasualTemplate
