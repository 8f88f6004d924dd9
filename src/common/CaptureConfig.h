// The debug capture configuration (recording promotional videos): cannons on the player's top and their bullets.
#pragma once
#include <glm/vec4.hpp>
#include <optional>
#include <string>

struct CaptureConfig {
    bool IsSetupCannon = true;
    int FiringInterval = 400;  // ms between two shots of one cannon
    float BulletForce = 10.0f;  // the impulse a bullet gives the bot it hits
    float BulletSpeed = 8.0f;   // units a second
    float BulletScale = 1.0f;
    glm::vec4 BulletColor{1.0f, 0.36f, 0.22f, 1.0f};
    float BulletCollisionRate = 0.5f;  // the bullet's trigger radius is half of it

    // The configuration of this run; none outside the capture mode.
    static std::optional<CaptureConfig>& Current();

    // Sets one field by name from text, switching the configuration on ("IsSetupCannon", "FiringInterval",
    // "BulletForce", "BulletSpeed", "BulletScale", "BulletColor" as #RRGGBB, "BulletCollisionRate").
    // A name or value it cannot take leaves everything as it was and says why.
    static bool Set(const std::string& key, const std::string& value, std::string& error);
    // True when a configuration is present and asks for cannons.
    static bool Cannons() { return Current() && Current()->IsSetupCannon; }
};
