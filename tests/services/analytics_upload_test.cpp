// The analytics pipeline against a real local HTTP server: batches, retries with back-off, refused batches, caps and a restart.
#include "../support/LocalHttpServer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsQueue.h"
#include "platform/services/Http.h"
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using engine::Analytics;

namespace {

// Sends events through the analytics facade, pumps HTTP and engine frames until a queue length or
// failure count is reached, then checks what a local server received. The fixture resets HTTP and
// analytics around each test and keeps the queue in a temp folder named after the process id, so a
// second start within one test finds the same rows. Tests start the pipeline before they log. The
// caps test drives the queue class directly, and the last test gives no endpoint and reads the
// local file instead.
class AnalyticsUpload : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogQuiet(true);
        engine::Engine::Reset();
        engine::Http::Reset();
        engine::Http::Install();
        Analytics::Reset();
        Analytics::Install();
        folder = std::filesystem::temp_directory_path() / ("qv_analytics_" + std::to_string(::getpid()));
        // Rows left by an earlier run with the same process id would be loaded at Start and
        // counted as this test's events.
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        Analytics::Reset();
        engine::Http::Reset();
        std::filesystem::remove_all(folder);
    }
    void StartWith(const std::string& endpoint) {
        Analytics::Config c;
        c.folder = folder;
        c.endpoint = endpoint;
        Analytics::Start(c);
        // LogEvent takes nothing while collection is off, so this must come before a test logs.
        Analytics::SetCollectionEnabled(true);
    }
    // Frames of one second until pred holds (bounded in frames; the server answers in real time).
    template <class P> bool FramesUntil(P pred, int frames = 400) {
        // The predicate is tested before each frame, so a condition that already holds costs no
        // frame. PollWait gives the real transfer time to move, while RunFrame passes 0.05 s to
        // the engine: 400 frames make 20 s, enough for the back-off waits.
        for (int i = 0; i < frames && !pred(); ++i) {
            engine::Http::PollWait(5);
            engine::Engine::RunFrame(0.05f);
        }
        // Asked once more, so a condition met by the last frame still counts.
        return pred();
    }
    std::filesystem::path folder;
};

}  // namespace

