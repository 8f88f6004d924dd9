// The result-screen host: hides the drawing panel and opens the win, champion, perfect or loss panel.
#pragma once
#include "platform/core/GameObject.h"
#include <string>

class UIResult : public engine::Component {
public:
    // Templates of the result screens (created as children of the host).
    std::string UIWin = "Prefabs/UI/UIWin";
    std::string UIChampion = "Prefabs/UI/UIChampion";
    std::string UIPerfect = "Prefabs/UI/UIPerfect";
    std::string UILose = "Prefabs/UI/UILose";

    void HideDrawLine();
    engine::GameObject* ShowWin();
    engine::GameObject* ShowChampion();
    engine::GameObject* ShowPerfect();
    engine::GameObject* ShowLose();

    // The host object, tagged "UIResult", under the given canvas.
    static UIResult* Create(engine::Transform* canvas);
    // Plain result panels (amount of coins and a button back to the menu) for the four templates,
    // registered only where no richer panel has been registered under the same path.
    static void RegisterMinimalPanels();


private:
    engine::GameObject* Open(const std::string& path);
};
