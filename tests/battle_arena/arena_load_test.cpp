// Arenas as templates: loading with decorations, points, the on-table flag, bonus fit maths, tunables.
#include "ArenaTestKit.h"
#include "battle/ArenaLayout.h"
#include "battle/BattleDump.h"
#include "battle/MapController.h"
#include "battle/StagePropController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "state/LevelTable.h"
#include "tops/Spinner.h"
#include <set>

using arenatest::ArenaTest;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Arenas : public ArenaTest {};

// Finds the decoration set among the arena's direct children by its name prefix; rfind with
// position 0 can match at the start alone. Gives null for a bare arena. The pointer is borrowed
// from the map and is dead once the map is destroyed.
engine::Transform* Props(MapController* map) {
    for (engine::Transform* c : map->transform().children())
        if (c->gameObject().name.rfind("StageProps", 0) == 0) return c;
    return nullptr;
}

TEST_F(Arenas, EveryArenaTheLeagueTableNamesLoadsWithItsPoints) {
    LevelTable table = LevelTable::Load();
    // A set, because several battles may share an arena and loading it once is enough. Rows the
    // table does not have come back null and are skipped.
    std::set<std::string> names;
    for (int league = 0; league < Quorvane::Config::maxLevel; ++league)
        for (int battle = 0; battle < 3; ++battle)
            if (const auto* row = table.GetSubLevel("DAB", league, battle)) names.insert(row->stage);
    // Without this, an empty table would let the loop below pass without loading anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        MapController* map = MapController::LoadMap(name, 0);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->gameObject().name, name);
        EXPECT_NE(map->TableTransform, nullptr);
        EXPECT_FALSE(map->enemySpawnPoints.empty());
        EXPECT_EQ(MapController::Current(), map);
        // Removed at once rather than left for a later frame, so the next arena loads into a scene
        // without this one.
        engine::GameObject::DestroyImmediate(&map->gameObject());
    }
    EXPECT_TRUE(Events("error").empty());
}

