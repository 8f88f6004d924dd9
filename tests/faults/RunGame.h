// Runs the game binary headless on a script and reads back what it wrote: output, events, dumps.
#pragma once
#include "../store/DiskFaults.h"
#include "../support/RunProcess.h"
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace rungame {

namespace fs = std::filesystem;

using testsupport::RunResult;

// Turns a test's steps into command lines and files, and the files the game leaves into values. A
// test writes a script, passes its path through Quote to RunBinary, then reads the event log or
// the dump. Quote closes, escapes and reopens the single quotes around an inner one, so it's
// becomes 'it'\''s'.
inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline RunResult RunBinary(const std::string& args) {
    return testsupport::RunProcess(std::string(QV_BINARY) + " --headless --seed 1 " + args);
}

// The temporary stream closes at the end of its statement, so the whole text is written before a
// caller uses the path.
inline fs::path WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Expects one JSON value on each line; a line cut short makes the parse throw and fails the test.
inline std::vector<nlohmann::json> ReadEvents(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// An empty key matches events whatever their key.
inline int Count(const std::vector<nlohmann::json>& events, const std::string& name, const std::string& key = "") {
    int n = 0;
    for (const auto& e : events)
        if (e.value("event", "") == name && (key.empty() || e.value("key", "") == key)) ++n;
    return n;
}

// Boots to the menu, dumps, and runs the extra lines; the dump lands in `out`.
inline std::string DumpScript(const fs::path& out, const std::string& more = "") {
    return "until-scene TopScene 30\ndump " + out.string() + "\n" + more + "quit\n";
}

inline int DumpedCoins(const fs::path& dump) { return nlohmann::json::parse(ReadFile(dump))["data"].value("CurrentCoin", -1); }

}  // namespace rungame
