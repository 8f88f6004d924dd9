// Fuzz target: the automation script language, as --script reads it.
#include "FuzzCheck.h"
#include "app/Automation.h"

QV_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::Automation a;
    std::string error;
    if (!a.LoadText(FuzzText(data, size), error)) QV_FUZZ_CHECK(!error.empty());
    return 0;
}
