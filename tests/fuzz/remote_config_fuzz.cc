// Fuzz target: a fetched remote configuration, and every parameter read from it.
#include "FuzzCheck.h"
#include "platform/services/RemoteConfig.h"
#include "platform/store/KeyValueStore.h"
#include "state/DataConfig.h"
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {
std::filesystem::path g_file;  // the fetch reads files only, so each input goes through one
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogQuiet(true);
    engine::KeyValueStore::OpenInMemory();
    // The process id in the name keeps fuzz processes running side by side from overwriting each
    // other's input.
    g_file = std::filesystem::temp_directory_path() / ("qv_fuzz_remote_" + std::to_string(::getpid()) + ".json");
    std::atexit([] {
        // With an error code the removal does not throw when it fails; an exception leaving an
        // exit handler would terminate the process.
        std::error_code ec;
        std::filesystem::remove(g_file, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        // The inner scope closes the stream, which flushes it, before Fetch opens the same file.
        std::ofstream out(g_file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // State left from the previous input must not carry over, or a finding would not reproduce
    // from its own file.
    engine::RemoteConfig::Reset();
    engine::RemoteConfig::SetDefaults(Quorvane::DataConfig::RemoteDefaults());
    engine::RemoteConfig::Fetch("file://" + g_file.string());
    engine::RemoteConfig::Activate();
    for (const std::string& key : engine::RemoteConfig::Keys()) {
        auto v = engine::RemoteConfig::GetValue(key);
        v.BooleanValue();
        v.LongValue();
        v.DoubleValue();
    }
    for (int p = 0; p < static_cast<int>(Quorvane::Param::Count); ++p)
        Quorvane::DataConfig::ToText(Quorvane::DataConfig::GetRemote(static_cast<Quorvane::Param>(p)));
    return 0;
}
