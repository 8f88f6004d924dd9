// Particle emission and simulation. Draws come from a private generator seeded from the run's seed,
// so effects are repeatable yet never shift the gameplay's random sequence.
#include "platform/render/ParticleSystem.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Registry.h"
#include <glm/gtc/constants.hpp>
#include <algorithm>
#include <cmath>

namespace engine {

// Runs a particle effect as a small state machine around one list of live particles. Play resets
// the clock and fires a burst, and each Update passes the frame time to Simulate, which emits at
// the set rate, ends or wraps the cycle, then moves and removes particles. While playing_ is set
// the system emits; stopping_ means that it has ended but older particles may still be alive.
// Emission draws come from rng_ in a fixed order, so reordering them changes the look of a seeded
// effect.
ParticleSystem::ParticleSystem() {
    Registry<ParticleSystem>::Add(this);
    // Each system gets its own stream (numbered in creation order) so two bursts never look alike.
    static std::uint64_t created = 0;
    // The multiplication spreads neighbouring creation numbers over the high bits, which are the
    // ones kept as the seed.
    std::uint64_t s = (Random::Seed() + ++created) * 0x9E3779B97F4A7C15ull;
    rng_.seed(static_cast<std::uint32_t>(s >> 32));
}

ParticleSystem::~ParticleSystem() { Registry<ParticleSystem>::Remove(this); }

void ParticleSystem::Start() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Play() {
    playing_ = true;
    stopping_ = false;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    Emit(burstCount);
}

// Only a playing system starts draining, so a second call leaves the state as it is.
void ParticleSystem::Stop(bool clear) {
    if (playing_) stopping_ = true;
    playing_ = false;
    if (clear) {
        particles_.clear();
        stopping_ = false;
    }
}

void ParticleSystem::Emit(int count) {
    auto range = [this](glm::vec2 r) {
        // Sorting the ends lets a range be given in either order, since the distribution requires
        // min <= max.
        return std::uniform_real_distribution<float>(std::min(r.x, r.y), std::max(r.x, r.y))(rng_);
    };
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::quat rot = t.rotation();
    // Drawing the cosine evenly gives even coverage by area. At 25 degrees cosMax is about 0.906,
    // so cz lies between that and 1; at 180 it spans -1 to 1, the whole sphere.
    const float cosMax = std::cos(glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f)));
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        // Uniform over the spherical cap around +y, then turned with the object.
        float cz = 1.0f - unit(rng_) * (1.0f - cosMax);
        float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
        float phi = 2.0f * glm::pi<float>() * unit(rng_);
        glm::vec3 dir = rot * glm::vec3(sz * std::cos(phi), cz, sz * std::sin(phi));
        Particle p;
        glm::vec3 offset(0.0f);
        if (shapeRadius > 0.0f) {
            // Rejection sampling stays uniform inside the ball and needs no trig.
            do offset = glm::vec3(unit(rng_), unit(rng_), unit(rng_)) * 2.0f - 1.0f;
            while (glm::dot(offset, offset) > 1.0f);
            offset *= shapeRadius;
        }
        p.position = origin + offset;
        p.velocity = dir * range(startSpeed);
        p.size = range(startSize);
        // The floor keeps the age / lifetime divisions in ColorOf and SizeOf from dividing by
        // zero.
        p.lifetime = std::max(range(startLifetime), 1e-3f);
        float ct = unit(rng_);
        p.color = glm::mix(startColorMin, startColorMax, ct);
        particles_.push_back(p);
    }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.color * glm::mix(glm::vec4(1.0f), endColorMultiplier, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * glm::mix(1.0f, endSizeMultiplier, t);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    if (playing_) {
        time_ += dt;
        if (rateOverTime > 0.0f) {
            // Carries the fraction between steps: 30 per second at 1/60 s adds 0.5 a step, so one
            // particle appears every second step instead of none.
            emitCarry_ += rateOverTime * dt;
            int n = int(emitCarry_);
            emitCarry_ -= float(n);
            Emit(n);
        }
        if (time_ >= duration) {
            if (looping) {
                // Keeps the overshoot, so 1.02 s in a 1 s cycle continues from 0.02. A step
                // spanning several cycles still fires one burst.
                time_ = std::fmod(time_, std::max(duration, 1e-3f));
                Emit(burstCount);
            } else {
                playing_ = false;
                stopping_ = true;
            }
        }
    }
    // Particles emitted earlier in this call are aged and moved by the full step as well. Velocity
    // is updated before position, so gravity already acts on this step's movement.
    const glm::vec3 g(0.0f, -9.81f * gravityModifier, 0.0f);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (stopping_ && particles_.empty()) stopping_ = false;
}

}  // namespace engine
