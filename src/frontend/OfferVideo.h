// The rewarded video an offer card plays before it lets the player in (the VIP challenger, the bonus stage).
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Controls.h"
#include <functional>
#include <initializer_list>

namespace offer_video {

// Held by the card: whether a video is being asked for, and whether the card is on its way out.
struct State {
    bool asking = false;
    bool leaving = false;
    bool busy() const { return asking || leaving; }
};

// Plays the video with the card's buttons held until it answers. A watched video marks the card as leaving and
// runs `watched` (the card is still alive then); a declined one gives the buttons back and the card stays. When no
// video was there at all the card's "card" panel says so, or the tap would look dead.
void Ask(engine::Component& card, State& state, std::initializer_list<engine::ui::Button*> buttons,
         std::function<void()> watched);

}  // namespace offer_video
