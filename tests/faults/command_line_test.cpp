// The game binary on scripts that never end, are too large or are folders, on seeds out of range, unreadable clocks
// and capture settings it cannot take.
#include "RunGame.h"
#include <gtest/gtest.h>

using diskfaults::TempDir;
using namespace rungame;
namespace fs = std::filesystem;

// Runs the binary once for each bad argument and expects exit code 2 with a telling piece of text
// in the output. Cases that test another option come with a script that only quits, so the option
// alone can cause the refusal. At the end the largest seed that fits must run through with code 0.
TEST(FaultsCommandLine, EndlessOrWrongScriptsAndOutOfRangeSeedsAreRefused) {
    TempDir tmp;
    // Grows to just over 16 MiB (16,777,216 bytes): at 7 bytes a line the loop stops after
    // 2,396,746 lines, 6 bytes above.
    std::string many;
    while (many.size() <= (16u << 20)) many += "wait 0\n";
    fs::path big = WriteFile(tmp.path / "big.qvs", many);
    fs::path quit = WriteFile(tmp.path / "quit.qvs", "quit\n");
    const std::string data = " --data-dir " + Quote((tmp.path / "data").string());
    // 18446744073709551616 is 2^64, one more than 64 bits hold. The inner quotes carry the leading
    // space of ' 5' through the shell.
    const std::pair<std::string, std::string> cases[] = {
        {"--script /dev/zero", "longer than"},
        {"--script " + Quote(tmp.path.string()), "is a folder"},
        {"--script " + Quote(big.string()), "larger than"},
        {"--seed 18446744073709551616 --script " + Quote(quit.string()), "--seed"},
        {"--seed 99999999999999999999999 --script " + Quote(quit.string()), "--seed"},
        {"--seed +5 --script " + Quote(quit.string()), "--seed"},
        {"--seed ' 5' --script " + Quote(quit.string()), "--seed"},
        {"--clock tomorrow --script " + Quote(quit.string()), "--clock"},
        {"--clock +1.5h --script " + Quote(quit.string()), "--clock"},
        {"--capture Cannons=1 --script " + Quote(quit.string()), "unknown capture setting 'Cannons'"},
        {"--capture BulletColor=red --script " + Quote(quit.string()), "#RRGGBB"},
        {"--capture FiringInterval=0 --script " + Quote(quit.string()), "FiringInterval needs a number"},
        {"--capture IsSetupCannon --script " + Quote(quit.string()), "KEY=VALUE"},
    };
    for (const auto& [args, text] : cases) {
        SCOPED_TRACE(args);
        RunResult r = RunBinary(args + data);
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(text), std::string::npos) << r.output;
    }
    // 2^64 - 1, the other side of the limit.
    RunResult largest = RunBinary("--seed 18446744073709551615 --script " + Quote(quit.string()) + data);
    EXPECT_EQ(largest.code, 0) << largest.output;
}
