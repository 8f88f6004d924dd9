// The game binary on a data folder it cannot use: exit code 2 and a message naming the folder.
#include "RunGame.h"
#include <gtest/gtest.h>

using diskfaults::TempDir;
using namespace rungame;
namespace fs = std::filesystem;

// Starts the binary on four unusable data folders, with a script that would otherwise just quit.
TEST(FaultsDataFolder, FolderThatCannotBeUsedEndsTheRunWithExitTwo) {
    TempDir tmp;
    fs::path quit = WriteFile(tmp.path / "quit.qvs", "quit\n");
    WriteFile(tmp.path / "a-file", "x");
    // The link points to itself, so resolving a path below it never reaches a folder.
    fs::create_symlink(tmp.path / "loop", tmp.path / "loop");
    // Common file systems allow 255 bytes in one path component, so 300 are refused.
    const std::pair<const char*, fs::path> cases[] = {
        {"symbolic-link loop", tmp.path / "loop" / "data"},
        {"component of 300 characters", tmp.path / std::string(300, 'a')},
        {"a file", tmp.path / "a-file"},
        {"below a file", tmp.path / "a-file" / "data"},
    };
    for (const auto& [what, dir] : cases) {
        SCOPED_TRACE(what);
        RunResult r = RunBinary("--data-dir " + Quote(dir.string()) + " --script " + Quote(quit.string()));
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(dir.string()), std::string::npos) << r.output;
    }
}
