// Field lists for plain records, and the one way a JSON number from outside becomes an int or a float.
#pragma once
#include "platform/core/Log.h"
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace JsonNumber {

// Saves and assets come from outside: a number past what the field holds (1e30 in an int) is
// clamped, with a log line, rather than converted (undefined behaviour for a float, a silent wrap
// for a wide integer). A fraction is cut towards zero as a plain conversion would. None for what
// is not a number (booleans included) and for NaN; `what` names the field for the log.
template <class T = int, class Json>
std::optional<T> ToInt(const Json& v, std::string_view what = {}, T lo = std::numeric_limits<T>::min(),
                       T hi = std::numeric_limits<T>::max()) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    T out{};
    bool clamped = false;
    auto fit = [&](auto n) {
        if (std::cmp_less(n, lo)) out = lo, clamped = true;
        else if (std::cmp_greater(n, hi)) out = hi, clamped = true;
        else out = static_cast<T>(n);
    };
    if (v.is_number_unsigned()) {
        fit(v.template get<std::uint64_t>());
    } else if (v.is_number_integer()) {
        fit(v.template get<std::int64_t>());
    } else if (v.is_number_float()) {
        const double d = v.template get<double>();
        if (std::isnan(d)) return std::nullopt;
        // 2^digits is one past T's largest value and exact in a double, for every width up to 64 bits.
        const double top = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double t = std::trunc(d);
        if (t >= top) out = hi, clamped = true;
        else if (t < (std::is_signed_v<T> ? -top : 0.0)) out = lo, clamped = true;
        else fit(static_cast<std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>>(t));
    } else {
        return std::nullopt;
    }
    if (clamped)
        engine::Log("json: " + (what.empty() ? std::string("a number") : "'" + std::string(what) + "'") + " of " +
                    v.dump() + " is out of range; read as " + std::to_string(out));
    return out;
}

// A JSON number as a float field: past the type's range (1e40 in a float, or what the parser read
// as infinity) it is clamped to the largest finite value, since an infinity would be written back
// as null and the whole record would not read again. None for what is not a number, and for NaN.
template <class T = float, class Json> std::optional<T> ToFinite(const Json& v, std::string_view what = {}) {
    static_assert(std::is_floating_point_v<T>);
    if (!v.is_number()) return std::nullopt;
    const double d = v.template get<double>();
    if (std::isnan(d)) return std::nullopt;
    const double m = static_cast<double>(std::numeric_limits<T>::max());
    if (d >= -m && d <= m) return static_cast<T>(d);
    const T out = static_cast<T>(d > 0 ? m : -m);
    engine::Log("json: " + (what.empty() ? std::string("a number") : "'" + std::string(what) + "'") + " of " +
                v.dump() + " is out of range; read as " + std::to_string(out));
    return out;
}

// Member `key` of object `j` into `out`, `def` when absent; the rules of nlohmann's value() (a
// member of the wrong kind throws its type_error), except that numbers go through ToInt and ToFinite.
template <class Json, class T> void ReadMember(const Json& j, const char* key, T& out, const T& def) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if (j.is_object()) {
            auto it = j.find(key);
            if (it != j.end() && it->is_number()) {
                if constexpr (std::is_integral_v<T>) out = ToInt<T>(*it, key).value_or(def);
                else out = ToFinite<T>(*it, key).value_or(def);
                return;
            }
        }
    }
    out = j.value(key, def);
}

}  // namespace JsonNumber

namespace JsonText {
// Stored and outside texts need not be UTF-8; the serialiser's default is to throw on them, which
// would end the run for one bad byte. Bad bytes become U+FFFD instead.
template <class Json> std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace JsonText

#define QV_JSON_FROM_MEMBER(v1) JsonNumber::ReadMember(nlohmann_json_j, #v1, nlohmann_json_t.v1, nlohmann_json_default_obj.v1);

// Records that are written and read back (the store's JSON texts keep declaration order).
#define QV_JSON_RECORD(Type, ...)                                                                              \
    inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {              \
        nlohmann_json_j = nlohmann::ordered_json::object();                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                             \
    }                                                                                                         \
    inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) {            \
        const Type nlohmann_json_default_obj;                                                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QV_JSON_FROM_MEMBER, __VA_ARGS__))                          \
    }

// Authored tables, only ever read.
#define QV_JSON_TABLE(Type, ...)                                                                               \
    inline void from_json(const nlohmann::json& nlohmann_json_j, Type& nlohmann_json_t) {                    \
        const Type nlohmann_json_default_obj;                                                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QV_JSON_FROM_MEMBER, __VA_ARGS__))                          \
    }
