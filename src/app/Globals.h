// Run-wide settings the game modules read (set from the command line by the app).
#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

namespace app {

inline bool autoplay = false;           // the player's top is steered by the bot behaviour
inline std::string language;            // forced UI language, empty for the device's
inline std::string remoteConfigUrl;     // where remote parameters are fetched from
// The drawing panel sets this while it is shown: panel units (0..1, 0..0.5) to screen pixels.
inline std::function<std::optional<glm::vec2>(glm::vec2)> panelToScreenHook;

}  // namespace app
