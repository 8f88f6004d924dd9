// The seeded generator behind every random draw of a run.
#include "platform/core/Random.h"
#include <cmath>

namespace engine {
namespace {
std::mt19937_64 g_gen{12345};
std::uint64_t g_seed = 12345;
}  // namespace

void Random::InitState(std::uint64_t seed) {
    g_seed = seed;
    g_gen.seed(seed);
}
std::uint64_t Random::Seed() { return g_seed; }
std::mt19937_64& Random::Generator() { return g_gen; }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(g_gen);
}

float Random::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    // Both ends reachable: draw on a closed grid fine enough that the step does not matter.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    return a + (b - a) * (static_cast<float>(d(g_gen)) / static_cast<float>(1u << 24));
}

float Random::value() { return Range(0.0f, 1.0f); }

glm::vec2 Random::insideUnitCircle() {
    float r = std::sqrt(value());
    float a = Range(0.0f, 6.28318530718f);
    return {r * std::cos(a), r * std::sin(a)};
}

glm::vec3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 6.28318530718f);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

glm::vec3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

}  // namespace engine
