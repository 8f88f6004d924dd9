// Defaults declared per enumeration member (value, sort priority, display name) and loose conversions.
#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace ThirdParty {

// A loosely typed value; monostate means "none".
using DeclaredValue = std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string>;

struct DefaultValueAttribute {
    DeclaredValue value;
    int sortPriority = 0;
    std::string displayName;
};

enum class ValueKind { None, Bool, Int, Long, Float, Double, Text };
ValueKind KindOf(const DeclaredValue& v);

// Conversion between the loose kinds: numbers cast, bools as 1/0, text parsed (0 when it does not).
bool ToBool(const DeclaredValue& v);
std::int64_t ToLong(const DeclaredValue& v);
double ToDouble(const DeclaredValue& v);
std::string ToText(const DeclaredValue& v);  // bools as "True"/"False"

template <class T> T ConvertTo(const DeclaredValue& v) {
    if constexpr (std::is_same_v<T, bool>) return ToBool(v);
    else if constexpr (std::is_same_v<T, std::string>) return ToText(v);
    else if constexpr (std::is_floating_point_v<T>) return static_cast<T>(ToDouble(v));
    else return static_cast<T>(ToLong(v));
}

}  // namespace ThirdParty
