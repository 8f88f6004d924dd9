// The autoplay's finger: looks at the table, plans a swipe by its profile and plays it through the touch input.
#pragma once
#include "platform/core/GameObject.h"
#include "tops/AutoplayPilot.h"
#include <glm/vec2.hpp>
#include <random>

namespace engine {
class Rigidbody;
}

// On the player's top in a run with --autoplay; does nothing outside a live battle (previews, the menu).
class AutoplayFinger : public engine::Component {
public:
    const autoplay::Profile* profile = nullptr;
    static constexpr int kFingerId = 7;  // clear of the mouse (0) and a script's taps

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Live() const;
    autoplay::TableView Look() const;
    void Lift();
    engine::Rigidbody* body_ = nullptr;
    std::mt19937 rng_;
    float nextLook_ = 0.0f;     // seconds until the next look at the table
    glm::vec2 from_{0.0f}, to_{0.0f};
    float swipeTime_ = 0.0f;    // seconds into the current swipe
    float swipeLength_ = 0.0f;  // its duration
    int holdFrames_ = 0;        // frames the finger rests at the end before it lifts
    bool down_ = false;
};
