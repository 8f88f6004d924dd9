// Social SDK start-up: initialised once, activation reported on every start.
#include "platform/services/Social.h"
#include "platform/core/Log.h"

namespace engine {
namespace {
bool g_initialized = false;
std::function<void()> g_onHide, g_onShow;
}  // namespace

void Social::Initialize(std::function<void()> onHide, std::function<void()> onShow) {
    g_onHide = std::move(onHide);
    g_onShow = std::move(onShow);
    g_initialized = true;
    EventLog::Emit("social", {{"activated", true}});
}

bool Social::IsInitialized() { return g_initialized; }

void Social::Reset() {
    g_initialized = false;
    g_onHide = nullptr;
    g_onShow = nullptr;
}

}  // namespace engine
