// Parsing of the game's command line.
#include "app/CommandLine.h"
#include "tops/AutoplayPilot.h"
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace app {

// Turns the argument list into an options structure or a single complaint, and supplies the fixed
// texts and the name suggestions that go with it. The parser walks the arguments once from left to
// right, writes each accepted value straight into the result and stops at the first problem, so a
// caller has to test the error before using the options. Values are checked for form here, but
// paths, addresses and the keys of parameters are stored as typed without being opened or looked
// up. The suggestion function is independent of the parser and works on whatever list of names it
// is handed.
std::string UsageText() {
    return "usage: quorvane [--headless] [--data-dir DIR] [--assets DIR] [--seed N] [--dt SECONDS]\n"
           "                [--script FILE] [--events FILE|-] [--autoplay [PROFILE]] [--param KEY=VALUE]... [--window WxH]\n"
           "                [--language LANG] [--debug] [--check-texts] [--capture KEY=VALUE]... [--help] [--version]\n"
           "                [--remote-config URL|none] [--analytics-endpoint URL] [--offline] [--consent-region yes|no]\n"
           "run 'quorvane --help' for what each option does\n";
}

// The limits and defaults quoted here are plain text. The window range, the longest frame time and
// the language list are repeated in ParseCommandLine, and 540x960 in Options, so a change to one
// needs the same edit in the other.
std::string HelpText() {
    return "usage: quorvane [OPTION]...\n"
           "A portrait spinning-top battle game. Without options it opens a 540x960 window and keeps your\n"
           "progress in $XDG_DATA_HOME/quorvane. Esc closes a panel or asks before quitting; F11 or Alt+Enter\n"
           "toggles full screen.\n"
           "\n"
           "Window and run:\n"
           "  --headless           run without a window, GL or sound, as fast as the machine allows\n"
           "                       (default: a window; a script or quit ends a headless run, or Ctrl-C)\n"
           "  --window WxH         window size in pixels, 90x160 to 8192x8192 (default 540x960);\n"
           "                       any shape works, the game keeps its 9:16 picture with bars beside it\n"
           "  --msaa 0|2|4         multisampling of the picture (default 4, none on a software rasteriser\n"
           "                       such as llvmpipe, where it costs more than the rest of the frame)\n"
           "  --dt SECONDS         fixed frame time, above 0 and at most 1 (default: headless 1/60,\n"
           "                       windowed the real time between frames)\n"
           "  --seed N             seed of the game's random numbers, 0 to 2^64-1 (default: from the clock)\n"
           "  --autoplay [PROFILE] a simulated player swipes for you, seeded by --seed: novice (reacts\n"
           "                       slowly, aims roughly, sometimes over-steers) or skilled (aims at the\n"
           "                       nearest bot, keeps away from the rim; the default)\n"
           "  --language LANG      en, ja, zh-Hans or zh-Hant: the language this run takes for the device's\n"
           "                       (default: LC_ALL, LANGUAGE, LC_MESSAGES, LANG, then English); a language\n"
           "                       chosen in the debug panel still wins\n"
           "  --debug              the tester's debug panel: F12 opens and closes it (default: off, unless\n"
           "                       the remote key EnableProdDebug is on)\n"
           "\n"
           "Files:\n"
           "  --data-dir DIR       where progress is saved (default $XDG_DATA_HOME/quorvane, or\n"
           "                       ~/.local/share/quorvane); a fresh folder is a fresh game\n"
           "  --assets DIR         the game's assets (default: ../share/quorvane/assets beside the binary,\n"
           "                       then the source tree it was built from, then ./assets)\n"
           "\n"
           "Automation:\n"
           "  --script FILE        run the commands in FILE (see the README), then end\n"
           "  --events FILE|-      write the event log, one JSON object a line, to FILE or stdout (default: none)\n"
           "  --profile-scene NAME  under valgrind --tool=callgrind --collect-atstart=no, count the instructions\n"
           "                       of the frames while scene NAME is active only (bench/battle_instructions.py)\n"
           "  --param KEY=VALUE    a tunable parameter's local value for this run (turns the local mode on);\n"
           "                       may be repeated\n"
           "  --clock WHEN         the game's local date and time: YYYY-MM-DD HH:MM:SS, or a shift from\n"
           "                       the device's clock (+25h, -30m, +2d); it runs on from there\n"
           "  --check-texts        log an untranslated_text event for each shown text that did not come\n"
           "                       from the language tables\n"
           "  --capture KEY=VALUE  the debug capture configuration, on from the first one: cannons in place\n"
           "                       of the player's wings. Keys: IsSetupCannon (true), FiringInterval (ms, 400),\n"
           "                       BulletForce (10), BulletSpeed (8), BulletScale (1), BulletColor (#FF5C38),\n"
           "                       BulletCollisionRate (0.5); may be repeated\n"
           "\n"
           "Outside services:\n"
           "  --remote-config URL  fetch the remote parameters from an http, https or file URL (a JSON object of\n"
           "                       key -> value); 'none' keeps the built-in defaults (default: the data folder's\n"
           "                       services.json, else the deployment values shipped in the assets)\n"
           "  --analytics-endpoint URL  post analytics events as JSON lines to an http(s) URL (default: the data\n"
           "                       folder's services.json, else they stay in DATA/analytics.jsonl)\n"
           "  --offline            behave as a device without network (the menu opens at once)\n"
           "  --consent-region yes|no  whether the consent screen applies (default: \"is_gdpr_countries\")\n"
           "\n"
           "  --help, -h           this text\n"
           "  --version            the game's version\n"
           "\n"
           "Exit codes:\n"
           "  0    the run ended normally (quit, closing the window, the end of the script)\n"
           "  1    a script step failed (the message names the line), or the event log lost lines\n"
           "  2    a bad command line, an unreadable file or folder, no window to be had, or a window\n"
           "       nobody can see (SDL's offscreen or dummy driver) without --script\n"
           "  130  ended by Ctrl-C (SIGINT), 143 by SIGTERM; progress and the event log are saved first\n"
           "\n"
           "Environment:\n"
           "  SDL_VIDEODRIVER      the window system: x11, wayland, or offscreen (draws without a screen,\n"
           "                       for --script runs and screenshots)\n"
           "  SDL_AUDIODRIVER      the sound output (pulseaudio, pipewire, alsa, dummy...); without a working\n"
           "                       device the game plays silently\n"
           "  QV_AD_FILL           fill, nofill or fail: how the advert stand-in behaves (default fill)\n"
           "  XDG_DATA_HOME, HOME  where the default data folder lies\n";
}

std::string VersionText() {
#ifndef QV_VERSION
// The build may define QV_VERSION as quoted text; this fallback only keeps the code compiling when
// it does not.
#define QV_VERSION "unversioned"
#endif
    return std::string("quorvane ") + QV_VERSION + "\n";
}

// Compares in lower case but returns the names in their original spelling. Each name gets a rank,
// its edit distance or a fixed worse rank for a partial match, and the best three ranks are
// returned.
std::vector<std::string> ClosestNames(const std::string& typed, const std::vector<std::string>& names) {
    auto lower = [](std::string s) {
        // The cast matters because std::tolower is undefined for negative values, which a plain
        // char can hold for non-ASCII bytes.
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string t = lower(typed);
    // Without this, an empty text would count every name of one or two letters as close, since its
    // distance to a name is that name's length.
    if (t.empty()) return {};
    // Edit distance, with a part of the name counting as close whatever its length.
    auto distance = [](const std::string& a, const std::string& b) {
        // One row of the edit distance table is enough. After i letters of a, row[j] holds the
        // number of edits that turn those letters into the first j letters of b.
        std::vector<std::size_t> row(b.size() + 1);
        for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (std::size_t i = 1; i <= a.size(); ++i) {
            // Keeps the upper-left neighbour, which the next assignment overwrites.
            std::size_t diag = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                std::size_t up = row[j];
                // Takes the cheapest of deleting, inserting and replacing, where equal letters
                // cost nothing. For "dt" against "dx" the row goes 0 1 2, then 1 0 1, then 2 1 1,
                // so the distance is 1.
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diag = up;
            }
        }
        return row[b.size()];
    };
    // Two edits are allowed for up to 8 letters, then one for every three letters: 9 letters allow
    // 3 and 12 allow 4.
    const std::size_t allowed = std::max<std::size_t>(2, t.size() / 3);
    std::vector<std::pair<std::size_t, std::string>> close;
    for (const std::string& n : names) {
        const std::string l = lower(n);
        std::size_t d = distance(t, l);
        // A partial match is tried only when the distance is too large, and its rank of allowed +
        // 1 puts it behind every near spelling. Typing "bullet" for "BulletForce" needs 5 edits
        // where 2 are allowed, so it enters with rank 3. Fewer than three typed letters would
        // match inside too many names.
        if (d <= allowed) close.emplace_back(d, n);
        else if (t.size() >= 3 && l.find(t) != std::string::npos) close.emplace_back(allowed + 1, n);
    }
    // A stable sort leaves names of equal rank in the order the caller listed them.
    std::stable_sort(close.begin(), close.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < close.size() && i < 3; ++i) out.push_back(close[i].second);
    return out;
}

// An option given twice keeps its last value, except --param and --capture, which collect every
// pair. --help and --version only set a flag, so a bad option after them still fails the whole
// line.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of the result, so the options read before the problem are still in it beside
    // the message.
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again as an option. On refusal both i and out stay as they were.
        auto value = [&](std::string& out) -> bool {
            // Only a double dash marks a missing value. A single dash must pass, because "-30m" is
            // a valid shift for --clock, and "--seed -7" then gets the more exact complaint about
            // the number.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") {
            // The profile is optional: a following option or the end leaves the default.
            o.autoplay = autoplay::kDefaultProfile;
            // Here a single dash is enough to end the option, unlike in value(), so "--autoplay
            // -h" keeps the default profile and still shows the help.
            if (i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0) {
                o.autoplay = args[++i];
                if (!autoplay::FindProfile(o.autoplay)) {
                    std::string names;
                    for (const std::string& n : autoplay::ProfileNames()) names += (names.empty() ? "" : ", ") + n;
                    return fail("--autoplay: unknown profile '" + o.autoplay + "' (profiles: " + names + ")");
                }
            }
        }
        else if (a == "--check-texts") o.checkTexts = true;
        else if (a == "--debug") o.debug = true;
        else if (a == "--help" || a == "-h") o.showHelp = true;
        else if (a == "--version") o.showVersion = true;
        else if (a == "--data-dir") { if (!value(o.dataDir)) return fail("--data-dir needs a folder"); }
        else if (a == "--assets") { if (!value(o.assetsDir)) return fail("--assets needs a folder"); }
        else if (a == "--script") { if (!value(o.scriptFile)) return fail("--script needs a file"); }
        else if (a == "--events") {
            // "-" (stdout) looks like neither an option nor a missing value.
            if (i + 1 < args.size() && args[i + 1] == "-") { o.eventsFile = args[++i]; }
            else if (!value(o.eventsFile)) return fail("--events needs a file or -");
        }
        else if (a == "--profile-scene") { if (!value(o.profileScene)) return fail("--profile-scene needs a scene name"); }
        else if (a == "--offline") o.offline = true;
        else if (a == "--remote-config") {
            if (!value(o.remoteConfigUrl)) return fail("--remote-config needs a URL or none");
            const std::string& u = o.remoteConfigUrl;
            if (u != "none" && u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0 && u.rfind("file://", 0) != 0)
                return fail("--remote-config needs an http://, https:// or file:// URL, or none, got '" + u + "'");
        } else if (a == "--analytics-endpoint") {
            if (!value(o.analyticsEndpoint)) return fail("--analytics-endpoint needs a URL");
            const std::string& u = o.analyticsEndpoint;
            if (u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0)
                return fail("--analytics-endpoint needs an http:// or https:// URL");
        } else if (a == "--consent-region") {
            // The word is stored before it is compared, so a refused one remains in the options
            // beside the error.
            if (!value(o.consentRegion) || (o.consentRegion != "yes" && o.consentRegion != "no"))
                return fail("--consent-region needs yes or no");
        }
        else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            // strtoull alone takes " 7", "+7" and "-7" and saturates on overflow; a seed is digits only.
            bool digits = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
            // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE
            // would otherwise reject a good seed.
            errno = 0;
            char* end = nullptr;
            o.seed = digits ? std::strtoull(v.c_str(), &end, 10) : 0;
            // The digits test must come first: when it fails strtoull was not called, end is still
            // null and must not be read.
            if (!digits || *end != '\0') return fail("--seed needs a non-negative whole number, got '" + v + "'");
            // The largest value is also what strtoull returns on overflow, so only errno tells
            // them apart. With 64 bits, 18446744073709551615 is accepted and 18446744073709551616
            // is not.
            if (errno == ERANGE)
                return fail("--seed must be at most " + std::to_string(std::numeric_limits<unsigned long long>::max()) +
                            ", got '" + v + "'");
            // Lets "--seed 0" be told from no seed at all, as both leave the number at 0.
            o.seedGiven = true;
        } else if (a == "--dt") {
            if (!value(v)) return fail("--dt needs seconds");
            char* end = nullptr;
            float dt = std::strtof(v.c_str(), &end);
            // The end check refuses "1/60", where reading stops at the slash. NaN needs the
            // isfinite test, because both range comparisons are false for it.
            if (v.empty() || *end != '\0' || !std::isfinite(dt) || dt <= 0.0f || dt > 1.0f)
                return fail("--dt needs seconds between 0 and 1, got '" + v + "'");
            o.dt = dt;
        } else if (a == "--param") {
            if (!value(v)) return fail("--param needs KEY=VALUE");
            auto eq = v.find('=');
            // The first equals sign splits the pair, so "a=b=c" gives key "a" and value "b=c".
            // "a=" is accepted with an empty value, while "=b" has no key and is refused.
            if (eq == std::string::npos || eq == 0) return fail("--param needs KEY=VALUE, got '" + v + "'");
            o.params.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--capture") {
            if (!value(v)) return fail("--capture needs KEY=VALUE");
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) return fail("--capture needs KEY=VALUE, got '" + v + "'");
            o.capture.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--clock") {
            // The text is not checked here. A date and time must arrive as one quoted argument, or
            // its second half is read as an unknown option.
            if (!value(o.clock)) return fail("--clock needs YYYY-MM-DD HH:MM:SS or a shift like +25h");
        } else if (a == "--language") {
            if (!value(o.language)) return fail("--language needs en, ja, zh-Hans or zh-Hant");
            // The codes are case-sensitive: "zh-hans" is refused.
            if (o.language != "en" && o.language != "ja" && o.language != "zh-Hans" && o.language != "zh-Hant")
                return fail("--language must be en, ja, zh-Hans or zh-Hant, got '" + o.language + "'");
        } else if (a == "--msaa") {
            if (!value(v) || (v != "0" && v != "2" && v != "4")) return fail("--msaa needs 0, 2 or 4");
            // The check above leaves exactly one digit, so subtracting '0' gives the number: '4'
            // becomes 4.
            o.msaa = v[0] - '0';
        } else if (a == "--window") {
            if (!value(v)) return fail("--window needs WxH");
            int w = 0, h = 0;
            char x = 0;
            char tail = 0;
            // The fourth field exists only to catch trailing text: "540x960" fills three fields
            // and passes, "540x960p" fills four and "540x" two, so both fail. The count is tested
            // first because the other variables are meaningful only when it is 3.
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &tail) != 3 || (x != 'x' && x != 'X') || w < 90 ||
                h < 160 || w > 8192 || h > 8192)
                return fail("--window needs WxH between 90x160 and 8192x8192, got '" + v + "'");
            o.windowWidth = w;
            o.windowHeight = h;
        } else {
            // Options are matched as whole words, so stray text and the joined form "--seed=7" end
            // here too.
            return fail("unknown option '" + a + "'");
        }
    }
    // The error is still empty at this point, which is what makes ok() true; an empty argument
    // list gets here with every default in place.
    return r;
}

}  // namespace app
