// The template's advert controller on the advert stand-in: capped retry waits, its own interval, rewarded reports.
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Ads.h"
#include "platform/store/KeyValueStore.h"
#include "services/AppLovinController.h"
#include "state/ThirdPartyConfig.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

using ThirdParty::AppLovinController;
using ThirdParty::InterstitialState;
using ThirdParty::RewardedState;

class TemplateAdverts : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogQuiet(true);
        engine::Engine::Reset();
        engine::Resources::SetRoot(QV_TEST_ASSETS);
        engine::KeyValueStore::OpenInMemory();
        engine::Ads::Reset();
        engine::GameObject::Create("Config")->AddComponent<ThirdParty::ConfigData>();
        controller = engine::GameObject::Create("Template")->AddComponent<AppLovinController>();
        controller->model.RewardedAdCallback.Add([this](bool r) { reports.push_back(r); });
    }
    void TearDown() override { engine::Engine::Reset(); }
    void Run(double seconds, float dt = 0.05f) {
        for (double t = 0; t < seconds; t += dt) engine::Engine::RunFrame(dt);
    }
    void Started() {
        controller->Initialize();
        Run(0.5);
    }
    AppLovinController* controller = nullptr;
    std::vector<bool> reports;
};

}  // namespace

TEST_F(TemplateAdverts, TheDeploymentsUnitsAndFailedLoadsWaitDoublingUpTo64Seconds) {
    engine::Ads::SetFill(engine::AdFillMode::NoFill);
    std::vector<double> failedAt;
    controller->Initialize();
    EXPECT_EQ(controller->interstitialUnit(), "template-interstitial");
    EXPECT_EQ(controller->rewardedUnit(), "template-rewarded");
    engine::Ads::Events(controller->interstitialUnit()).loadFailed.Add([&](int) { failedAt.push_back(engine::Time::time); });
    Run(2 + 4 + 8 + 16 + 32 + 64 + 64 + 10);
    ASSERT_GE(failedAt.size(), 8u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Each wait plus the stand-in's load time.
        EXPECT_NEAR(failedAt[i + 1] - failedAt[i], expected[i] + engine::Ads::loadSeconds, 0.15);
    }
    EXPECT_EQ(controller->model.interstitialState(), InterstitialState::LoadFailed);
    // A load that succeeds sets the count back to 0.
    engine::Ads::SetFill(engine::AdFillMode::Fill);
    Run(70);
    EXPECT_EQ(controller->model.interstisialRetryAttempt(), 0);
    EXPECT_EQ(controller->model.interstitialState(), InterstitialState::Loaded);
}

TEST_F(TemplateAdverts, InterstitialKeepsTheTemplatesIntervalInSeconds) {
    Started();
    ASSERT_EQ(controller->model.interstitialState(), InterstitialState::Loaded);
    controller->ShowInterstitialDelay(0.2f);  // 0.7 s after the launch, "AdInterval" is 15 s
    EXPECT_EQ(controller->model.interstitialState(), InterstitialState::NotReady);
    EXPECT_FALSE(engine::Ads::IsShowing());
    Run(15);
    // The skip only set the state; the loaded advert is still there to show.
    controller->ShowInterstitialDelay(0.2f);
    Run(0.3);
    EXPECT_TRUE(engine::Ads::IsShowing());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    Run(engine::Ads::interstitialSeconds + 0.2);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // Closed, then the presenter's reload made the next one ready.
    EXPECT_EQ(controller->model.interstitialState(), InterstitialState::Loaded);
    EXPECT_NEAR(controller->model.LastTimeShowAds, engine::Time::time, 0.5);
}

TEST_F(TemplateAdverts, RewardedReportsOnceForEachRequest) {
    bool buttonOn = false;
    controller->LoadedRewardThenEnableToButton([&](bool on) { buttonOn = on; });
    EXPECT_FALSE(buttonOn);
    // Nothing loaded yet: false at once.
    controller->ShowRewardedAd();
    EXPECT_EQ(reports, (std::vector<bool>{false}));
    Started();
    EXPECT_TRUE(buttonOn);
    // Watched to the end: true once, then the dismissal reloads.
    controller->ShowRewardedAd();
    EXPECT_FALSE(buttonOn);
    Run(engine::Ads::rewardedSeconds + 0.5);
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));
    EXPECT_TRUE(buttonOn);
    // Closed early: the caller hears false rather than waiting for ever.
    controller->ShowRewardedAd();
    Run(0.5);
    engine::Ads::CloseEarly();
    Run(0.5);
    EXPECT_EQ(reports, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // Skip reward: paid at once, no video.
    controller->model.SkipReward = true;
    controller->ShowRewardedAd();
    EXPECT_FALSE(engine::Ads::IsShowing());
    EXPECT_EQ(reports, (std::vector<bool>{false, true, false, true}));
}
