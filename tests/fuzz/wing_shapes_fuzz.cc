// Fuzz target: stored wing shapes, and the shape a parsed one writes back.
#include "FuzzCheck.h"
#include "tops/WingData.h"

QV_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto shape = WingData::ParseJson(FuzzText(data, size));
    if (!shape) return 0;
    auto again = WingData::ParseJson(shape->ToJson());
    QV_FUZZ_CHECK(again.has_value());
    QV_FUZZ_CHECK(again->listPoints.size() == shape->listPoints.size());
    return 0;
}
