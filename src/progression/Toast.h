// A short line of text that pops up over a result panel and fades away, telling the player why nothing happened.
#pragma once
#include "platform/core/GameObject.h"
#include <string>

namespace toast {

// Shows `text` in a dark pill under `parent` for about two seconds; a second call replaces the first.
// It never takes presses, so every button behind it stays usable.
engine::GameObject* Show(engine::Transform* parent, const std::string& text);

inline constexpr const char* kNoVideo = "No video right now";

}  // namespace toast
