// The JSON snapshot written by the automation's dump command.
#pragma once
#include <nlohmann/json.hpp>

namespace app {

nlohmann::json MakeDump();

}  // namespace app
