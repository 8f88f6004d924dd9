// Shared set-up of the combat tests: a headless engine with physics, a fake battle and top builders.
#pragma once
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/RemoteConfig.h"
#include "platform/store/KeyValueStore.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "tops/BattleHost.h"
#include "tops/BotMovement.h"
#include "tops/EnemyPattern.h"
#include "tops/Hit.h"
#include "common/FreshRun.h"
#include "platform/core/Services.h"
#include "tops/PlayerMovement.h"
#include "tops/Spinner.h"
#include "tops/Turn.h"
#include "tops/Upgrade.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

// Lets combat tests run the real top components in a headless engine while a settable fake answers
// their questions about the battle. TopsTest binds its host as the BattleHost service during
// set-up, and MakeTop then builds players and bots from components and lists the bots with that
// host. The overrides read the public fields on every call, so a test can change the battle
// midway. Frames moves the engine on, and TopParts gives the test direct access to the pieces it
// built.
struct FakeHost : BattleHost {
    bool started = true;
    bool ended = false;
    bool endless = false;
    bool finalBattle = false;
    bool hasRow = true;
    LeagueData::SubLevelData row;
    std::vector<BotMovement*> bots;
    std::vector<engine::GameObject*> zones;

    bool IsStart() const override { return started; }
    bool isEnded() const override { return ended; }
    bool IsEndlessMode() const override { return endless; }
    // A bot's index is its place in the order of building, so the second one gets 1; a bot that
    // was never listed gets -1.
    int IndexOfBot(const BotMovement* b) const override {
        auto it = std::find(bots.begin(), bots.end(), b);
        return it == bots.end() ? -1 : static_cast<int>(it - bots.begin());
    }
    std::vector<engine::GameObject*> EnemyTargetPositions() const override { return zones; }
    // The pointer leads to the host's own row, so later edits by a test show through it without
    // another call.
    const LeagueData::SubLevelData* SubLevel() const override { return hasRow ? &row : nullptr; }
    bool IsFinalBattle() const override { return finalBattle; }
    float tableRadius = 0.0f;
    float TableRadius() const override { return tableRadius; }
};

// Plain pointers to objects the engine created; nothing here owns or frees them. MakeTop sets
// either player or bot, never both, and the wings stay empty unless pieces were asked for.
struct TopParts {
    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Collider* bodyCollider = nullptr;
    std::vector<engine::Collider*> wings;
    Spinner* spinner = nullptr;
    Hit* hit = nullptr;
    Upgrade* upgrade = nullptr;
    PlayerMovement* player = nullptr;
    BotMovement* bot = nullptr;
};

class TopsTest : public ::testing::Test {
protected:
    FakeHost host;

    void SetUp() override {
        FreshRun(QV_TEST_ASSETS);
        engine::Input::Install();
        engine::Input::Reset();
        engine::Physics::Install();
        // Patterns are cached statically, so without this one test's patterns could reach the
        // next.
        EnemyPattern::ClearCache();
        engine::Services::Bind<BattleHost>(&host);
    }
    void TearDown() override {
        engine::Input::Reset();
        FreshRun(QV_TEST_ASSETS);
    }

    static void Frames(int n) {
        // The step is fixed at 1/60 s, so 60 frames are one simulated second however long they
        // really take.
        for (int i = 0; i < n; ++i) engine::Engine::RunFrame(1.0f / 60.0f);
    }
    static void Param(const std::string& key, const std::string& value) {
        std::string error;
        // A failed ASSERT leaves only this helper, not the calling test, which runs on with the
        // parameter unset.
        ASSERT_TRUE(Quorvane::DataConfig::SetLocalFromText(key, value, error)) << error;
    }

    // A top: a body cylinder with a tip, and wingCount wing pieces in a "Wing Right" child.
    TopParts MakeTop(const std::string& tag, glm::vec3 at, int wingCount = 0) {
        TopParts t;
        t.root = engine::GameObject::Create(tag == "Player" ? "PlayerTop" : "BotTop");
        t.root->tag = tag;
        t.root->transform().setPosition(at);
        t.body = t.root->AddComponent<engine::Rigidbody>();
        // Without gravity a top keeps its height, so no table is needed under it.
        t.body->setUseGravity(false);
        engine::GameObject* bodyObj = engine::GameObject::Create("Body", &t.root->transform());
        bodyObj->tag = "Body";
        t.bodyCollider = bodyObj->AddComponent<engine::CylinderCollider>(glm::vec3(0.0f), 0.5f, 0.4f);
        if (wingCount > 0) {
            engine::GameObject* wing = engine::GameObject::Create("Wing Right", &t.root->transform());
            for (int i = 0; i < wingCount; ++i) {
                engine::GameObject* piece = engine::GameObject::Create("Point", &wing->transform());
                piece->tag = "Wing";
                // Pieces sit 0.1 apart along x: four of them are at 0.6, 0.7, 0.8 and 0.9.
                piece->transform().setLocalPosition({0.6f + 0.1f * i, 0.0f, 0.0f});
                t.wings.push_back(piece->AddComponent<engine::SphereCollider>(glm::vec3(0.0f), 0.05f));
            }
        }
        t.spinner = t.root->AddComponent<Spinner>();
        // Set by hand, as no table reports the top inside; a bot gives chase only while both tops
        // have it.
        t.spinner->insideTable = true;
        t.root->AddComponent<Turn>();
        if (tag == "Player") t.player = t.root->AddComponent<PlayerMovement>();
        else t.bot = t.root->AddComponent<BotMovement>();
        t.hit = t.root->AddComponent<Hit>();
        t.upgrade = t.root->AddComponent<Upgrade>();
        // Listing the bot is what gives it an index at the host, so a test that rebuilds its tops
        // has to empty this list first.
        if (t.bot) host.bots.push_back(t.bot);
        return t;
    }
};
