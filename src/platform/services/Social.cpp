// Social SDK stand-in: initialisation (which a test can make fail), activation reports, the cover callback.
#include "platform/services/Social.h"
#include "platform/core/Log.h"

namespace engine {
namespace {
// Stands in for a social SDK: Init takes its outcome from the failure switch, logs it and finishes
// at once, and SimulateHide plays the SDK's cover callback.
bool g_initialized = false;
bool g_initFails = false;
std::function<void(bool)> g_onHideUnity;
}  // namespace

// The callback and the result are stored before onInitComplete runs, so it can already ask
// IsInitialized; it runs on failure too.
void Social::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    g_onHideUnity = std::move(onHideUnity);
    g_initialized = !g_initFails;
    EventLog::Emit("social", {{"initialized", g_initialized}});
    if (onInitComplete) onInitComplete();
}

bool Social::IsInitialized() { return g_initialized; }

void Social::ActivateApp() { EventLog::Emit("social", {{"activated", true}}); }

void Social::SetInitFails(bool fails) { g_initFails = fails; }

void Social::SimulateHide(bool isGameShown) {
    if (g_onHideUnity) g_onHideUnity(isGameShown);
}

void Social::Reset() {
    g_initialized = false;
    g_initFails = false;
    g_onHideUnity = nullptr;
}

}  // namespace engine