TEST_F(Arenas, DecorationSetRepeatsEverySixLeagues) {
    struct Case {
        int level, set;
    };
    // The set is the level modulo 6, plus 1: level 13 leaves 1 and gives set 2. Level -1 must wrap
    // to set 6, where a plain C++ remainder would be -1 and give 0.
    const Case cases[] = {{0, 1}, {5, 6}, {6, 1}, {13, 2}, {-1, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(MapController::PropsNumberFor(c.level), c.set) << c.level;
        // For a negative level just the number is checked; no arena is loaded for it.
        if (c.level < 0) continue;
        MapController* map = MapController::LoadMap("Stage1", c.level);
        ASSERT_NE(map, nullptr);
        engine::Transform* props = Props(map);
        ASSERT_NE(props, nullptr);
        EXPECT_EQ(props->gameObject().name, "StageProps" + std::to_string(c.set));
        EXPECT_NE(props->gameObject().GetComponent<StagePropController>(), nullptr);
        engine::GameObject::DestroyImmediate(&map->gameObject());
    }
}

TEST_F(Arenas, MissingArenaOrDecorationSetDoesNothingAndSaysSo) {
    EXPECT_EQ(MapController::LoadMap("NoSuchStage", 0), nullptr);
    // The recorder is not cleared in this test, so the expected counts add up: 1, 2, then 3.
    EXPECT_EQ(Events("error").size(), 1u);
    // The cast selects the overload that takes an existing arena, which must cope with null as
    // well.
    EXPECT_EQ(MapController::LoadMap(static_cast<const MapController*>(nullptr), 0), nullptr);
    EXPECT_EQ(Events("error").size(), 2u);


    // Without decoration sets the arena still loads, bare.
    engine::Templates::Clear();
    std::string error;
    auto layout = ArenaLayout::Parse("Bare", "{}", error);
    ASSERT_TRUE(layout) << error;
    // The layout is copied into the lambda, so the registered template does not depend on the
    // local variable.
    engine::Templates::Register("Prefabs/Levels/Bare", [s = *layout](engine::Transform* p) { return arena::Build(s, p); });
    MapController* map = MapController::LoadMap("Bare", 2);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(Props(map), nullptr);
    // The third error is about the decoration set that could not be found; the arena itself
    // loaded.
    EXPECT_EQ(Events("error").size(), 3u);
}

TEST_F(Arenas, APreviewArenaCanBeBuiltAgainFromItsInstance) {
    MapController* preview = MapController::LoadMap("Stage5", 0);
    ASSERT_NE(preview, nullptr);
    MapController* again = MapController::LoadMap(preview, 1);
    ASSERT_NE(again, nullptr);
    // The preview has not been destroyed, so both arenas exist here and different pointers do mean
    // different objects.
    EXPECT_NE(again, preview);
    EXPECT_EQ(again->gameObject().name, "Stage5");
}

TEST_F(Arenas, PointLookupsGiveNothingOutsideTheirLists) {
    MapController* map = MapController::LoadMap("Stage3", 0);
    ASSERT_NE(map, nullptr);
    // Three points make 0 to 2 the valid indexes. Both 3 and -1 must give null instead of reading
    // past the list.
    ASSERT_EQ(map->enemySpawnPoints.size(), 3u);
    EXPECT_EQ(map->GetEnemySpawnPoint(2), map->enemySpawnPoints[2]);
    EXPECT_EQ(map->GetEnemySpawnPoint(3), nullptr);
    EXPECT_EQ(map->GetEnemySpawnPoint(-1), nullptr);
    EXPECT_EQ(map->GetEnemyTargetPos(7), nullptr);
    EXPECT_NE(map->GetRandomEnemyTargetPos(), nullptr);
    // With the list emptied, a random pick has no valid index to draw and must give null.
    map->enemyTargetPositions.clear();
    EXPECT_EQ(map->GetRandomEnemyTargetPos(), nullptr);
}

TEST_F(Arenas, ATopOnTheTableIsFlaggedAndLosesTheFlagWhenItLeaves) {
    // Installed here because the fixture does not do it; TearDown shuts it down again.
    engine::Physics::Install();
    MapController* map = MapController::LoadMap("Stage1", 0);
    ASSERT_NE(map, nullptr);
    engine::GameObject* top = engine::GameObject::Create("PlayerTop");
    top->tag = "Player";
    top->transform().setPosition({0, 0.6f, 0});
    auto* spinner = top->AddComponent<Spinner>();
    top->AddComponent<engine::SphereCollider>(glm::vec3(0.0f), 0.3f);
    top->AddComponent<engine::Rigidbody>();
    // A third of a second for the top to drop onto the table and be noticed.
    Frames(20);
    EXPECT_TRUE(spinner->insideTable);
    top->transform().setPosition({30, 0.6f, 0});
    // Clears the speed gained so far, so that the move alone takes the top off the table.
    top->GetComponent<engine::Rigidbody>()->setVelocity(glm::vec3(0.0f));
    Frames(5);
    EXPECT_FALSE(spinner->insideTable);
}

TEST_F(Arenas, BonusStageThresholdFollowsTheTwoTableFormulas) {
    struct Case {
        float s;
        bool rock;
        float t;
    };
    // The two formulas differ in shape. With rock, the threshold grows by 2.5 from 1.0 to 1.5 and
    // by 2.25 from 1.5 to 2.0; without it, both steps are 2.4 within the tolerance.
    const Case cases[] = {
        {1.0f, true, 2.6f}, {1.5f, true, 5.1f}, {2.0f, true, 7.35f},
        {1.0f, false, 2.4f}, {1.5f, false, 4.8f}, {2.0f, false, 4.8f + 2.3999996f},
    };
    for (const Case& c : cases) EXPECT_NEAR(MapController::BonusStageThreshold(c.s, c.rock), c.t, 1e-4f) << c.s << c.rock;
}

TEST_F(Arenas, DecorationsFollowTheShowPropsSetting) {
    MapController* map = MapController::LoadMap("Stage4", 3);
    ASSERT_NE(map, nullptr);
    // One frame runs before the setting is touched, so the decoration's components have had a
    // chance to start.
    Frames(1);
    engine::Transform* props = Props(map);
    ASSERT_NE(props, nullptr);
    // Counts the enabled renderers using the same query as the total below, so the two numbers can
    // be compared.
    auto shown = [&] {
        int on = 0;
        for (auto* r : props->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) on += r->enabled();
        return on;
    };
    int all = static_cast<int>(props->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true).size());
    EXPECT_GT(all, 0);
    EXPECT_EQ(shown(), all);
    Data::IsShowStageProp(false);
    // No frame runs between the setting and this check, so the change has to reach the renderers
    // within the call.
    EXPECT_EQ(shown(), 0);
    Data::IsShowStageProp(true);
    EXPECT_EQ(shown(), all);
}

TEST_F(Arenas, TunablesKeepDefaultsForWhatIsLeftOutAndRefuseWrongKinds) {
    std::string error;
    auto layout = ArenaLayout::Parse("Plain", R"({"table": {"radius": 5.5, "top": "#FF0000"}})", error);
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->table.radius, 5.5f);
    // The text has no alpha, which is filled in as 1.
    EXPECT_EQ(layout->table.top, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(layout->table.thickness, ArenaLayout{}.table.thickness);
    EXPECT_TRUE(layout->fans.empty());

    // In order: text that is not JSON, a string where a number belongs, a point with two numbers,
    // a radius of zero, and a fan without a position.
    const char* bad[] = {
        "{not json",
        R"({"table": {"radius": "big"}})",
        R"({"spawnPoints": [[1, 2]]})",
        R"({"table": {"radius": 0}})",
        R"({"fans": [{"direction": 1}]})",  // a fan needs its position
    };
    for (const char* text : bad) {
        // Emptied first, so the name found below comes from this parse and not from the one
        // before.
        error.clear();
        EXPECT_FALSE(ArenaLayout::Parse("Bad", text, error)) << text;
        EXPECT_NE(error.find("Bad"), std::string::npos);
    }
    // A colour that is not "#RRGGBB" keeps the default colour.
    layout = ArenaLayout::Parse("Odd", R"({"table": {"top": "#12ZZ00"}})", error);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->table.top, ArenaLayout{}.table.top);
}

TEST_F(Arenas, DumpNamesTheArena) {
    EXPECT_TRUE(BattleDumpJson()["arena"].is_null());
    MapController::LoadMap("Stage6", 0);
    nlohmann::json j = BattleDumpJson();
    EXPECT_EQ(j["arena"], "Stage6");
    // The fixture creates no battle camera. Indexing a non-const json with a missing key also
    // yields null, so this holds whether the key is null or absent.
    EXPECT_TRUE(j["camera"].is_null());
}

}  // namespace
