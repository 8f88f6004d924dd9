// The capture configuration's fields by name, with the ranges a recording can use.
#include "common/CaptureConfig.h"
#include "state/TextParse.h"
#include <cmath>
#include <cstdio>

namespace {

// Checks a named capture setting given as text and stores it in the shared configuration. Set
// edits a copy and writes it back only after the value has passed, so a bad value or unknown key
// leaves the current configuration as it was and fills error. The first successful Set creates the
// configuration, with defaults for the other fields.
bool Number(const std::string& text, float lo, float hi, float& out, std::string& error, const std::string& key) {
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // strtof accepts a numeric prefix, so the end check rejects "12abc". Empty text needs its own
    // test, because there the end pointer also rests on the terminator. Both limits are allowed
    // values.
    if (text.empty() || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) {
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", static_cast<double>(lo), static_cast<double>(hi));
        error = key + " needs a number from " + range + ", got '" + text + "'";
        return false;
    }
    out = v;
    return true;
}

bool Colour(const std::string& text, glm::vec4& out, std::string& error) {
    unsigned v = 0;
    int used = 0;
    // The scan stops at the first character that is not a hex digit, so the consumed count
    // matters: "#12G456" reads only 2 characters and is refused.
    if (text.size() != 7 || text[0] != '#' || std::sscanf(text.c_str() + 1, "%6x%n", &v, &used) != 1 || used != 6) {
        error = "BulletColor needs #RRGGBB, got '" + text + "'";
        return false;
    }
    // #FF8000 becomes 1, about 0.502, and 0; alpha is fixed at 1.
    out = {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
    return true;
}

}  // namespace

std::optional<CaptureConfig>& CaptureConfig::Current() {
    static std::optional<CaptureConfig> current;
    return current;
}

bool CaptureConfig::Set(const std::string& key, const std::string& value, std::string& error) {
    CaptureConfig c = Current().value_or(CaptureConfig{});
    float f = 0.0f;
    if (key == "IsSetupCannon") {
        auto flag = TextParse::Flag(value);
        if (!flag) {
            error = "IsSetupCannon needs true or false, got '" + value + "'";
            return false;
        }
        c.IsSetupCannon = *flag;
    } else if (key == "FiringInterval") {
        if (!Number(value, 20.0f, 60000.0f, f, error, key)) return false;
        // The fraction is cut off, not rounded: "20.9" is stored as 20.
        c.FiringInterval = static_cast<int>(f);
    } else if (key == "BulletForce") {
        if (!Number(value, 0.0f, 1000.0f, f, error, key)) return false;
        c.BulletForce = f;
    } else if (key == "BulletSpeed") {
        if (!Number(value, 0.1f, 200.0f, f, error, key)) return false;
        c.BulletSpeed = f;
    } else if (key == "BulletScale") {
        if (!Number(value, 0.05f, 20.0f, f, error, key)) return false;
        c.BulletScale = f;
    } else if (key == "BulletCollisionRate") {
        if (!Number(value, 0.01f, 20.0f, f, error, key)) return false;
        c.BulletCollisionRate = f;
    } else if (key == "BulletColor") {
        if (!Colour(value, c.BulletColor, error)) return false;
    } else {
        error = "unknown capture setting '" + key +
                "' (IsSetupCannon, FiringInterval, BulletForce, BulletSpeed, BulletScale, BulletColor, BulletCollisionRate)";
        return false;
    }
    Current() = c;
    return true;
}
