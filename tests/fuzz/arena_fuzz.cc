// Fuzz target: arena tunables as an arena file from outside could hold them.
#include "FuzzCheck.h"
#include "battle/ArenaLayout.h"
#include <cmath>

QV_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto arena = ArenaLayout::Parse("fuzz", FuzzText(data, size), error);
    QV_FUZZ_CHECK(arena.has_value() || !error.empty());
    if (arena) QV_FUZZ_CHECK(arena->table.radius > 0.5f);
    return 0;
}
