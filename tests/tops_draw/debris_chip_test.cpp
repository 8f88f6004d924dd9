// Wing chips fly and land without the physics world: how high a throw goes, where it comes to rest, the void.
#include "DrawFixture.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "tops/DebrisChip.h"
#include "tops/Layers.h"
#include <algorithm>

using engine::GameObject;

namespace {

class DebrisChipTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        // A table ten wide whose top is at height 0, and a post on it whose top is at 0.5.
        GameObject* table = GameObject::Create("Table");
        table->layer = Layers::Table;
        table->transform().setPosition({0.0f, -0.5f, 0.0f});
        table->transform().setLocalScale({10.0f, 1.0f, 10.0f});
        table->AddComponent<engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(1.0f));
        GameObject* post = GameObject::Create("Post");
        post->transform().setPosition({3.0f, 0.25f, 0.0f});
        post->transform().setLocalScale({1.0f, 0.5f, 1.0f});
        post->AddComponent<engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(1.0f));
        // Triggers and wings are no ground: a chip falls through the table's volume and a wing hull.
        GameObject* volume = GameObject::Create("Volume");
        volume->layer = Layers::TableVolume;
        volume->transform().setPosition({0.0f, 0.5f, 0.0f});
        volume->AddComponent<engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(12.0f, 1.0f, 12.0f))->setIsTrigger(true);
        Frames(2);  // one physics step puts them in the world
    }

    static DebrisChip* Chip(glm::vec3 at, float scale = 0.05f) {
        GameObject* go = GameObject::Create("Chip");
        go->layer = Layers::Debris;
        go->transform().setPosition(at);
        go->transform().setLocalScale(glm::vec3(scale));
        return go->AddComponent<DebrisChip>();
    }
};

TEST_F(DebrisChipTest, AThrownChipRisesAsTheForceSaysAndSettlesOnWhatIsBelowIt) {
    struct Case {
        const char* where;
        glm::vec3 start;
        float force;
        float restY;  // the surface below plus half the chip
    };
    const float g = -engine::Physics::gravity().y;
    for (const Case& c : {Case{"table", {0.0f, 0.6f, 0.0f}, 400.0f, 0.025f},
                          Case{"table, dropped", {-2.0f, 0.6f, 1.0f}, 0.0f, 0.025f},
                          Case{"post", {3.0f, 0.9f, 0.0f}, 350.0f, 0.525f}}) {
        const int bodies = engine::Physics::CurrentStats().bodies;
        DebrisChip* chip = Chip(c.start);
        chip->Throw(c.force, 1.0f);
        float peak = c.start.y;
        for (int i = 0; i < 240 && !chip->Resting(); ++i) {
            Frames();
            peak = std::max(peak, chip->transform().position().y);
        }
        const float v = c.force * engine::Time::fixedDeltaTime;
        EXPECT_NEAR(peak - c.start.y, v * v / (2.0f * g), 0.05f + 0.05f * v * v / (2.0f * g)) << c.where;
        EXPECT_TRUE(chip->Resting()) << c.where;
        EXPECT_NEAR(chip->transform().position().y, c.restY, 1e-4f) << c.where;
        EXPECT_NEAR(chip->transform().position().x, c.start.x, 1e-4f) << c.where;
        EXPECT_EQ(engine::Physics::CurrentStats().bodies, bodies) << c.where;
        GameObject::Destroy(&chip->gameObject());
        Frames();
    }
}

TEST_F(DebrisChipTest, AChipPastTheRimFallsIntoTheVoid) {
    DebrisChip* chip = Chip({7.0f, 0.6f, 0.0f});
    chip->Throw(400.0f, 1.0f);
    Frames(180);
    EXPECT_FALSE(chip->HasGround());
    EXPECT_FALSE(chip->Resting());
    EXPECT_LT(chip->transform().position().y, -1.0f);
}

}  // namespace