TEST_F(AnalyticsUpload, EventsGoOutAsOneBatchOfJsonLines) {
    LocalHttpServer server([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{200, "ok"}; });
    StartWith(server.Url("/collect"));
    for (int i = 0; i < 3; ++i) Analytics::LogEvent("level_start", {{"level_number", 101 + i}});
    ASSERT_TRUE(FramesUntil([] { return Analytics::Queued() == 0; }));
    auto posts = server.Requests();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].path, "/collect");
    int lines = 0;
    // Counts line ends: three events give three, which also shows that the last line is
    // terminated. The ++at steps past the newline just found, or the search would stay on it.
    for (size_t at = 0; (at = posts[0].body.find('\n', at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 3);
    auto first = nlohmann::json::parse(posts[0].body.substr(0, posts[0].body.find('\n')));
    EXPECT_EQ(first["name"], "level_start");
    EXPECT_EQ(first["params"]["level_number"], 101);
}

TEST_F(AnalyticsUpload, AFailingServerIsRetriedWithGrowingWaitsAndNothingIsLost) {
    // Atomic because the test changes the answer while the server's handler may be reading it.
    std::atomic<int> status{503};
    LocalHttpServer server([&](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{status.load(), ""}; });
    StartWith(server.Url("/collect"));
    Analytics::LogEvent("earn_virtual_currency", {{"value", 10.0}});
    ASSERT_TRUE(FramesUntil([] { return Analytics::FailedAttempts() == 1; }));
    EXPECT_EQ(Analytics::Queued(), 1u);
    // A lower bound, since frames may already have used up part of the wait.
    EXPECT_GT(Analytics::SecondsUntilNextPost(), 1.0);
    ASSERT_TRUE(FramesUntil([] { return Analytics::FailedAttempts() == 2; }));
    EXPECT_GT(Analytics::SecondsUntilNextPost(), 3.0);  // 4 s after the second failure
    status = 200;
    // One accepted post both empties the queue and sets the failure count back to 0.
    ASSERT_TRUE(FramesUntil([] { return Analytics::Queued() == 0; }));
    EXPECT_EQ(Analytics::FailedAttempts(), 0);
    EXPECT_EQ(Analytics::DroppedTotal(), 0u);
}

TEST_F(AnalyticsUpload, ABatchTheServerRefusesIsDroppedSoTheRestCanGo) {
    std::atomic<int> calls{0};
    LocalHttpServer server([&](const LocalHttpServer::Request&) {
        // The first request gets 400, the later ones 200.
        return LocalHttpServer::Reply{calls++ == 0 ? 400 : 200, ""};
    });
    StartWith(server.Url("/collect"));
    Analytics::LogEvent("bad", {});
    ASSERT_TRUE(FramesUntil([] { return Analytics::Queued() == 0; }));
    // An empty queue alone looks the same after a delivery and after a refusal; the drop count
    // tells them apart.
    EXPECT_EQ(Analytics::DroppedTotal(), 1u);
    Analytics::LogEvent("good", {});
    // The call count rises when the request arrives, the queue empties when the answer is handled,
    // so both are awaited.
    ASSERT_TRUE(FramesUntil([&] { return calls.load() == 2 && Analytics::Queued() == 0; }));
    EXPECT_NE(server.Requests().back().body.find("\"good\""), std::string::npos);
}

TEST_F(AnalyticsUpload, QueuedEventsSurviveARestartAndNoneAreTakenWhileCollectionIsOff) {
    // Nothing listens here: the events wait in the queue file.
    StartWith("http://127.0.0.1:9/collect");
    Analytics::LogEvent("one", {});
    Analytics::LogEvent("two", {});
    // Switching off refuses new events but keeps the two already queued.
    Analytics::SetCollectionEnabled(false);
    Analytics::LogEvent("refused", {});
    Analytics::Reset();  // the process ends without sending

    LocalHttpServer server([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{200, ""}; });
    StartWith(server.Url("/collect"));
    // Checked before a frame runs, so the two rows can only come from the folder.
    EXPECT_EQ(Analytics::Queued(), 2u);
    ASSERT_TRUE(FramesUntil([] { return Analytics::Queued() == 0; }));
    std::string all;
    for (auto& r : server.Requests()) all += r.body;
    EXPECT_NE(all.find("\"one\""), std::string::npos);
    EXPECT_NE(all.find("\"two\""), std::string::npos);
    EXPECT_EQ(all.find("\"refused\""), std::string::npos);
}

TEST(AnalyticsQueueCaps, TheOldestGoFirstPastTheRowOrByteCap) {
    struct Case {
        engine::AnalyticsQueue::Limits limits;
        int pushes;
        size_t rowsLeft;
    };
    // One case per cap and one within both. The row texts have equal length, a little over 20
    // bytes, so four fit in 100 bytes and a fifth does not.
    const Case cases[] = {{{5, 1u << 20}, 8, 5}, {{1000, 100}, 10, 4}, {{1000, 1u << 20}, 10, 10}};
    for (const Case& c : cases) {
        engine::AnalyticsQueue q;
        ASSERT_TRUE(q.Open({}, c.limits));
        size_t dropped = 0;
        // Push returns how many old rows it removed to make room.
        for (int i = 0; i < c.pushes; ++i) dropped += q.Push("event-" + std::to_string(i) + "-xxxxxxxxxxxxxx");
        EXPECT_EQ(q.Rows(), c.rowsLeft);
        EXPECT_EQ(dropped, static_cast<size_t>(c.pushes) - c.rowsLeft);
        auto oldest = q.Peek(1, 1 << 20);
        ASSERT_EQ(oldest.size(), 1u);
        // rfind at position 0 is a starts-with test. With 10 pushes and 4 rows left, the oldest
        // must be event-6.
        EXPECT_EQ(oldest[0].second.rfind("event-" + std::to_string(c.pushes - static_cast<int>(c.rowsLeft)) + "-", 0), 0u);
    }
}

TEST_F(AnalyticsUpload, WithoutAnEndpointEventsStayInARotatingLocalFile) {
    Analytics::Config c;
    c.folder = folder;
    // Small enough that ten events overflow it and force a rotation.
    c.fileMaxBytes = 300;
    Analytics::Start(c);
    Analytics::SetCollectionEnabled(true);
    for (int i = 0; i < 10; ++i) Analytics::LogEvent("top_button", {{"name", "start"}});
    EXPECT_TRUE(std::filesystem::exists(folder / "analytics.jsonl"));
    EXPECT_TRUE(std::filesystem::exists(folder / "analytics.jsonl.1"));
    EXPECT_LE(std::filesystem::file_size(folder / "analytics.jsonl"), 300u);
    std::ifstream in(folder / "analytics.jsonl");
    std::string line;
    // The first line must parse whole: a rotation may not split an event between two files.
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(nlohmann::json::parse(line)["name"], "top_button");
}
