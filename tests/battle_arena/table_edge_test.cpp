// The table's edge: a top whose tip has gone over it falls off; one whose tip is still on the table stands.
#include "ArenaTestKit.h"
#include "battle/ArenaLayout.h"
#include "battle/MapController.h"
#include "platform/core/Templates.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tops/TopTemplates.h"
#include <cmath>
#include <glm/gtc/constants.hpp>

using arenatest::ArenaTest;

namespace {

class TableEdge : public ArenaTest {
protected:
    // The table's edge along the direction at angle a: the radius, or the apothem on a faceted table's
    // side (its corners sit at multiples of a full turn / sides).
    static float EdgeAt(const ArenaLayout::Table& t, float a) {
        if (t.sides == 0) return t.radius;
        const float sector = glm::two_pi<float>() / static_cast<float>(t.sides);
        const float off = std::fmod(a, sector) - sector * 0.5f;
        return t.radius * std::cos(sector * 0.5f) / std::cos(off);
    }
};

// A top that slid over the edge slowly once stayed there for good: its tip below the surface against
// the table's side, its flat disc resting on the edge, its centre beyond it. The bots only chase tops on
// the table, and a finger pulling it home only pressed the tip harder against the side, so the battle
// never ended. The cases start in that pose (heights and distances from the league-28 runs), the last
// one at standing height.
TEST_F(TableEdge, ATopHangingOverTheEdgeFallsOffOrIsPulledBackButNeverStaysThere) {
    struct Case {
        const char* arena;
        float angle;   // direction from the centre, radians
        float beyond;  // the top's centre past the edge (negative: inside)
        float height;  // of the top's origin; it stands at 0.42
        bool pulled;   // a finger swipes it toward the centre while it is near the rim
    };
    const float side8 = glm::pi<float>() / 8.0f, side6 = glm::pi<float>() / 6.0f;
    const Case cases[] = {
        {"Stage3", 0.4f, 0.11f, 0.11f, false},  // round: the hang seen in league 28
        {"Stage3", 2.0f, 0.3f, 0.11f, false},
        {"Stage3", 0.4f, 0.11f, 0.11f, true},
        {"Stage3", 2.0f, 0.3f, 0.11f, true},
        {"Stage2", side8, 0.05f, 0.11f, false},  // octagon, across a side
        {"Stage2", side8, 0.3f, 0.11f, true},
        {"Stage2", 0.0f, 0.2f, 0.11f, false},    // octagon, over a corner
        {"Stage5", side6, 0.2f, 0.11f, false},   // hexagon
        {"Stage3", 0.4f, 0.11f, 0.43f, false},   // the tip just past the edge, still at standing height
    };
    TopTemplates::RegisterAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arena) + " angle " + std::to_string(c.angle) + " beyond " + std::to_string(c.beyond) +
                     (c.pulled ? " pulled home" : ""));
        engine::Physics::Install();
        std::string error;
        auto text = engine::Resources::LoadText(std::string("Data/Arenas/") + c.arena);
        ASSERT_TRUE(text);
        auto layout = ArenaLayout::Parse(c.arena, *text, error);
        ASSERT_TRUE(layout) << error;
        const float edge = EdgeAt(layout->table, c.angle);
        MapController* map = MapController::LoadMap(c.arena, 0);
        ASSERT_NE(map, nullptr);
        engine::GameObject* top = engine::Instantiate("Prefabs/Bots/Bot 3");
        ASSERT_NE(top, nullptr);
        const glm::vec3 out{std::cos(c.angle), 0.0f, std::sin(c.angle)};
        top->transform().setPosition(out * (edge + c.beyond) + glm::vec3(0, c.height, 0));
        auto* body = top->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        body->setVelocity(glm::vec3(0.0f));
        for (int i = 0; i < 5 * 60; ++i) {
            // A player steering home near the rim: a swipe of about 4 units a second toward the centre
            // spread over 7 frames, four swipes a second, as the skilled autoplay swipes.
            const glm::vec3 p = top->transform().position();
            if (c.pulled && i % 15 < 7 && glm::length(glm::vec2(p.x, p.z)) > edge - 1.0f)
                body->AddForce(-glm::normalize(glm::vec3(p.x, 0.0f, p.z)) * 0.57f, engine::ForceMode::VelocityChange);
            Frames(1);
        }
        const glm::vec3 at = top->transform().position();
        const float r = glm::length(glm::vec2(at.x, at.z));
        const bool fell = at.y < -1.0f;
        const bool standsOnTable = at.y > 0.35f && r < EdgeAt(layout->table, std::atan2(at.z, at.x) + glm::two_pi<float>());
        EXPECT_TRUE(fell || standsOnTable) << "the top rests at height " << at.y << ", " << r - edge << " past the edge";
        if (!c.pulled) {
            EXPECT_TRUE(fell) << "nothing holds it";
        }
        engine::GameObject::Destroy(top);
        engine::GameObject::Destroy(&map->gameObject());
        Frames(1);
        engine::Physics::Shutdown();
    }
}

}  // namespace
