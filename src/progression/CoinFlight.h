// Coins flying from a reward into the coin counter, paying the counter's figure as they land.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include <functional>
#include <glm/vec2.hpp>

class UICoin;

namespace CoinFlight {

// Where each coin starts, in viewport pixels (drawn per coin, so a box can scatter them).
using StartPoint = std::function<glm::vec2()>;

// Runs on owner (stopped with it). Coins are drawn on the canvas above layer; when the last coin
// lands the counter shows the balance and onLastCoin runs.
engine::Routine Fly(engine::Transform* layer, StartPoint start, engine::Ref<UICoin> counter, std::function<void()> onLastCoin);

// The centre of a UI element in viewport pixels.
glm::vec2 ScreenCentre(const engine::GameObject& element);

}  // namespace CoinFlight
