// The coin counter that ticks towards Data::CurrentUICoin, and the amount label that shows a reward.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Graphics.h"
#include <string>

class UICoin : public engine::Component {
public:
    engine::Ref<engine::ui::Image> iconCoin;  // where flying coins land
    engine::Ref<engine::ui::Text> textCoin;
    std::string UIItemCoinPrefab = "Prefabs/UI/UIItemCoin";
    float speed = 1.0f;
    int current_text_value = 0;

    static std::string Format(int value);
    // The counter of the scene (object tagged "UICoin"), or null.
    static UICoin* Find();
    // A counter in the top-left corner of parent, tagged "UICoin".
    static UICoin* Build(engine::Transform* parent, const std::string& name = "UICoin");

    void Start() override;
    void Update() override;
};

class UICoinReward : public engine::Component {
public:
    engine::Ref<engine::ui::Image> iconCoin;  // where flying coins start
    engine::Ref<engine::ui::Text> textCoin;
    void SetCoin(int coin);
    // A coin icon beside a large number, centred at position in parent.
    static UICoinReward* Build(engine::Transform* parent, const std::string& name, glm::vec2 position, float scale = 1.0f);
};
