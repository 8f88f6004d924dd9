// Shared fixture of the state tests: an empty store in memory, fresh Data and defaults, clean service.
#pragma once
#include "platform/core/Services.h"
#include "platform/content/Resources.h"
#include "platform/core/Random.h"
#include "platform/services/RemoteConfig.h"
#include "platform/store/KeyValueStore.h"
#include "state/Config.h"
#include "state/CsvUtil.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include <gtest/gtest.h>

// Gives each state test the same start, since the store, Data, remote configuration, league sizes
// and CSV rows are shared by the whole process. SetUp opens the empty store before Data is
// reinitialized, so Data cannot pick up values from an earlier test. TearDown empties the action
// lists, because a callback may hold references to a finished test's locals.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::KeyValueStore::OpenInMemory();
        engine::RemoteConfig::Reset();
        engine::Resources::SetRoot(QV_TEST_ASSETS);
        // A fixed seed makes random picks repeat from run to run.
        engine::Random::InitState(7);
        Quorvane::Config::maxLevel = 28;
        Quorvane::Config::maxSubLevel = 4;
        CsvUtil::Clear();
        Data::Reinitialize();
    }
    void TearDown() override {
        engine::Services::ClearAll();
        Data::IsShowStagePropAction.Clear();
        Data::EnemySpeedDebugAction.Clear();
        Data::EnemyPowerDebugAction.Clear();
        Quorvane::DataConfig::OnEnableChallengeStage.Clear();
        Quorvane::DataConfig::OnNotificationSetting.Clear();
        Quorvane::DataConfig::OnChallengeStageLevelTabelId.Clear();
        Quorvane::DataConfig::OnChangeDailyMissionTableId.Clear();
    }
    // The values the facade registers at start-up.
    static void RegisterRemoteDefaults() { engine::RemoteConfig::SetDefaults(Quorvane::DataConfig::RemoteDefaults()); }
    static void LocalMode() { Quorvane::DataConfig::DataConfigMode(1); }
};
