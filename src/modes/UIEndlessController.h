// The endless HUD in the battle scene: progress nodes, boss warning, the break between waves, the run's end.
#pragma once
#include "modes/EndlessRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include <functional>
#include <vector>

namespace engine::ui { class Text; class Button; class Image; class CanvasGroup; }

// One node of the progress bar; its markers are its children.
struct NodeProcessEndlessMode {
    int id = 0;
    engine::Ref<engine::GameObject> root, pass, icon, current, boss, bossCurrent;
    void Show(const endless_rules::NodeView& v);
};

class UIEndlessController : public engine::Component {
public:
    engine::Ref<engine::GameObject> progress;         // the node bar
    engine::Ref<engine::GameObject> panelBossAppear;  // child 0 its band, child 1 its text
    engine::Ref<engine::GameObject> panelWin;         // break and battle-clear card
    engine::Ref<engine::ui::Text> txtWin;
    engine::Ref<engine::ui::Text> txtBreakTime;
    engine::Ref<engine::ui::Button> btnReDraw;
    engine::Ref<engine::ui::Button> btnNext;
    engine::Ref<engine::GameObject> uiLose;           // the run's end card
    engine::Ref<engine::ui::Text> txtEnd;
    engine::Ref<engine::GameObject> coinRow;  // the coin icon and txtCoinReward
    engine::Ref<engine::ui::Text> txtCoinReward;
    engine::Ref<engine::ui::Button> btnBack;
    std::vector<NodeProcessEndlessMode> nodes;
    int coinReward = 0;

    std::function<void()> onNext;    // the break's next button
    std::function<void()> onReDraw;  // the break's redraw button
    std::function<void()> onBack;    // the end card's back button

    void Start() override;

    void SetProgressSingle(int bossInterval, int battleNumber);
    void RefreshNodesMulti(int bossInterval, int spawned, int beaten);
    void ShowBossStagePassed(int bossInterval);
    // The warning band for `seconds`; in MULTI the band's background is left out.
    void ShowDanger(float seconds, bool withBackground);
    void ShowBattleClear(int battleNumber);  // the short card between two SINGLE battles
    void HideWin();
    void ShowBreak(int battleNumber);
    void ShowLose(int battleNumber, int coins);
    void ShowLoseButtons();

    static UIEndlessController* Create(engine::Transform* canvas);

private:
    void Layout(int bossInterval);
    engine::Routine HideDangerAfter(float seconds);
    engine::Ref<engine::GameObject> track;
    int dangerToken_ = 0;
};
