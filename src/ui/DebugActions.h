// The tester's debug actions by name: the debug panel's buttons and the script's `debug` command run the same ones.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct DebugAction {
    std::string name;  // what a script writes: `debug jump 2-3`
    std::string arg;   // what the argument is, for the README and the panel; empty for none
    std::string help;
    // Returns an empty string when done, otherwise why not (a bad argument, a feature not built).
    std::function<std::string(const std::string& arg)> run;
};

class DebugActions {
public:
    static const std::vector<DebugAction>& All();
    // Runs one by name; logs a "debug" event {action, arg, ok}. False with a message on a bad name or argument.
    static bool Run(const std::string& name, const std::string& arg, std::string& error);

    // The frame-time and physics overlay is switched by its action and drawn by the panel.
    static inline bool overlay = false;
    // The text the last "remote-data" produced (also put on the clipboard).
    static inline std::string remoteData;
};
