// The install-attribution SDK on the desktop: connecting is recorded, nothing is sent anywhere.
#pragma once
#include <string>

namespace engine {

class Attribution {
public:
    // Obtains the client for the API key and connects; logs whether a key is set, never the key.
    static void Connect(const std::string& apiKey);
    static int Connections();
    static void Reset();
};

}  // namespace engine
