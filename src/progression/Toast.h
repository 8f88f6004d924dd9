// A short line of text that pops up over a result panel and fades away, telling the player why nothing happened.
#pragma once
#include "platform/core/GameObject.h"
#include <string>

namespace toast {

// Shows `text` in a dark pill under `parent` for about two seconds; a second call replaces the first.
// It never takes presses, so every button behind it stays usable.
engine::GameObject* Show(engine::Transform* parent, const std::string& text);

// The key of the line shown when a rewarded video is asked for and none is ready.
inline constexpr const char* kNoVideo = "result.noVideo";

}  // namespace toast
