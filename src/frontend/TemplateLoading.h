// The template's loading screen and the template start-up scene it belongs to (the debug panel opens it).
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include <string>

class Loading : public engine::Component {
public:
    std::string nextSceneName = "Main";

    // Once a service manager exists: the next scene at once when the device is offline, otherwise when the
    // manager reports the launch's fetch handled.
    void Start() override;

private:
    engine::Routine LoadWhenReady();
};

namespace frontend {
// "TemplateLoadingScene": the template's start-up kit as one scene (bootstrap, fade view, consent screen,
// loading screen) that continues to "TopScene".
void RegisterTemplateLoadingScene();
}  // namespace frontend
