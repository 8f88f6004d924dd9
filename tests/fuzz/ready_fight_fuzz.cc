// Fuzz target: the battle opening's timing table and the row it picks.
#include "FuzzCheck.h"
#include "platform/store/KeyValueStore.h"
#include "state/ReadyFightTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogQuiet(true);
    engine::KeyValueStore::OpenInMemory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadyFightTableManager m = ReadyFightTableManager::FromJsonText(FuzzText(data, size), "fuzz");
    m.GetReadyFightDataDetail();
    return 0;
}
