// The command line of the game binary, parsed into options or a one-line complaint.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string dataDir;      // empty: $XDG_DATA_HOME/quorvane
    std::string assetsDir;    // empty: the assets folder of the build, or ./assets
    unsigned long long seed = 0;
    bool seedGiven = false;
    std::optional<float> dt;  // fixed frame time; headless default 1/60
    std::string scriptFile;
    std::string eventsFile;
    std::string profileScene;  // under callgrind: count only this scene's frames
    std::string autoplay;     // the autoplay profile; empty: the player's own finger
    bool checkTexts = false;  // report shown texts that bypass the language tables
    bool debug = false;       // the debug panel opens at start
    std::vector<std::pair<std::string, std::string>> params;
    std::vector<std::pair<std::string, std::string>> capture;  // the debug capture configuration, by field
    std::string clock;  // empty: the device's clock; else as the script's clock command
    // "none", or an http, https or file URL; empty: the data folder's setting, else the shipped values.
    std::string remoteConfigUrl;
    std::string analyticsEndpoint;  // http or https; empty: the data folder's setting, else a local file
    bool offline = false;
    std::string consentRegion;      // yes or no; empty: the "is_gdpr_countries" parameter decides
    std::string language;     // en, ja, zh-Hans, zh-Hant: the device language of this run
    int windowWidth = 540;
    int windowHeight = 960;
    int msaa = -1;  // samples per pixel of the picture; 0 turns multisampling off; -1: the renderer decides
    bool showHelp = false;
    bool showVersion = false;
};

// Returns the options, or an error message (exit code 2) naming the problem.
struct ParseResult {
    Options options;
    std::string error;
    bool ok() const { return error.empty(); }
};
ParseResult ParseCommandLine(const std::vector<std::string>& args);
// The short form printed under a complaint, and the full --help with meanings, defaults, exit
// codes and the environment.
std::string UsageText();
std::string HelpText();
std::string VersionText();

// Up to three names close to what was typed (a typo, other capitals, a part of the name), best first.
std::vector<std::string> ClosestNames(const std::string& typed, const std::vector<std::string>& names);

}  // namespace app
