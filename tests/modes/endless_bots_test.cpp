// Endless bots as the manager arms them: bosses with one fixed blade, normal bots with a drawn wing.
#include "common/FreshRun.h"
#include "modes/EndlessModeBotManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "tops/BotMovement.h"
#include "tops/DrawWing.h"
#include "tops/TopTemplates.h"
#include "tops/WingController.h"
#include <gtest/gtest.h>

namespace {

class EndlessBots : public ::testing::Test {
protected:
    void SetUp() override {
        FreshRun(QV_TEST_ASSETS);
        engine::Physics::Install();
        TopTemplates::RegisterAll();
        manager.ManualInit(false);  // waves keep every bot, so one manager holds both kinds
    }
    void TearDown() override { FreshRun(QV_TEST_ASSETS); }

    static int BladeColliders(engine::GameObject& g) {
        int n = 0;
        for (auto* c : g.GetComponentsInChildren<engine::Collider>(true)) n += c->gameObject().CompareTag("Blade");
        return n;
    }

    EndlessModeBotManager manager;
};

TEST_F(EndlessBots, ABossLosesItsWingAndKeepsOneBladeANormalBotKeepsItsWingAndNoBlade) {
    // Several bosses, so more than one drawn blade id is seen keeping exactly one variant.
    std::vector<BotMovement*> bosses;
    for (int i = 0; i < 6; ++i) bosses.push_back(manager.InstantiateBot(true, 5 * (i + 1)));
    BotMovement* normal = manager.InstantiateBot(false, 4);
    engine::Engine::RunFrame(1.0f / 60.0f);

    for (BotMovement* boss : bosses) {
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->GetComponent<DrawWing>(), nullptr) << boss->gameObject().name;
        EXPECT_EQ(boss->GetComponent<WingController>(), nullptr) << boss->gameObject().name;
        engine::Transform* blades = boss->transform().Find("Blades");
        ASSERT_NE(blades, nullptr);
        ASSERT_EQ(blades->childCount(), 1) << boss->gameObject().name;
        engine::GameObject& blade = blades->GetChild(0)->gameObject();
        EXPECT_TRUE(blade.activeInHierarchy()) << blade.name;
        EXPECT_GE(BladeColliders(blade), 1) << blade.name;
    }

    ASSERT_NE(normal, nullptr);
    auto* wing = normal->GetComponent<DrawWing>();
    ASSERT_NE(wing, nullptr);
    EXPECT_FALSE(wing->WingPoints().empty());
    engine::Transform* blades = normal->transform().Find("Blades");
    EXPECT_TRUE(blades == nullptr || blades->childCount() == 0);
    EXPECT_EQ(BladeColliders(normal->gameObject()), 0);
}

}  // namespace
