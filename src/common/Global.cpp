// The static toolbox: haptic preset table, scene loads, one-shot sounds and camera helpers.
#include "common/Global.h"
#include "common/ResourcesLoader.h"
#include "platform/audio/Audio.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Services.h"
#include "platform/render/Camera.h"
#include "state/Data.h"
#include <glm/glm.hpp>

// Small helpers without state of their own: they read the player's settings, the main camera or a
// bound service at the moment of the call, then hand the work to the engine. Sound and haptics
// check their switch in Data first, and the camera helpers cope with a scene that has no camera.
engine::HapticPreset Global::PresetOf(int TypeNum) {
    using engine::HapticPreset;
    switch (TypeNum) {
        case 1: return HapticPreset::Success;
        case 2: return HapticPreset::Warning;
        case 3: return HapticPreset::Failure;
        case 4: return HapticPreset::LightImpact;
        case 5: return HapticPreset::MediumImpact;
        case 6: return HapticPreset::HeavyImpact;
        default: return HapticPreset::Selection;
    }
}

void Global::VibrationHaptic(int TypeNum) {
    if (!Data::IsVibrationOn()) return;
    engine::Device::Haptic(PresetOf(TypeNum));
}

void Global::FixedWidth(float ratio) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || ratio == 0.0f || engine::Screen::height == 0) return;
    float aspect = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
    // A screen width of zero gets past the checks above and would make this a divisor of zero.
    if (aspect == 0.0f) return;
    // Overwrites the size it reads, so repeated calls add up. With ratio 1 on a 1000 by 2000
    // screen the aspect is 0.5: size 10 becomes 20, and a second call makes it 40.
    cam->orthographicSize = cam->orthographicSize / ratio / aspect;
}

float Global::GetDepthOfObjectToCamera(const engine::Transform& target) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return 0.0f;
    // The projection on the view axis, not the distance, and negative behind the camera. A camera
    // at the origin facing +z gives 5 for a target at (3, 0, 5).
    return glm::dot(target.position() - cam->transform().position(), cam->transform().forward());
}

void Global::ReloadScene() { engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName()); }

void Global::PlayButtonClick() { PlaySound(ButtonClickClip); }

void Global::PlaySound(const std::string& name) {
    if (!Data::IsSoundOn()) return;
    auto clip = ResourcesLoader::LoadSound(name);
    if (!clip) return;
    engine::Camera* cam = engine::Camera::main();
    // Without a camera the clip plays at the world origin instead of being dropped.
    engine::Audio::PlayClipAtPoint(clip, cam ? cam->transform().position() : glm::vec3(0.0f));
}

void Global::ShakeCamera(float strength) {
    if (auto* camera = engine::Services::Find<CameraShake>()) camera->Shake(strength);
}

void Global::LoadScene(const std::string& scene) {
    if (scene.empty()) ReloadScene();
    else engine::SceneManager::LoadScene(scene);
}

// Callback is taken by value so that the routine holds its own copy during the wait; whatever it
// captures by reference must still exist when the wait ends.
engine::Routine Global::Delay(float seconds, std::function<void()> Callback) {
    co_await engine::Wait(seconds);
    if (Callback) Callback();
}
