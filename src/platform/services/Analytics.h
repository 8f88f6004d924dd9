// The analytics SDK on the desktop: events queued on disk and posted in batches of JSON lines, or kept in a rotating local file.
#pragma once
#include "platform/services/AnalyticsQueue.h"
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Analytics {
public:
    struct Config {
        std::filesystem::path folder;   // analytics.db / analytics.jsonl live here; empty: in memory, no file
        std::string endpoint;           // http(s) URL taking POSTed JSON lines; empty: the local file only
        AnalyticsQueue::Limits limits;
        std::size_t fileMaxBytes = 1u << 20;  // analytics.jsonl rotates to analytics.jsonl.1 past this
        std::size_t batchEvents = 50;
        std::size_t batchBytes = 256u * 1024;
        double maxBackoffSeconds = 300.0;
    };

    // Opens the queue (events left by an earlier run or a crash are sent first).
    static void Start(const Config& config);
    static void Stop();
    static void SetCollectionEnabled(bool enabled);
    static bool CollectionEnabled();
    static void SetSessionTimeout(int minutes);
    static void SetUserProperty(const std::string& name, const std::string& value);
    // One event as a JSON line {"name", "params", "time", "session", "user"}; nothing while collection is off.
    static void LogEvent(const std::string& name, const nlohmann::ordered_json& params);

    // Sends the next batch when none is in flight and the back-off allows; hooked by Install.
    static void Tick();
    static void Install();

    static std::size_t Queued();
    static std::size_t DroppedTotal();   // lost to the queue's caps or a server's refusal
    static int FailedAttempts();         // consecutive failed posts (the back-off exponent)
    static double SecondsUntilNextPost();
    static void Reset();
};

}  // namespace engine
