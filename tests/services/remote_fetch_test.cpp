// Remote configuration over real local HTTP: good, broken, failing, slow and throttling answers, and the value checks.
#include "../support/LocalHttpServer.h"
#include "platform/core/Log.h"
#include "platform/services/Http.h"
#include "platform/services/RemoteConfig.h"
#include "platform/store/KeyValueStore.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>  // getpid: worktrees run their tests side by side, each its own temp file

using engine::RemoteConfig;

namespace {

struct Outcome {
    int completions = 0;
    bool ok = false;
};

// Polls until the fetch completed; bounded in polls, never timed on the wall clock.
Outcome FetchAndWait(const std::string& url) {
    Outcome o;
    RemoteConfig::Fetch(url, [&](bool ok) {
        ++o.completions;
        o.ok = ok;
    });
    for (int i = 0; i < 2000 && o.completions == 0; ++i) engine::Http::PollWait(10);
    return o;
}

class RemoteFetch : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogQuiet(true);
        engine::KeyValueStore::OpenInMemory();
        engine::Http::Reset();
        RemoteConfig::Reset();
        RemoteConfig::SetDefaults({{"AdInterval", std::int64_t(15000)}, {"Flag", false}, {"Name", std::string("DAB")}});
    }
    void TearDown() override {
        engine::Http::Reset();
        RemoteConfig::Reset();
    }
};

}  // namespace

