// Fuzz target: the comma-separated tables (player top levels) and the row lookups made in them.
#include "FuzzCheck.h"
#include "state/CsvUtil.h"

QV_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CsvUtil::ParseText(FuzzText(data, size));
    QV_FUZZ_CHECK(CsvUtil::listKeys.size() == CsvUtil::ListData.size());
    for (const std::string& key : std::vector<std::string>(CsvUtil::listKeys)) QV_FUZZ_CHECK(CsvUtil::find(key) != nullptr);
    CsvUtil::getLevelCount();
    CsvUtil::Clear();
    return 0;
}
