// Loose value conversions for declared defaults and stored settings.
#include "state/DeclaredDefault.h"
#include "state/TextParse.h"
#include <cmath>

namespace ThirdParty {

ValueKind KindOf(const DeclaredValue& v) { return static_cast<ValueKind>(v.index()); }

bool ToBool(const DeclaredValue& v) {
    if (auto s = std::get_if<std::string>(&v)) return TextParse::Flag(*s).value_or(false);
    return ToDouble(v) != 0.0;
}

std::int64_t ToLong(const DeclaredValue& v) {
    switch (KindOf(v)) {
        case ValueKind::Bool: return std::get<bool>(v) ? 1 : 0;
        case ValueKind::Int: return std::get<int>(v);
        case ValueKind::Long: return std::get<std::int64_t>(v);
        case ValueKind::Float:
        case ValueKind::Double: {
            double d = ToDouble(v);
            // Rounds to nearest with halves away from zero: 2.5 gives 3, -2.5 gives -3. NaN and
            // infinity are turned into 0 first, since llround has no defined result for them.
            return std::isfinite(d) ? static_cast<std::int64_t>(std::llround(d)) : 0;
        }
        case ValueKind::Text: {
            const auto& s = std::get<std::string>(v);
            // The integer reading comes first because a float carries only about seven significant
            // digits; only a text that fails it is read as a float and rounded.
            if (auto i = TextParse::Int(s)) return *i;
            if (auto f = TextParse::Float(s)) return static_cast<std::int64_t>(std::llround(*f));
            return 0;
        }
        default: return 0;
    }
}

double ToDouble(const DeclaredValue& v) {
    switch (KindOf(v)) {
        case ValueKind::Bool: return std::get<bool>(v) ? 1.0 : 0.0;
        case ValueKind::Int: return std::get<int>(v);
        case ValueKind::Long: return static_cast<double>(std::get<std::int64_t>(v));
        case ValueKind::Float: return std::get<float>(v);
        case ValueKind::Double: return std::get<double>(v);
        case ValueKind::Text: return TextParse::Float(std::get<std::string>(v)).value_or(0.0f);
        default: return 0.0;
    }
}

std::string ToText(const DeclaredValue& v) {
    switch (KindOf(v)) {
        case ValueKind::Bool: return std::get<bool>(v) ? "True" : "False";
        case ValueKind::Int: return std::to_string(std::get<int>(v));
        case ValueKind::Long: return std::to_string(std::get<std::int64_t>(v));
        case ValueKind::Float:
        case ValueKind::Double: {
            std::string s = std::to_string(ToDouble(v));
            // to_string prints six decimals, so 1.5 arrives as "1.500000" and is cut to "1.5",
            // while 2.0 is cut to "2." and loses its point on the next line.
            s.erase(s.find_last_not_of('0') + 1);
            if (!s.empty() && s.back() == '.') s.pop_back();
            return s;
        }
        case ValueKind::Text: return std::get<std::string>(v);
        default: return "";
    }
}

}  // namespace ThirdParty
