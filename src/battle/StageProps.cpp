// The six decoration sets around the table, each a theme built from primitive shapes.
#include "battle/ArenaTemplates.h"
#include "battle/MeshKit.h"
#include "battle/StagePropController.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/gtc/constants.hpp>

using meshkit::Kind;
using meshkit::PartPose;

namespace {

// Builds one of six themed backdrops from primitive parts, picked by number in BuildProps. A theme
// lays its ground, asks Spots for a seeded scatter of places, and mostly hangs its parts on one
// Group per spot, so their coordinates are measured from the ground and scale with the spot. The
// scatter depends only on the seed, the count and the order of draws, so changing one of them
// moves the props of that set. BuildProps finishes by turning off received shadows and adding the
// component that follows the visibility setting.
glm::vec4 Hex(std::uint32_t rgb) { return engine::ColorFromHex(rgb); }

// A fixed little generator: a set looks the same in every run, whatever the game's seed.
struct Scatter {
    // Both the seed and the running value; each draw advances it, so the order of calls is part of
    // the result.
    std::uint32_t state;
    float Next() {
        // Unsigned arithmetic wraps at 32 bits by definition, which keeps the sequence the same on
        // every platform.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in this kind of generator. The 24 left fit a
        // float exactly, so the result is at least 0 and stays below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Between(float a, float b) { return a + (b - a) * Next(); }
};

// Where props go: behind and beside the table, where the portrait camera looks past it.
struct Spot {
    glm::vec3 position;
    float size;
    float yaw;
};

// Places props on an arc of 240 degrees, leaving the 120 degrees in front of the table open. Each
// spot takes four draws in a fixed order: angle, radius, size, yaw.
std::vector<Spot> Spots(std::uint32_t seed, int count, float nearR, float farR) {
    Scatter rng{seed};
    std::vector<Spot> out;
    for (int i = 0; i < count; ++i) {
        // One slot per prop, with the jitter held to the middle of the slot so neighbours can't
        // meet. With 12 props a slot is 20 degrees: the first falls between -116 and -104, the
        // second starts at -96.
        float spread = (static_cast<float>(i) + rng.Between(0.2f, 0.8f)) / static_cast<float>(count);
        float angle = glm::radians(-120.0f + 240.0f * spread);  // 0 is straight behind the table
        float r = rng.Between(nearR, farR);
        // Sine goes to x and cosine to z, so angle 0 points along +z. The braces evaluate left to
        // right, which fixes that size is drawn before yaw.
        out.push_back({{r * std::sin(angle), 0.0f, r * std::cos(angle) + 1.5f}, rng.Between(0.8f, 1.3f), rng.Between(0.0f, 360.0f)});
    }
    return out;
}

// The pivot sits on the floor, so the uniform scale grows a prop upwards from the ground instead
// of sinking or lifting it.
engine::GameObject* Group(engine::Transform* parent, const std::string& name, const Spot& s, float floorY) {
    engine::GameObject* g = engine::GameObject::Create(name, parent);
    g->transform().setLocalPosition(s.position + glm::vec3(0, floorY, 0));
    g->transform().setLocalEulerAngles({0, s.yaw, 0});
    g->transform().setLocalScale(glm::vec3(s.size));
    return g;
}

constexpr float kFloor = -5.3f;  // the ground the pedestal stands on

void Floor(engine::Transform* root, const glm::vec4& ground, const glm::vec4& patch) {
    meshkit::Part(root, "Ground", Kind::Disc, ground, {{0, kFloor, 8}, {90, 1, 90}});
    // Raised by a hair, since two discs at the same height would flicker through each other.
    meshkit::Part(root, "GroundPatch", Kind::Disc, patch, {{0, kFloor + 0.01f, 0}, {16, 1, 16}});
}

void Meadow(engine::Transform* root) {
    Floor(root, Hex(0x8FD16A), Hex(0x7CC45A));
    int i = 0;
    for (const Spot& s : Spots(11, 12, 9.0f, 17.0f)) {
        engine::GameObject* tree = Group(root, "Tree" + std::to_string(i++), s, kFloor);
        meshkit::Part(&tree->transform(), "Trunk", Kind::Cylinder, Hex(0x8B5A2B), {{0, 1.2f, 0}, {0.5f, 2.4f, 0.5f}});
        // The name above has already advanced i, so Tree0 is tested with i = 1 and takes the first
        // colour.
        meshkit::Part(&tree->transform(), "Crown", Kind::Sphere, i % 2 ? Hex(0x4CAF50) : Hex(0x66BB6A), {{0, 3.4f, 0}, {2.8f, 2.6f, 2.8f}});
        meshkit::Part(&tree->transform(), "Crown2", Kind::Sphere, Hex(0x81C784), {{0.6f, 4.3f, 0.2f}, {1.6f, 1.5f, 1.6f}});
    }
    // Restarts the numbering for the next kind of prop.
    i = 0;
    for (const Spot& s : Spots(12, 10, 6.5f, 9.0f)) {
        engine::GameObject* bush = Group(root, "Flowers" + std::to_string(i++), s, kFloor);
        meshkit::Part(&bush->transform(), "Bush", Kind::Sphere, Hex(0x5DB94B), {{0, 0.4f, 0}, {1.4f, 0.9f, 1.4f}});
        // Also tested after the increment: Flowers2, Flowers5 and Flowers8 get the yellow bloom.
        meshkit::Part(&bush->transform(), "Bloom", Kind::Sphere, i % 3 ? Hex(0xFF6F91) : Hex(0xFFD54F), {{0.3f, 0.85f, 0.1f}, glm::vec3(0.35f)});
    }
}

void Ruins(engine::Transform* root) {
    Floor(root, Hex(0xD8CDB4), Hex(0xC9BC9F));
    int i = 0;
    for (const Spot& s : Spots(21, 11, 8.5f, 16.0f)) {
        engine::GameObject* col = Group(root, "Column" + std::to_string(i), s, kFloor);
        // Picks columns 1, 4, 7 and 10 of the eleven.
        float h = (i % 3 == 1) ? 2.2f : 5.5f;  // every third one has broken off
        meshkit::Part(&col->transform(), "Base", Kind::Cube, Hex(0xCFC6B0), {{0, 0.25f, 0}, {1.4f, 0.5f, 1.4f}});
        // The base ends at 0.5, so the shaft's centre is half its height above that. At h = 5.5 it
        // runs from 0.5 to 6.0, where the capital's underside begins.
        meshkit::Part(&col->transform(), "Shaft", Kind::Cylinder8, Hex(0xEDE7DA), {{0, 0.5f + h * 0.5f, 0}, {0.9f, h, 0.9f}});
        // Broken columns have no capital; the threshold only has to lie between the two heights.
        if (h > 3.0f) meshkit::Part(&col->transform(), "Capital", Kind::Cube, Hex(0xCFC6B0), {{0, 0.75f + h, 0}, {1.4f, 0.5f, 1.4f}});
        ++i;
    }
    // Turned 90 degrees about z to lie down; its centre is then half its 0.9 thickness above the
    // floor.
    meshkit::Part(root, "FallenColumn", Kind::Cylinder8, Hex(0xE3DCCB), {{-7.5f, kFloor + 0.45f, 9.0f}, {0.9f, 5.0f, 0.9f}, {0, 30, 90}});
    meshkit::Part(root, "Block", Kind::Cube, Hex(0xBFB59C), {{7.0f, kFloor + 0.5f, 7.5f}, {1.6f, 1.0f, 1.2f}, {0, 20, 0}});
}

void Lanterns(engine::Transform* root) {
    Floor(root, Hex(0x34425F), Hex(0x2B3752));
    int i = 0;
    for (const Spot& s : Spots(31, 12, 7.5f, 15.0f)) {
        engine::GameObject* post = Group(root, "Lantern" + std::to_string(i), s, kFloor);
        meshkit::Part(&post->transform(), "Post", Kind::Cylinder6, Hex(0x2E2E3A), {{0, 1.6f, 0}, {0.25f, 3.2f, 0.25f}});
        meshkit::Part(&post->transform(), "Arm", Kind::Cube, Hex(0x2E2E3A), {{0.45f, 3.1f, 0}, {0.9f, 0.12f, 0.12f}});
        glm::vec4 paper = i % 2 ? Hex(0xFFB74D) : Hex(0xFF8A65);
        // The last argument is a glow in the paper's own colour, dimmed to 0.7 so the tint still
        // shows.
        meshkit::Part(&post->transform(), "Paper", Kind::Sphere, paper, {{0.85f, 2.6f, 0}, {0.6f, 0.8f, 0.6f}, {}, "Lit", glm::vec3(paper) * 0.7f});
        ++i;
    }
    // Placed by hand rather than scattered, and by absolute height: x runs from -6 to 6 in steps
    // of 3 while y alternates between -1.0 and -0.4, well above the floor.
    for (int k = 0; k < 5; ++k)
        meshkit::Part(root, "Firefly" + std::to_string(k), Kind::Sphere, Hex(0xFFF59D),
                      {{-6.0f + 3.0f * k, -1.0f + 0.6f * (k % 2), 8.0f + (k % 3)}, glm::vec3(0.15f), {}, "Unlit"});
}

void Crystals(engine::Transform* root) {
    Floor(root, Hex(0x4B3F78), Hex(0x594C8C));
    int i = 0;
    for (const Spot& s : Spots(41, 13, 8.0f, 16.0f)) {
        engine::GameObject* cluster = Group(root, "Crystal" + std::to_string(i), s, kFloor);
        glm::vec4 c = i % 3 == 0 ? Hex(0x7FE0FF) : i % 3 == 1 ? Hex(0xC08BFF) : Hex(0xFF8AD8);
        glm::vec3 glow = glm::vec3(c) * 0.35f;
        // Spire and shard lean opposite ways from nearly the same foot, and the flat rock below
        // hides where they meet the ground.
        meshkit::Part(&cluster->transform(), "Spire", Kind::Octahedron, c, {{0, 1.8f, 0}, {1.1f, 3.6f, 1.1f}, {0, 0, 6}, "Lit", glow});
        meshkit::Part(&cluster->transform(), "Shard", Kind::Octahedron, c, {{0.8f, 0.9f, 0.2f}, {0.6f, 1.8f, 0.6f}, {0, 0, -20}, "Lit", glow});
        meshkit::Part(&cluster->transform(), "Rock", Kind::Sphere, Hex(0x3B3163), {{0, 0.1f, 0}, {1.8f, 0.6f, 1.6f}});
        ++i;
    }
}

void Desert(engine::Transform* root) {
    Floor(root, Hex(0xEBC98A), Hex(0xE0B974));
    int i = 0;
    for (const Spot& s : Spots(51, 10, 8.5f, 16.0f)) {
        engine::GameObject* g = Group(root, "Cactus" + std::to_string(i), s, kFloor);
        meshkit::Part(&g->transform(), "Stem", Kind::Capsule, Hex(0x3FA34D), {{0, 1.6f, 0}, {0.8f, 1.0f, 0.8f}});
        meshkit::Part(&g->transform(), "ArmL", Kind::Capsule, Hex(0x4CB85A), {{-0.7f, 1.9f, 0}, {0.45f, 0.45f, 0.45f}, {0, 0, 35}});
        if (i % 2) meshkit::Part(&g->transform(), "ArmR", Kind::Capsule, Hex(0x4CB85A), {{0.7f, 1.5f, 0}, {0.45f, 0.4f, 0.45f}, {0, 0, -35}});
        ++i;
    }
    i = 0;
    // These skip Group, so size and yaw go straight into the part. The 0.25 lift is not scaled,
    // and it is less than half the height even of the smallest rock (0.7 * 0.8 / 2 = 0.28), so
    // each stays slightly buried.
    for (const Spot& s : Spots(52, 6, 6.5f, 10.0f))
        meshkit::Part(root, "Rock" + std::to_string(i++), Kind::Sphere, Hex(0xC08A5B),
                      {s.position + glm::vec3(0, kFloor + 0.25f, 0), glm::vec3(1.4f, 0.7f, 1.1f) * s.size, {0, s.yaw, 0}});
    // Its centre is half its height of 7 above the floor, which puts the base on the ground.
    meshkit::Part(root, "Pyramid", Kind::Cone6, Hex(0xE3B36A), {{4.0f, kFloor + 3.5f, 22.0f}, {10, 7, 10}});
    meshkit::Part(root, "Sun", Kind::Sphere, Hex(0xFFE082), {{-10.0f, 9.0f, 40.0f}, glm::vec3(5.0f), {}, "Unlit"});
}

void ToyBox(engine::Transform* root) {
    Floor(root, Hex(0xF3E9FF), Hex(0xE6D8FA));
    const glm::vec4 toy[] = {Hex(0xFF5A5F), Hex(0xFFB400), Hex(0x3C8DF0), Hex(0x3CCB5A), Hex(0xB05CF0)};
    int i = 0;
    for (const Spot& s : Spots(61, 12, 8.0f, 16.0f)) {
        engine::GameObject* g = Group(root, "Toy" + std::to_string(i), s, kFloor);
        switch (i % 3) {
            case 0:  // a stack of blocks
                // Centres at 0.6, 1.8 and 3.0 for blocks 1.2 high, so they touch; each is shifted
                // and twisted a little more than the one below. The colour index wraps: i = 9 uses
                // entries 4, 0 and 1.
                for (int b = 0; b < 3; ++b)
                    meshkit::Part(&g->transform(), "Block" + std::to_string(b), Kind::Cube, toy[(i + b) % 5],
                                  {{0.1f * b, 0.6f + 1.2f * b, 0}, glm::vec3(1.2f), {0, 15.0f * b, 0}});
                break;
            case 1:  // a ring stacker
                meshkit::Part(&g->transform(), "Peg", Kind::Cylinder, Hex(0xFFFFFF), {{0, 1.5f, 0}, {0.3f, 3.0f, 0.3f}});
                // Rings narrow from 2.2 to 1.8 to 1.4 on the way up the peg.
                for (int r = 0; r < 3; ++r)
                    meshkit::Part(&g->transform(), "Ring" + std::to_string(r), Kind::Torus, toy[(i + r) % 5],
                                  {{0, 0.4f + 0.7f * r, 0}, {2.2f - 0.4f * r, 14.0f, 2.2f - 0.4f * r}});
                break;
            default:  // a party cone on a ball
                meshkit::Part(&g->transform(), "Ball", Kind::Sphere, toy[i % 5], {{0, 0.8f, 0}, glm::vec3(1.6f)});
                // The offset of 2 in a list of five keeps the hat from matching the ball. It
                // starts at 1.5, just inside the ball's top at 1.6.
                meshkit::Part(&g->transform(), "Hat", Kind::Cone, toy[(i + 2) % 5], {{0, 2.3f, 0}, {1.0f, 1.6f, 1.0f}});
                break;
        }
        ++i;
    }
}

// The order is the set's number less one; keep the range check in BuildProps in step with the
// length.
const std::function<void(engine::Transform*)> kSets[] = {Meadow, Ruins, Lanterns, Crystals, Desert, ToyBox};

}  // namespace

namespace arena {

engine::GameObject* BuildProps(int n, engine::Transform* parent) {
    // Guards the table lookup below; callers must be ready for null.
    if (n < 1 || n > 6) return nullptr;
    engine::GameObject* root = engine::GameObject::Create("StageProps" + std::to_string(n), parent);
    kSets[n - 1](&root->transform());
    // Runs after the set is built, since it only reaches renderers that already exist.
    for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>(true)) r->receiveShadows = false;
    root->AddComponent<StagePropController>();
    return root;
}

}  // namespace arena
