// What the engine's own screens (the advert stand-in) ask of the game's language tables.
#pragma once
#include "platform/core/Services.h"
#include <string>
#include <string_view>

namespace engine::ui {

class TextLookup {
public:
    virtual ~TextLookup() = default;
    virtual std::string Lookup(std::string_view key) = 0;
};

// The bound tables' text for key; the engine's own wording where no game has bound any (engine tests).
inline std::string LookupText(std::string_view key, std::string_view fallback) {
    if (auto* texts = Services::Find<TextLookup>()) return texts->Lookup(key);
    return std::string(fallback);
}

}  // namespace engine::ui
