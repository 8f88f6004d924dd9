// The bracket's display objects, hidden while a challenge stage is selected instead of the league.
#pragma once
#include "platform/core/GameObject.h"
#include <vector>

class TournamentSheet : public engine::Component {
public:
    std::vector<engine::GameObject*> objects;
    void Show();
    void Hide();
    // Follows the challenge-stage selection; the challenge-stage switch calls it once that feature exists.
    void SwitchView();
};
