// The template's rating prompt: opened by a cleared level equal to the template parameter "ShowAppReviewMission",
// its rating kept in memory only, shown and hidden through its canvas group.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include <string>
#include <vector>

namespace HyperCasualTemplate {

class AppReview : public engine::Component {
public:
    static inline AppReview* instance = nullptr;

    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    std::vector<engine::Ref<engine::ui::Image>> starButtons;
    engine::Ref<engine::GameObject> buttonNotNow;
    engine::Ref<engine::GameObject> buttonCancel;
    engine::Ref<engine::GameObject> buttonSubmit;
    int minStarForSubmit = 3;
    std::string appURL;
    int appRating = 0;

    // The prompt on its own canvas in the current scene (above the menu and result cards), closed.
    static AppReview* Create();

    // Closed and rated minStarForSubmit from the moment it exists (the template does this at its start; here
    // already on creation, so a prompt created and opened in one frame is not closed again a frame later).
    void Awake() override;
    void OnDestroy() override;

    // Opens only for the level named by "ShowAppReviewMission".
    void ShowAppReview(int level);
    void Open();
    void Close();
    bool IsOpen() const;
    void StarClick(int StarIndex);
    void OpenStore();

private:
    void UpdateStarButtons();
};

}  // namespace HyperCasualTemplate
