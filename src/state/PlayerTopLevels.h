// Which player-top level table the parameter "PlayerTopLevels" names, kept inside the resources.
#pragma once
#include <string>

namespace PlayerTopLevels {

constexpr const char* kBaseName = "PlayerTopLevels";
constexpr const char* kFolder = "Data/";

// "Data/PlayerTopLevels", or "Data/PlayerTopLevels_" + the parameter's value. The value comes from
// the remote service: anything but letters, digits, "_", "-" and "." (and no "..") names the base table.
std::string ResourceName();
std::string ResourceNameFor(const std::string& parameterValue);
// Loads the named table into CsvUtil; when it cannot be loaded, records the base name as the local
// parameter value and loads the base table. False only when that fails too.
bool Load();

}  // namespace PlayerTopLevels
