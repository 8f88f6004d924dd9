// Puts another skin on the menu's spinning preview top (a granted reward, an offered challenger), keeping the drawn wing.
#pragma once
#include <string>

namespace preview_skin {

// Rebuilds the preview top in skinId's colours where the old one spun; false without a preview.
bool Show(const std::string& skinId);

}  // namespace preview_skin
