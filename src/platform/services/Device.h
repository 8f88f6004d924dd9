// Device services the game asks of the phone: vibration, the haptic preset patterns, opening a web page.
#pragma once
#include "platform/core/EventBus.h"
#include <string>
#include <string_view>

namespace engine {

// The patterns a phone's haptics engine offers; the game picks one by meaning, never by waveform.
enum class HapticPreset { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

class Device {
public:
    // A plain buzz, for devices or callers without presets.
    static void Vibrate();
    // Plays one preset. On the desktop there is no motor, so both only record a "vibration" event
    // with the preset's name: that record is what scenario tests and the event log rely on.
    static void Haptic(HapticPreset preset);
    static std::string_view PresetName(HapticPreset preset);
    // Opens an http or https address in the browser and records an "open_url" event. Any other
    // scheme (file:, javascript:, a bare path, text with spaces or control characters) is refused,
    // logged and never handed on. Headless runs only record it.
    static bool OpenUrl(std::string_view url);
    static bool IsWebAddress(std::string_view url);

    // The app going to the background (false) and coming back (true); the window's focus on the desktop.
    // The running platform is Android (deployment settings that differ by platform pick by it).
    static bool IsAndroid();

    static Event<bool>& FocusChanged();
    static void SetFocus(bool hasFocus);
    static bool HasFocus();
};

}  // namespace engine
