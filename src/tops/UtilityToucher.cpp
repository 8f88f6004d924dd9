// The first-touch input helper: other fingers are ignored, so multi-touch never confuses a stroke.
#include "tops/UtilityToucher.h"
#include "platform/input/Input.h"
#include "platform/ui/UISystem.h"

bool UtilityToucher::GetMouseDown() { return engine::Input::GetMouseButtonDown(0); }
bool UtilityToucher::GetMouse() { return engine::Input::GetMouseButton(0); }
glm::vec2 UtilityToucher::GetMousePosition() { return engine::Input::mousePosition(); }
bool UtilityToucher::IsTouchOnUI() { return engine::ui::UISystem::IsPointerOverUI(0); }
