// The level label: which league, challenge, bonus stage or endless battle is being played.
#pragma once
#include "platform/core/GameObject.h"
#include <string>

namespace engine::ui { class Text; }

class UILevel : public engine::Component {
public:
    static inline const std::string startName = "battle.league";  // text keys with "[n]"
    static inline const std::string challegeStartName = "battle.challenge";

    engine::Ref<engine::ui::Text> TextLevel;

    // The label for a battle; `endless` only counts while a battle controller exists.
    static std::string LevelText(bool challenge, int challengeLevel, bool bonusStage, int currentLevel, bool endless,
                                 int endlessBattle);
    void SetTextLevel();
    void SwitchLabel() { SetTextLevel(); }

    void Start() override;
};
