// The application: sets up the engine for a window or headless run and drives the frame loop.
#pragma once
#include "app/CommandLine.h"
#include <string>
#include <vector>

namespace app {

// Runs the game with the given options; returns the process exit code (0 done, 1 script step failed,
// 2 bad command line or unreadable file).
int Run(const Options& options);
int Main(const std::vector<std::string>& args);

// Registers every scene by name; defined by the game modules' scene builders.
void RegisterScenes();

}  // namespace app
