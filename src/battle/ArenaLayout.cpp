// Reading arena tunables from JSON.
#include "battle/ArenaLayout.h"
#include "battle/MeshKit.h"
#include "platform/core/Log.h"
#include "state/JsonFields.h"
#include <nlohmann/json.hpp>
#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <stdexcept>

namespace {

using nlohmann::json;
// Reads one arena's JSON text into an ArenaLayout that starts out with its defaults. Parse goes
// through the sections while the small readers overwrite a field only when its key is present, so
// a short text still gives a whole arena. Counts out of range are pulled to the nearest limit and
// logged. Malformed vectors, empty grids and too small a table throw instead, and the catch in
// Parse turns that into an error text.
constexpr int kMaxParts = 256;

glm::vec3 Vec3(const json& j) {
    if (!j.is_array() || j.size() != 3) throw std::runtime_error("expected [x, y, z], got " + j.dump());
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// An empty array gives an empty list, but one bad entry rejects the whole list, since the
// exception from Vec3 passes straight through.
std::vector<glm::vec3> Points(const json& j) {
    std::vector<glm::vec3> out;
    for (const json& p : j) out.push_back(Vec3(p));
    return out;
}

// A missing key leaves out untouched, which is how the struct's defaults survive.
template <class T>
void Read(const json& j, const char* key, T& out) {
    if (j.contains(key)) JsonNumber::ReadMember(j, key, out, out);
}

// Each of these builds one mesh part a unit; a count past the cap is an authoring slip, not a
// request for millions of parts.
void ReadCount(const json& j, const char* key, int& out, int lo, int hi) {
    // Blades of 0 with limits 1..256 become 1, and 1000 becomes 256, each with a log line. The
    // arena still loads.
    Read(j, key, out);
    int kept = std::clamp(out, lo, hi);
    if (kept != out) engine::Log("arena: '" + std::string(key) + "' of " + std::to_string(out) + " is outside " +
                                 std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(kept));
    out = kept;
}

// The present colour goes in as the fallback; a value that is not a string throws and rejects the
// arena.
void ReadColour(const json& j, const char* key, glm::vec4& out) {
    if (j.contains(key)) out = meshkit::ParseColour(j.at(key).get<std::string>(), out);
}

}  // namespace

// The layout is a local until the final return, so a failure halfway never hands out a partly
// filled one. The error text is written only on failure.
std::optional<ArenaLayout> ArenaLayout::Parse(const std::string& name, const std::string& text, std::string& error) {
    try {
        json j = json::parse(text);
        ArenaLayout s;
        s.name = name;
        if (j.contains("table")) {
            const json& t = j.at("table");
            Read(t, "radius", s.table.radius);
            Read(t, "thickness", s.table.thickness);
            // Not checked here: the builder makes a round table for anything but 6 or 8.
            Read(t, "sides", s.table.sides);
            Read(t, "edgeWidth", s.table.edgeWidth);
            Read(t, "shader", s.table.shader);
            Read(t, "friction", s.table.friction);
            ReadCount(t, "rings", s.table.rings, 0, kMaxParts);
            ReadColour(t, "top", s.table.top);
            ReadColour(t, "edge", s.table.edge);
            ReadColour(t, "rim", s.table.rim);
            ReadColour(t, "pedestal", s.table.pedestal);
        }
        if (j.contains("spawnPoints")) s.spawnPoints = Points(j.at("spawnPoints"));
        if (j.contains("targetPoints")) s.targetPoints = Points(j.at("targetPoints"));
        if (j.contains("fanData")) {
            Read(j.at("fanData"), "rotationTime", s.fanRotationTime);
            Read(j.at("fanData"), "scale", s.fanScale);
        }
        for (const json& f : j.value("fans", json::array())) {
            Fan fan;
            // Position is the one member a fan or pusher must have; at() throws without it.
            fan.position = Vec3(f.at("position"));
            Read(f, "direction", fan.direction);
            ReadCount(f, "blades", fan.blades, 1, kMaxParts);
            Read(f, "length", fan.length);
            ReadColour(f, "colour", fan.colour);
            s.fans.push_back(fan);
        }
        for (const json& p : j.value("pushers", json::array())) {
            Pusher pusher;
            pusher.position = Vec3(p.at("position"));
            Read(p, "radius", pusher.radius);
            Read(p, "pow", pusher.pow);
            Read(p, "coolTime", pusher.coolTime);
            Read(p, "awakingTime", pusher.awakingTime);
            Read(p, "forceMode", pusher.forceMode);
            Read(p, "towardsCentre", pusher.towardsCentre);
            Read(p, "hitAndOneAwake", pusher.hitAndOneAwake);
            ReadColour(p, "colour", pusher.colour);
            s.pushers.push_back(pusher);
        }
        if (j.contains("fallingPieces")) {
            const json& f = j.at("fallingPieces");
            ReadCount(f, "count", s.falling.count, 0, kMaxParts);
            Read(f, "ringWidth", s.falling.ringWidth);
            ReadColour(f, "colour", s.falling.colour);
        }
        // Named because items() refers to the object it is called on; a temporary would be gone
        // before the loop body ran.
        const json grids = j.value("grids", json::object());
        for (const auto& [gridName, g] : grids.items()) {
            Grid grid;
            grid.name = gridName;
            // Listed points come first and rings are appended after them, so a grid may use both,
            // and this order decides the builder's point numbers.
            if (g.contains("points")) grid.points = Points(g.at("points"));
            for (const json& r : g.value("rings", json::array())) {
                float radius = 0.0f, phase = 0.0f, y = 0.0f;
                int count = 1;
                Read(r, "radius", radius);
                Read(r, "phase", phase);
                Read(r, "y", y);
                ReadCount(r, "count", count, 1, kMaxParts);
                for (int k = 0; k < count; ++k) {
                    // Starts on +z and turns towards +x: radius 2, count 4 and phase 0 give (0, y,
                    // 2), then (2, y, 0). Phase is in degrees.
                    const float a = glm::radians(phase + 360.0f * static_cast<float>(k) / static_cast<float>(count));
                    grid.points.push_back({radius * std::sin(a), y, radius * std::cos(a)});
                }
            }
            if (grid.points.empty()) throw std::runtime_error("grid '" + gridName + "' has no points");
            s.grids.push_back(std::move(grid));
        }
        if (j.contains("cameraPositionCorrection")) s.cameraPositionCorrection = Vec3(j.at("cameraPositionCorrection"));
        // Written as a negation so that NaN fails too; exactly 0.5 is also refused.
        if (!(s.table.radius > 0.5f)) throw std::runtime_error("table radius must be above 0.5");
        return s;
    } catch (const std::exception& e) {
        error = "arena '" + name + "': " + e.what();
        return std::nullopt;
    }
}
