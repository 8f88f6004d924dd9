// The one seeded random generator: every draw in a run derives from the seed.
#pragma once
#include <cstdint>
#include <random>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t Seed();
    // Integer range excludes the maximum (min when max <= min); float range includes it.
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // 0..1 inclusive
    static glm::vec2 insideUnitCircle();
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();
    static std::mt19937_64& Generator();
};

}  // namespace engine
