// Lenient parsing of the texts the store and the automation hand us (flags, integers).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace TextParse {

std::string Trim(std::string_view s);
// "true"/"false" in any case, white space around allowed: the standard boolean-to-text round trip.
std::optional<bool> Flag(std::string_view s);
// A whole 32-bit integer with optional sign; white space around allowed, nothing else.
std::optional<int> Int(std::string_view s);
std::optional<float> Float(std::string_view s);

}  // namespace TextParse
