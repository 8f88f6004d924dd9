// The engine's object pool: reuse of parked objects, the spawn and despawn callbacks, foreign and destroyed objects.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Sends one object template through the pool and judges the pool by two sets of counters. The
// registered builder counts its calls, which tells a reused object from a newly built one, and
// each built object carries a component that counts its spawn and despawn callbacks. Pool,
// templates, engine and scenes are static state shared by all the tests, so the fixture resets
// them and registers the template again before each one.
struct Counted : Component, Poolable {
    int spawned = 0, despawned = 0;
    void OnSpawned() override { ++spawned; }
    void OnDespawned() override { ++despawned; }
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::Reset();
        Templates::Clear();
        ObjectPool::Clear();
        // One test lowers this static limit to 2, so each set-up puts 64 back.
        ObjectPool::maxParked = 64;
        Templates::Register("Test/Shot", [this](Transform* p) {
            ++built;
            GameObject* g = GameObject::Create("Shot", p);
            g->AddComponent<Counted>();
            return g;
        });
    }
    // The registered builder holds a pointer to this fixture, so it has to be dropped before the
    // fixture is gone.
    void TearDown() override {
        ObjectPool::Clear();
        Templates::Clear();
    }
    static void Frame() { Engine::RunFrame(1.0f / 60.0f); }
    int built = 0;
};

TEST_F(PoolTest, AParkedObjectIsHandedOutAgainPlacedAndActive) {
    GameObject* a = ObjectPool::Spawn("Test/Shot", {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(ObjectPool::IsSpawned(a));
    ObjectPool::Despawn(a);
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_EQ(ObjectPool::ParkedCount("Test/Shot"), 1u);
    GameObject* b = ObjectPool::Spawn("Test/Shot", {4, 5, 6}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(b, a);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_EQ(b->transform().position(), glm::vec3(4, 5, 6));
    EXPECT_EQ(b->transform().parent(), nullptr);
    auto* c = b->GetComponent<Counted>();
    // The counters live in the object itself: 2 and 1 show that the same component went through
    // spawn, despawn and spawn again.
    EXPECT_EQ(c->spawned, 2);
    EXPECT_EQ(c->despawned, 1);
}

TEST_F(PoolTest, DespawningTwiceParksOnceAndAForeignObjectIsDestroyed) {
    GameObject* a = ObjectPool::Spawn("Test/Shot", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ObjectPool::Despawn(a);
    ObjectPool::Despawn(a);
    // A second entry for the same object would let two later spawns hand it to two owners.
    EXPECT_EQ(ObjectPool::ParkedCount("Test/Shot"), 1u);
    EXPECT_EQ(a->GetComponent<Counted>()->despawned, 1);
    GameObject* stranger = GameObject::Create("Stranger");
    ObjectPool::Despawn(stranger);
    EXPECT_TRUE(stranger->destroyed());
}

TEST_F(PoolTest, AnObjectDestroyedOutsideThePoolIsNeverHandedOut) {
    GameObject* a = ObjectPool::Spawn("Test/Shot", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ObjectPool::Despawn(a);
    GameObject::Destroy(a);
    Frame();
    EXPECT_EQ(ObjectPool::ParkedCount("Test/Shot"), 0u);
    GameObject* b = ObjectPool::Spawn("Test/Shot", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(b, nullptr);
    // The second build proves that the destroyed object was passed over.
    EXPECT_EQ(built, 2);
    EXPECT_EQ(ObjectPool::SpawnedCount("Test/Shot"), 1u);
}

TEST_F(PoolTest, ParkingStopsAtTheLimitAndAMissingTemplateGivesNothing) {
    ObjectPool::maxParked = 2;
    std::vector<GameObject*> out;
    for (int i = 0; i < 4; ++i) out.push_back(ObjectPool::Spawn("Test/Shot", {0, 0, 0}, glm::quat(1, 0, 0, 0)));
    for (GameObject* g : out) ObjectPool::Despawn(g);
    EXPECT_EQ(ObjectPool::ParkedCount("Test/Shot"), 2u);
    // Objects are despawned in order, so out[0] and out[1] take the two places and out[3] finds
    // them full.
    EXPECT_TRUE(out[3]->destroyed());
    EXPECT_EQ(ObjectPool::Spawn("Test/None", {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
}

}  // namespace
