// Vibration and haptic presets, recorded in the event log (desktop builds have no motor to drive).
#include "platform/services/Device.h"
#include "platform/core/Log.h"

namespace engine {

std::string_view Device::PresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return "selection";
        case HapticPreset::Success: return "success";
        case HapticPreset::Warning: return "warning";
        case HapticPreset::Failure: return "failure";
        case HapticPreset::LightImpact: return "light_impact";
        case HapticPreset::MediumImpact: return "medium_impact";
        case HapticPreset::HeavyImpact: return "heavy_impact";
    }
    return "selection";
}

void Device::Vibrate() { EventLog::Emit("vibration", {{"preset", "vibrate"}}); }

void Device::Haptic(HapticPreset preset) { EventLog::Emit("vibration", {{"preset", std::string(PresetName(preset))}}); }

}  // namespace engine
