// Device services the game asks of the phone: vibration and the haptic preset patterns.
#pragma once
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
};

}  // namespace engine
