// Resolving and loading the player-top level table.
#include "state/PlayerTopLevels.h"
#include "state/CsvUtil.h"
#include "state/DataConfig.h"
#include "platform/core/Log.h"
#include <algorithm>
#include <cctype>

namespace PlayerTopLevels {
namespace {

// Slashes fail the character test and ".." is refused outright, so an accepted name cannot lead
// out of kFolder. The lambda takes unsigned char because std::isalnum is undefined for negative
// values.
bool IsPlainName(const std::string& v) {
    if (v.empty() || v.size() > 64 || v.find("..") != std::string::npos) return false;
    return std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; });
}

}  // namespace

// The value "B" gives "Data/PlayerTopLevels_B", while "a/b" or an empty value is logged and gives
// the base table.
std::string ResourceNameFor(const std::string& value) {
    if (value == kBaseName) return std::string(kFolder) + kBaseName;
    if (!IsPlainName(value)) {
        engine::Log("PlayerTopLevels: '" + value + "' is not a table name; using " + kBaseName);
        return std::string(kFolder) + kBaseName;
    }
    return std::string(kFolder) + kBaseName + "_" + value;
}

std::string ResourceName() { return ResourceNameFor(Quorvane::DataConfig::Get_PlayerTopLevels()); }

bool Load() {
    if (CsvUtil::parse(ResourceName())) return true;
    // ResourceNameFor maps kBaseName to the table without a suffix, so recording it names the base
    // table.
    Quorvane::DataConfig::PlayerTopLevels(kBaseName);
    return CsvUtil::parse(std::string(kFolder) + kBaseName);
}

}  // namespace PlayerTopLevels
