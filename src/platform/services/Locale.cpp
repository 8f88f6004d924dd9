// Reads the locale environment and SDL's preferred locales into one ordered list of language tags.
#include "platform/services/Locale.h"
#include <SDL.h>
#include <cstdlib>
#include <string_view>

namespace engine {

std::vector<std::string> Locale::Preferred() {
    std::vector<std::string> tags;
    auto add = [&tags](std::string_view tag) {
        if (tag.empty() || tag == "C" || tag == "POSIX" || tag.rfind("C.", 0) == 0) return;
        tags.emplace_back(tag);
    };
    // LANGUAGE is a colon-separated list that GNU programs honour before LC_MESSAGES.
    for (const char* name : {"LC_ALL", "LANGUAGE", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (!v || !*v) continue;
        std::string_view list(v);
        while (!list.empty()) {
            size_t colon = list.find(':');
            add(list.substr(0, colon));
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string tag = l->language;
            if (l->country) tag += std::string("_") + l->country;
            add(tag);
        }
        SDL_free(locales);
    }
    return tags;
}

}  // namespace engine
