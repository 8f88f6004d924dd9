// Entry point of the game binary.
#include "app/App.h"
#include "platform/core/Log.h"
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int code = 0;
    // Last line of defence: an exception that got this far is reported, never an abort.
    try {
        code = app::Main(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvane: unexpected error: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "quorvane: unexpected error\n");
        return 1;
    }
    // A run whose event log lost lines did not leave the record its caller asked for.
    if (code == 0 && engine::EventLog::WriteFailed()) code = 1;
    return code;
}
