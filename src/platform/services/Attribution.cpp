// Attribution connections, counted and written to the event log.
#include "platform/services/Attribution.h"
#include "platform/core/Log.h"

namespace engine {
namespace {
int g_connections = 0;
}

void Attribution::Connect(const std::string& apiKey) {
    ++g_connections;
    EventLog::Emit("attribution", {{"connect", g_connections}, {"keySet", !apiKey.empty()}});
}

int Attribution::Connections() { return g_connections; }
void Attribution::Reset() { g_connections = 0; }

}  // namespace engine
