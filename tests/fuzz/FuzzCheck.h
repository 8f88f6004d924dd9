// What every fuzz target shares: a quiet log and a check that stops the run with a message.
#pragma once
#include "platform/core/Log.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A broken property is a finding like a crash: libFuzzer keeps the input that stopped the run.
#define QV_FUZZ_CHECK(cond)                                                           \
    do {                                                                              \
        if (!(cond)) {                                                                \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                             \
        }                                                                             \
    } while (0)

inline std::string FuzzText(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Every parser logs what it refuses; at thousands of inputs a second that is all the run would do.
#define QV_FUZZ_QUIET_LOG                                                   \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                    \
        engine::SetLogQuiet(true);                                          \
        return 0;                                                           \
    }
