// Field lists for plain records: written in the order listed, read with missing fields left as built.
#pragma once
#include <nlohmann/json.hpp>

// Records that are written and read back (the store's JSON texts keep declaration order).
#define QV_JSON_RECORD(Type, ...)                                                                              \
    inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {              \
        nlohmann_json_j = nlohmann::ordered_json::object();                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                             \
    }                                                                                                         \
    inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) {            \
        const Type nlohmann_json_default_obj;                                                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))              \
    }

// Authored tables, only ever read.
#define QV_JSON_TABLE(Type, ...)                                                                               \
    inline void from_json(const nlohmann::json& nlohmann_json_j, Type& nlohmann_json_t) {                    \
        const Type nlohmann_json_default_obj;                                                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))              \
    }
