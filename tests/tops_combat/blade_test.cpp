// Blade-type bots' fixed blades: the authored table, the arm outline, and the variants every bot template carries.
#include "TopsFixture.h"
#include "platform/physics/Collider.h"
#include "tops/BladeTemplates.h"
#include "tops/TopTemplates.h"
#include <glm/geometric.hpp>

namespace {

using Blades = TopsTest;

// Checks how blade rows are read, the arm outline made from each row, and the blade variants that
// bot templates carry. Shipped rows come from All and hand-written ones from Parse, while
// ArmOutline turns a row into points around the top's axis. The last test registers the templates,
// creates a bot for each blade id and has KeepVariant leave one blade on it. Ids start at 1 and
// match the names Blade1, Blade2 and so on; -1 keeps none.
TEST_F(Blades, TheShippedTableHasTheTenBlades) {
    const auto& all = BladeTemplates::All();
    ASSERT_EQ(all.size(), 10u);
    for (const auto& b : all) {
        EXPECT_FALSE(b.name.empty());
        EXPECT_GE(b.arms, 1);
        EXPECT_GT(b.reach, BladeTemplates::kRootRadius);
    }
}

TEST_F(Blades, RowsThatDoNotReadAreSkippedAndNumbersKeptInRange) {
    const auto blades = BladeTemplates::Parse(R"({"blades": [
        {"name": "A", "arms": 3, "reach": 0.9, "width": 0.2, "sweep": 10, "steel": "#FFFFFF", "accent": "#FF0000"},
        7,
        {"name": "B", "arms": 40, "reach": 9, "width": -1, "sweep": "x", "steel": "white"}
    ]})");
    // The bare 7 is dropped, so three list items give two blades.
    ASSERT_EQ(blades.size(), 2u);
    EXPECT_EQ(blades[0].arms, 3);
    EXPECT_FLOAT_EQ(blades[0].accent.r, 1.0f);
    EXPECT_FLOAT_EQ(blades[0].accent.g, 0.0f);
    // Numbers out of range are moved to the nearest limit: 40 arms become 8, a reach of 9 becomes
    // 1.4 and a width of -1 becomes 0.04. A value of the wrong type, like the sweep "x", takes the
    // default instead.
    EXPECT_EQ(blades[1].arms, 8);
    EXPECT_FLOAT_EQ(blades[1].reach, 1.4f);
    EXPECT_FLOAT_EQ(blades[1].width, 0.04f);
    EXPECT_FLOAT_EQ(blades[1].sweep, BladeTemplates::Blade{}.sweep);
    EXPECT_TRUE(BladeTemplates::Parse("not json").empty());
    EXPECT_TRUE(BladeTemplates::Parse(R"({"blades": 3})").empty());
}

TEST_F(Blades, AnArmRunsFromInsideTheDiscToItsReach) {
    for (const auto& b : BladeTemplates::All()) {
        const auto outline = BladeTemplates::ArmOutline(b);
        ASSERT_GE(outline.size(), 6u);
        // The start values lie beyond any real point, so the first point of the outline replaces
        // both.
        float far = 0.0f, near = 10.0f;
        for (const glm::vec2& p : outline) {
            far = std::max(far, glm::length(p));
            near = std::min(near, glm::length(p));
        }
        EXPECT_NEAR(far, b.reach, 0.02f) << b.name;
        EXPECT_LT(near, 0.46f) << b.name << ": the root must start under the disc's rim";
    }
}

TEST_F(Blades, EveryBotCarriesTheVariantsFirstAndTheKeptOneHasBladeColliders) {
    // The templates have to be registered before Instantiate can find them by path.
    TopTemplates::RegisterAll();
    auto bladeColliders = [](engine::GameObject& g) {
        int n = 0;
        for (auto* c : g.GetComponentsInChildren<engine::Collider>(true)) n += c->gameObject().CompareTag("Blade");
        return n;
    };
    for (int id = 1; id <= BladeTemplates::kBladeCount; ++id) {
        engine::GameObject* bot = engine::Instantiate("Prefabs/Bots/Bot 1");
        ASSERT_NE(bot, nullptr);
        ASSERT_GT(bot->transform().childCount(), 0);
        engine::Transform* root = bot->transform().GetChild(0);
        EXPECT_EQ(root->gameObject().name, "Blades");
        ASSERT_EQ(root->childCount(), 10);
        // All variants start switched off, so the kept one being active further down shows that
        // KeepVariant switched it on.
        for (engine::Transform* v : root->children()) EXPECT_FALSE(v->gameObject().activeSelf()) << v->gameObject().name;
        engine::GameObject* kept = BladeTemplates::KeepVariant(bot, id);
        ASSERT_NE(kept, nullptr) << id;
        EXPECT_EQ(kept->name, "Blade" + std::to_string(id));
        EXPECT_TRUE(kept->activeInHierarchy());
        EXPECT_GE(bladeColliders(*kept), 1) << kept->name;
        // Equal counts on the whole bot and on the kept blade mean that no collider of the other
        // nine is left to be found.
        EXPECT_EQ(bladeColliders(*bot), bladeColliders(*kept)) << "only the kept blade is on the bot";
        engine::GameObject::Destroy(bot);
    }
    engine::GameObject* plain = engine::Instantiate("Prefabs/Bots/Bot 1");
    EXPECT_EQ(BladeTemplates::KeepVariant(plain, -1), nullptr);
    EXPECT_EQ(bladeColliders(*plain), 0);
    // Only bots carry blades; the player's template has no such child.
    engine::GameObject* player = engine::Instantiate("Prefabs/Tops/Top1");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->transform().Find("Blades"), nullptr);
}

}  // namespace
