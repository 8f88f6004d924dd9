// The static toolbox of the battle and menu code: delays, scene loading, sounds, haptics, camera helpers.
#pragma once
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/services/Device.h"
#include <functional>
#include <string>

// The battle camera's shake, asked for by whatever lands hard (a strong hit, the Fight banner); a scene
// without a battle camera has none bound and nothing shakes.
class CameraShake {
public:
    virtual ~CameraShake() = default;
    // strength 0..1: 1 is the hardest shake the camera allows.
    virtual void Shake(float strength) = 0;
};

class Global {
public:
    // The clip every button press plays (synthesised with the other sounds under Sounds/).
    static constexpr const char* ButtonClickClip = "btn_click";

    // The preset a type number stands for; numbers outside 1..6 are the selection tick.
    static engine::HapticPreset PresetOf(int TypeNum);
    // Plays that preset, only while the player has vibration on.
    static void VibrationHaptic(int TypeNum);
    // Main camera orthographic size = size / ratio / (screen width / screen height).
    static void FixedWidth(float ratio);
    // How far in front of the main camera the target is, along its forward axis (0 without a camera).
    static float GetDepthOfObjectToCamera(const engine::Transform& target);
    static void ReloadScene();
    static void PlayButtonClick();
    // Plays "Sounds/" + name once at the main camera, while sound is on; a missing clip plays nothing.
    static void PlaySound(const std::string& name);
    // Shakes the battle camera when there is one.
    static void ShakeCamera(float strength);
    // Loads the named scene; an empty name reloads the active one.
    static void LoadScene(const std::string& scene = "");
    // Waits seconds of game time, then runs Callback; start it on the component that owns the wait.
    static engine::Routine Delay(float seconds, std::function<void()> Callback);
};