TEST_F(RemoteFetch, AnswersOfTheServer) {
    struct Case {
        const char* name;
        LocalHttpServer::Reply reply;
        bool ok;
        RemoteConfig::FetchFailureReason reason;
        long long adInterval;  // after activation
    };
    const Case cases[] = {
        {"good", {200, R"({"AdInterval": 9000, "Flag": true})"}, true, RemoteConfig::FetchFailureReason::Invalid, 9000},
        {"broken json", {200, R"({"AdInterval": 9000,)"}, false, RemoteConfig::FetchFailureReason::Error, 15000},
        {"not an object", {200, "[1,2]"}, false, RemoteConfig::FetchFailureReason::Error, 15000},
        {"server error", {500, "oops"}, false, RemoteConfig::FetchFailureReason::Error, 15000},
        {"throttled", {429, "", {"Retry-After: 120"}}, false, RemoteConfig::FetchFailureReason::Throttled, 15000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteConfig::Reset();
        RemoteConfig::SetDefaults({{"AdInterval", std::int64_t(15000)}, {"Flag", false}});
        LocalHttpServer server([&](const LocalHttpServer::Request&) { return c.reply; });
        Outcome o = FetchAndWait(server.Url("/config.json"));
        EXPECT_EQ(o.completions, 1);
        EXPECT_EQ(o.ok, c.ok);
        EXPECT_EQ(RemoteConfig::Info().failureReason, c.reason);
        EXPECT_EQ(RemoteConfig::Activate(), c.ok);
        EXPECT_EQ(RemoteConfig::GetValue("AdInterval").LongValue(), c.adInterval);
    }
}

TEST_F(RemoteFetch, ThrottleEndFromRetryAfterAndNoRequestUntilThen) {
    LocalHttpServer server([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{429, "", {"Retry-After: 300"}}; });
    FetchAndWait(server.Url());
    ASSERT_EQ(RemoteConfig::Info().failureReason, RemoteConfig::FetchFailureReason::Throttled);
    EXPECT_FALSE(RemoteConfig::Info().throttledEndTime.empty());
    // While the period runs the server is left alone, and the answer is still "throttled".
    Outcome again = FetchAndWait(server.Url());
    EXPECT_EQ(again.completions, 1);
    EXPECT_EQ(RemoteConfig::Info().failureReason, RemoteConfig::FetchFailureReason::Throttled);
    EXPECT_EQ(server.Requests().size(), 1u);
    // The period survives a restart through the store.
    RemoteConfig::SaveActive();
    RemoteConfig::Reset();
    RemoteConfig::RestoreActive();
    FetchAndWait(server.Url());
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(RemoteFetch, AHangingServerIsCutByTheTimeout) {
    RemoteConfig::SetTimeoutMs(300);
    LocalHttpServer server([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{200, "{}", {}, 3000}; });
    Outcome o = FetchAndWait(server.Url());
    EXPECT_EQ(o.completions, 1);
    EXPECT_FALSE(o.ok);
    EXPECT_FALSE(RemoteConfig::Info().error.empty());
}

TEST_F(RemoteFetch, UnreachableAndRefusedAddresses) {
    // A port nothing listens on: no route to a config server, reported as unreachable.
    int port;
    {
        LocalHttpServer gone([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{}; });
        port = std::stoi(gone.Url().substr(17));
    }
    Outcome o = FetchAndWait("http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(RemoteConfig::Info().unreachable);
    for (const char* url : {"ftp://127.0.0.1/x", "gopher://h/", "file:///no/such/file.json", "http://"}) {
        SCOPED_TRACE(url);
        Outcome r = FetchAndWait(url);
        EXPECT_EQ(r.completions, 1);
        EXPECT_FALSE(r.ok);
    }
}

TEST_F(RemoteFetch, ValuesThatDoNotFitKeepTheirEarlierValue) {
    RemoteConfig::SetFetchedValues({{"AdInterval", std::int64_t(9000)}, {"Flag", true}, {"Name", std::string("EASY")}});
    RemoteConfig::Activate();
    struct Case {
        const char* key;
        std::string text;
        std::string kept;
    };
    const Case cases[] = {
        {"AdInterval", "\"fast\"", "9000"},       {"AdInterval", "8000000000", "9000"}, {"AdInterval", "1.5", "9000"},
        {"Flag", "\"maybe\"", "true"},            {"Flag", "2", "true"},
        {"Name", "\"" + std::string(20000, 'x') + "\"", "EASY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + std::string(" = ") + c.text.substr(0, 20));
        auto file = std::filesystem::temp_directory_path() / ("qv_remote_kinds_" + std::to_string(::getpid()) + ".json");
        std::ofstream(file) << "{\"" << c.key << "\": " << c.text << "}";
        FetchAndWait("file://" + file.string());
        RemoteConfig::ActivationReport report;
        ASSERT_TRUE(RemoteConfig::Activate(&report));
        EXPECT_EQ(report.rejected, std::vector<std::string>{c.key});
        EXPECT_EQ(RemoteConfig::GetValue(c.key).text, c.kept);
        std::filesystem::remove(file);
        // Put the earlier values back for the next row.
        RemoteConfig::SetFetchedValues({{"AdInterval", std::int64_t(9000)}, {"Flag", true}, {"Name", std::string("EASY")}});
        RemoteConfig::Activate();
    }
}

TEST_F(RemoteFetch, ActivatedValuesOutliveTheProcess) {
    LocalHttpServer server([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{200, R"({"Name": "HARD"})"}; });
    ASSERT_TRUE(FetchAndWait(server.Url()).ok);
    RemoteConfig::Activate();
    RemoteConfig::SaveActive();
    RemoteConfig::Reset();
    EXPECT_EQ(RemoteConfig::GetValue("Name").text, "");
    RemoteConfig::RestoreActive();
    EXPECT_EQ(RemoteConfig::GetValue("Name").text, "HARD");
}

TEST(HttpAddresses, OnlyHttpAndHttpsAndNoCredentialsInLogs) {
    std::string why;
    EXPECT_TRUE(engine::Http::IsAllowedUrl("https://cdn.example/c.json", why));
    EXPECT_TRUE(engine::Http::IsAllowedUrl("HTTP://cdn.example/", why));
    for (const char* bad : {"file:///etc/passwd", "ftp://x/", "javascript:alert(1)", "http://a b/", "", "https://"})
        EXPECT_FALSE(engine::Http::IsAllowedUrl(bad, why)) << bad;
    struct Case {
        const char* url;
        const char* shown;
    };
    const Case cases[] = {
        {"https://user:secret@cdn.example/c.json", "https://***@cdn.example/c.json"},
        {"https://cdn.example/c.json?token=abc", "https://cdn.example/c.json?***"},
        {"http://127.0.0.1:8000/", "http://127.0.0.1:8000/"},
        {"https://k@h/p?x=1", "https://***@h/p?***"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Http::Redact(c.url), c.shown);
}
