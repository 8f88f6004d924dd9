// The star-rating prompt of the battle scene: remembered rating, cancel and submit, the store page in the browser.
#pragma once
#include "battle/AppReviewPrompt.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include <string>
#include <vector>

class AppReview : public engine::Component, public AppReviewPrompt {
public:
    std::vector<engine::Ref<engine::ui::Image>> StarButtons;
    engine::Ref<engine::GameObject> ButtonNotNow;
    engine::Ref<engine::GameObject> ButtonCancel;
    engine::Ref<engine::GameObject> ButtonSubmit;
    int MinStarForSubmit = 4;
    std::string AppURL;  // the store page; a deployment setting

    // Registers the prompt's template, which the battle scene instantiates when it is registered.
    static void RegisterTemplate();

    void Awake() override;
    void OnDestroy() override;

    void Open() override;
    void StarClick(int StarIndex);
    void OpenStore();
    void Close();
    bool IsOpen() const;

private:
    void UpdateStarButtons();
};
