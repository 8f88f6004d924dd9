// Simple CPU particles for sparks, dust and confetti, simulated in world space on game time.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace engine {

class ParticleSystem : public Component {
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec4 color{1.0f};
        float size = 1.0f;
        float lifetime = 1.0f;
        float age = 0.0f;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    // Ranges are (min, max); each particle draws its value uniformly between them.
    float duration = 1.0f;       // one cycle; a non-looping system stops emitting after it
    bool looping = false;
    bool playOnAwake = false;    // plays before its first update (so settings made after adding apply)
    glm::vec2 startSpeed{2.0f, 4.0f};
    glm::vec2 startSize{0.1f, 0.2f};
    glm::vec2 startLifetime{0.5f, 1.0f};
    glm::vec4 startColorMin{1.0f};
    glm::vec4 startColorMax{1.0f};
    float gravityModifier = 0.0f;     // times the world gravity of 9.81 down
    float rateOverTime = 0.0f;        // particles per second while playing
    int burstCount = 10;              // emitted at once by Play()
    glm::vec4 endColorMultiplier{1.0f, 1.0f, 1.0f, 0.0f};  // colour over lifetime: fades out by default
    float endSizeMultiplier = 1.0f;
    float shapeAngle = 25.0f;         // emission cone half-angle about the object's up, degrees; 180 all round
    float shapeRadius = 0.0f;         // particles start within this sphere around the object
    int maxParticles = 1000;
    std::shared_ptr<Material> material;  // none: the default soft round particle

    void Play();
    // Stops emitting; the living particles finish their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    // Playing from Play() until it stops and its last particle has died.
    bool isPlaying() const { return playing_ || (stopping_ && !particles_.empty()); }
    bool isEmitting() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // A particle's colour and size now, with the over-lifetime changes applied.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Advances by dt seconds of game time (Update does this with Time::deltaTime).
    void Simulate(float dt);

    void Start() override;
    void Update() override;

private:
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool stopping_ = false;
};

}  // namespace engine
