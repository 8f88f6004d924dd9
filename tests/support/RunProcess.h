// Runs a command line in a shell and collects what it printed (standard output and error) and how it ended.
#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace testsupport {

struct RunResult {
    int code;            // the exit code, or 128 + the signal that ended it, as a shell reports it
    std::string output;
};

inline RunResult RunProcess(const std::string& commandLine) {
    const std::string cmd = commandLine + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf{};
    while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
    const int status = p ? pclose(p) : -1;
    if (status == -1) return {-1, out};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), out};
}

}  // namespace testsupport
