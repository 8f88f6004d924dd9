// Social-SDK start-up order and its cover callback.
#include "services/FacebookController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Social.h"

namespace ThirdParty {

void FacebookController::Initialize() {
    if (engine::Social::IsInitialized()) {
        engine::Social::ActivateApp();
        return;
    }
    // The second callback stops game time while the SDK covers the game and sets it to 1
    // afterwards, whatever it was before.
    engine::Social::Init(
        [] {
            // The callback carries no result, so success is asked for here.
            if (engine::Social::IsInitialized()) engine::Social::ActivateApp();
            else engine::LogError("Failed to Initialize the Facebook SDK");
        },
        [](bool isGameShown) { engine::Time::timeScale = isGameShown ? 1.0f : 0.0f; });
}

}  // namespace ThirdParty
