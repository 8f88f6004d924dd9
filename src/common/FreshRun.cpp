// The fresh-launch reset of every run-wide holder the game keeps.
#include "common/FreshRun.h"
#include "common/CaptureConfig.h"
#include "common/RunSettings.h"
#include "platform/core/ObjectPool.h"
#include "platform/content/Resources.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Clock.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/Http.h"
#include "platform/services/Notifications.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/Social.h"
#include "services/ServiceSettings.h"
#include "platform/store/KeyValueStore.h"
#include "state/Config.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/Localization.h"
#include "state/ThirdPartyConfig.h"

// Rebuilds the game's static state step by step: engine objects and scenes first, then clocks,
// resources and random numbers, then the store and the parameter defaults, and last the game's own
// state and the services. The steps share no local data; the order is what ties them together. The
// in-memory store and the defaults are in place before Data is reinitialised, so a value looked up
// from then on comes from them and not from an earlier case.
void FreshRun(const std::string& assetsRoot, unsigned seed) {
    engine::Engine::Reset();
    engine::SceneManager::Reset();
    engine::Time::timeScale = 1.0f;
    engine::DateTime::Reset();
    engine::Resources::SetRoot(assetsRoot);
    engine::Random::InitState(seed);
    engine::KeyValueStore::OpenInMemory();
    // What the services facade registers at start-up, so parameters read their shipped values.
    engine::RemoteConfig::Reset();
    engine::RemoteConfig::SetDefaults(ThirdParty::ConfigData::GetDefaults());
    engine::RemoteConfig::SetDefaults(Quorvane::DataConfig::RemoteDefaults());
    // Plain static values, assigned directly, so a case that changed them does not pass its limits
    // on to the next.
    Quorvane::Config::maxLevel = 28;
    Quorvane::Config::maxSubLevel = 4;
    Data::Reinitialize();
    RunSettings::Reset();
    // An empty optional makes CaptureConfig::Cannons() false until a Set call switches the
    // configuration on again.
    CaptureConfig::Current().reset();
    engine::ObjectPool::Clear();
    Localization::Reset();
    // Tests read English whatever the machine's locale says.
    Localization::ForceDeviceLanguage(Language::English);
    ServiceSettings::Reset();
    engine::Http::Reset();
    engine::Analytics::Reset();
    engine::Notifications::Reset();
    engine::Attribution::Reset();
    engine::Social::Reset();
}
