// Vibration and haptic presets, recorded in the event log (desktop builds have no motor to drive).
#include "platform/services/Device.h"
#include <SDL_platform.h>
#include <cstring>
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include <SDL.h>
#include <cctype>
#include <string>

namespace engine {

// Records haptics, focus changes and opened addresses in the event log, with PresetName supplying
// the text for each preset. SetFocus keeps the last known state and raises FocusChanged when it
// differs. OpenUrl lets an address through to SDL only after IsWebAddress accepts it, and a
// headless run stops once the event is recorded.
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

Event<bool>& Device::FocusChanged() {
    // Built on first use, so subscribers may reach it even during static initialisation.
    static Event<bool> e;
    return e;
}

namespace {
bool g_focus = true;
}

void Device::SetFocus(bool hasFocus) {
    if (hasFocus == g_focus) return;
    // Stored before the event is raised, so a handler that asks HasFocus gets the new value.
    g_focus = hasFocus;
    EventLog::Emit("focus", {{"focused", hasFocus}});
    FocusChanged()(hasFocus);
}

bool Device::HasFocus() { return g_focus; }

void Device::Vibrate() { EventLog::Emit("vibration", {{"preset", "vibrate"}}); }

void Device::Haptic(HapticPreset preset) { EventLog::Emit("vibration", {{"preset", std::string(PresetName(preset))}}); }

bool Device::IsWebAddress(std::string_view url) {
    auto starts = [&url](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!starts("https://") && !starts("http://")) return false;
    // The cast matters where char is signed: bytes of UTF-8 text would be negative there and be
    // refused as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

bool Device::OpenUrl(std::string_view url) {
    // A string_view need not end in a null character, which SDL_OpenURL requires.
    const std::string u(url);
    if (!IsWebAddress(url)) {
        EventLog::Emit("error", {{"message", "refused to open '" + u + "': not an http(s) address"}});
        return false;
    }
    EventLog::Emit("open_url", {{"url", u}});
    if (Screen::headless) return true;
    // SDL hands the address to xdg-open as one argument of its own process, never through a shell.
    if (SDL_OpenURL(u.c_str()) != 0) {
        LogError(std::string("could not open ") + u + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool Device::IsAndroid() { return std::strcmp(SDL_GetPlatform(), "Android") == 0; }

}  // namespace engine
