// Coin counter and amount label: the figures the player watches while coins are paid.
#include "progression/UICoin.h"
#include "platform/core/Time.h"
#include "platform/ui/Factory.h"
#include "progression/ResultRules.h"
#include "state/Data.h"

namespace ui = engine::ui;

// Shows coin figures in two forms: a counter that rolls towards a shared total, and a label that
// shows a fixed amount. UICoin::Update steps the displayed number towards Data::CurrentUICoin, so
// changing that value is what sets the counter running.
std::string UICoin::Format(int value) { return results::FormatCoin(value); }

// Returns the first tagged object that really carries a UICoin, or null when there is none.
UICoin* UICoin::Find() {
    for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("UICoin"))
        if (auto* c = g->GetComponent<UICoin>()) return c;
    return nullptr;
}

UICoin* UICoin::Build(engine::Transform* parent, const std::string& name) {
    ui::Image* pill = ui::MakePanel(parent, name, ui::Placing::At({0.0f, 1.0f}, {250, -100}, {400, 120}), ui::Hex(0x000000, 0.35f));
    // Half of the 120 height, which makes the ends fully round.
    pill->cornerRadius = 60.0f;
    pill->shadow = false;
    // Find looks counters up by this tag, so one without it would not be found.
    pill->gameObject().tag = "UICoin";
    auto* counter = pill->gameObject().AddComponent<UICoin>();
    counter->iconCoin = ui::MakeImage(pill, "iconCoin", ui::Shape::Coin, ui::Placing::At({0.0f, 0.5f}, {40, 0}, {130, 130}), ui::style::kCoin);
    counter->textCoin = ui::MakeText(pill, "textCoin", "", ui::TextRole::Number, ui::Placing::At({0.5f, 0.5f}, {50, 0}, {280, 110}),
                                     glm::vec4(1.0f));
    counter->textCoin->style.fontSize = 72.0f;
    counter->textCoin->style.alignment = ui::TextAnchor::MiddleLeft;
    return counter;
}

void UICoin::Start() {
    // Shared and shown values both start at the current coins, so the counter does not roll up
    // from 0 when it appears.
    Data::CurrentUICoin = Data::CurrentCoin();
    current_text_value = Data::CurrentUICoin;
    if (textCoin) textCoin->text = Format(current_text_value);
}

void UICoin::Update() {
    // Once the target is reached the text is left alone instead of being formatted again every
    // frame.
    if (current_text_value == Data::CurrentUICoin) return;
    current_text_value = results::CounterStep(current_text_value, Data::CurrentUICoin, speed, engine::Time::deltaTime);
    if (textCoin) textCoin->text = Format(current_text_value);
}

// Writes plain digits at once, without UICoin's Format or its rolling steps.
void UICoinReward::SetCoin(int coin) {
    if (textCoin) textCoin->text = std::to_string(coin);
}

UICoinReward* UICoinReward::Build(engine::Transform* parent, const std::string& name, glm::vec2 position, float scale) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    auto* rt = root->AddComponent<ui::RectTransform>();
    rt->anchoredPosition = position;
    rt->sizeDelta = {560, 170};
    // Scales the icon and text along with the root, so the sizes here are those at scale 1; at 0.5
    // the 560 by 170 area shows as 280 by 85.
    root->transform().setLocalScale(glm::vec3(scale));
    auto* label = root->AddComponent<UICoinReward>();
    label->iconCoin = ui::MakeImage(root, "iconCoin", ui::Shape::Coin, ui::Placing::At({0.5f, 0.5f}, {-170, 0}, {150, 150}), ui::style::kCoin);
    label->textCoin = ui::MakeText(root, "textCoin", "0", ui::TextRole::Number, ui::Placing::At({0.5f, 0.5f}, {80, 0}, {340, 160}),
                                   ui::style::kCoin);
    label->textCoin->style.alignment = ui::TextAnchor::MiddleLeft;
    return label;
}
