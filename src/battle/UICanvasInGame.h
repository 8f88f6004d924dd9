// The battle's own display: level label, the bonus-stage clock and counter, the pre-battle offer.
#pragma once
#include "platform/core/GameObject.h"
#include <functional>
#include <string>

namespace engine::ui { class Text; class Button; }
class UILevel;

class UICanvasInGame : public engine::Component {
public:
    engine::Ref<engine::GameObject> UICoin;
    engine::Ref<engine::GameObject> UITextTime;       // its first child holds TextTimeLabel
    engine::Ref<engine::ui::Text> TextTimeLabel;
    engine::Ref<engine::GameObject> UITextRockCount;
    engine::Ref<engine::ui::Text> TextRockCount;
    engine::Ref<engine::ui::Button> buttonSpecialBlade;
    engine::Ref<UILevel> UITextLevel;
    float remainingTime = 20.0f;
    bool gameStarted = false;

    // Whether the pre-battle offer is shown for a start stage ("league-battle", 1-based) and the
    // player's 0-based position.
    static bool SpecialBladeOpen(const std::string& startStage, int currentLevel, int currentSubLevel);
    // The clock's text: two decimals.
    static std::string ClockText(float seconds);

    void ShowReady();
    void GameStart();
    void SetTextLevel();
    void setTextRockCount(const std::string& text);
    void TimeUp();
    void specialBladeClick();
    void OnAdsClosed(bool completed);

    // The canvas with its widgets, under parent (a new overlay canvas when none).
    static UICanvasInGame* Create(engine::Transform* parent = nullptr);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool live_ = false;  // start-up ran, so the battle exists
};
