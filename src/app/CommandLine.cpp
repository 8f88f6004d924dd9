// Parsing of the game's command line.
#include "app/CommandLine.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace app {

std::string UsageText() {
    return "usage: quorvane [--headless] [--data-dir DIR] [--assets DIR] [--seed N] [--dt SECONDS]\n"
           "                [--script FILE] [--events FILE|-] [--autoplay] [--param KEY=VALUE]...\n"
           "                [--remote-config URL] [--language en|ja|zh-Hans|zh-Hant] [--window WxH]\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--help" || a == "-h") o.showHelp = true;
        else if (a == "--data-dir") { if (!value(o.dataDir)) return fail("--data-dir needs a folder"); }
        else if (a == "--assets") { if (!value(o.assetsDir)) return fail("--assets needs a folder"); }
        else if (a == "--script") { if (!value(o.scriptFile)) return fail("--script needs a file"); }
        else if (a == "--events") {
            // "-" (stdout) looks like neither an option nor a missing value.
            if (i + 1 < args.size() && args[i + 1] == "-") { o.eventsFile = args[++i]; }
            else if (!value(o.eventsFile)) return fail("--events needs a file or -");
        }
        else if (a == "--remote-config") { if (!value(o.remoteConfigUrl)) return fail("--remote-config needs a URL"); }
        else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            // strtoull alone takes " 7", "+7" and "-7" and saturates on overflow; a seed is digits only.
            bool digits = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
            errno = 0;
            char* end = nullptr;
            o.seed = digits ? std::strtoull(v.c_str(), &end, 10) : 0;
            if (!digits || *end != '\0') return fail("--seed needs a non-negative whole number, got '" + v + "'");
            if (errno == ERANGE)
                return fail("--seed must be at most " + std::to_string(std::numeric_limits<unsigned long long>::max()) +
                            ", got '" + v + "'");
            o.seedGiven = true;
        } else if (a == "--dt") {
            if (!value(v)) return fail("--dt needs seconds");
            char* end = nullptr;
            float dt = std::strtof(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !std::isfinite(dt) || dt <= 0.0f || dt > 1.0f)
                return fail("--dt needs seconds between 0 and 1, got '" + v + "'");
            o.dt = dt;
        } else if (a == "--param") {
            if (!value(v)) return fail("--param needs KEY=VALUE");
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) return fail("--param needs KEY=VALUE, got '" + v + "'");
            o.params.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--language") {
            if (!value(o.language)) return fail("--language needs en, ja, zh-Hans or zh-Hant");
            if (o.language != "en" && o.language != "ja" && o.language != "zh-Hans" && o.language != "zh-Hant")
                return fail("--language must be en, ja, zh-Hans or zh-Hant, got '" + o.language + "'");
        } else if (a == "--window") {
            if (!value(v)) return fail("--window needs WxH");
            int w = 0, h = 0;
            char x = 0;
            char tail = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &tail) != 3 || (x != 'x' && x != 'X') || w < 90 ||
                h < 160 || w > 8192 || h > 8192)
                return fail("--window needs WxH between 90x160 and 8192x8192, got '" + v + "'");
            o.windowWidth = w;
            o.windowHeight = h;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    return r;
}

}  // namespace app
