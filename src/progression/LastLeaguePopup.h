// The popup after the last league is won: a message and a button that starts the ladder again.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include <string>

class LastLeaguePopup : public engine::Component {
public:
    std::string localizeMessage = "lastLeague.message";  // a text key
    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::ui::Text> messageTextCastShadow;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::Button> background;
    engine::Ref<engine::ui::Button> nextButton;

    void Start() override;
    void Open();
    void SetLocalize();
    bool isOpen() const { return open_; }

    static LastLeaguePopup* Build(engine::Transform* parent);

private:
    void Next();
    bool open_ = false;
    bool leaving_ = false;
};
