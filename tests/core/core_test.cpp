// Engine core: lifecycle order, deferred destroy, scenes, time scale and routines.
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/Engine.h"
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {
// Drives the engine by hand, one frame at a time, and checks what its objects, scenes, routines,
// services and templates did. Components append their calls to this shared log, so a test can
// compare the exact order and clears the log to leave out its own preparation. Engine, scene
// manager and services are global state, which is why the fixture resets before and after each
// test. The transform, random and event bus tests at the end do without the fixture and set up
// what they need themselves.
std::vector<std::string> g_calls;

// Logs each lifecycle call as label and phase, such as "a.Start", so several components can share
// one log and still be told apart.
struct Recorder : Component {
    std::string label;
    explicit Recorder(std::string l = "r") : label(std::move(l)) {}
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::Reset();
        // Cleared after the resets, so calls that leftover objects may make while being torn down
        // do not reach the next test's log.
        g_calls.clear();
    }
    void TearDown() override {
        Engine::Reset();
        SceneManager::Reset();
    }
    // The default step of 1/60 s is shorter than the 0.02 s fixed step, so some frames run no
    // FixedUpdate. Tests that count fixed steps one by one pass 0.02.
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Engine::RunFrame(dt);
    }
};
}  // namespace

TEST_F(CoreTest, LifecycleRunsInOrderWithStartBeforeFirstUpdate) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>("a");
    // Awake and OnEnable happen inside AddComponent, before a frame has run; Start waits for the
    // frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    Engine::RunFrame(0.02f);  // exactly one fixed step
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(CoreTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    // The child is active itself, but its inactive parent keeps it from waking.
    GameObject* child = GameObject::Create("c", &parent->transform());
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(g_calls.empty());
    Frames(2);
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    // Activation wakes the child at once, within SetActive. No frame follows, so there is no Start
    // in the log, and switching off again gives just OnDisable.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
}

namespace {
// Overrides one phase only: the phases it does not override must not take the one it does with them.
struct LateOnly : Component {
    int late = 0;
    void LateUpdate() override { ++late; }
};
struct FixedOnly : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};
}  // namespace

TEST_F(CoreTest, AComponentGetsEveryPhaseItOverridesFrameAfterFrame) {
    GameObject* o = GameObject::Create("o");
    auto* late = o->AddComponent<LateOnly>();
    auto* fixed = o->AddComponent<FixedOnly>();
    Frames(5, 0.02f);  // one fixed step a frame
    EXPECT_EQ(late->late, 5);
    EXPECT_EQ(fixed->fixed, 5);
    // The two frames spent inactive must not count, so 5 + 3 = 8, and both components must rejoin
    // their phase after the pause.
    o->SetActive(false);
    Frames(2, 0.02f);
    o->SetActive(true);
    Frames(3, 0.02f);
    EXPECT_EQ(late->late, 8);
    EXPECT_EQ(fixed->fixed, 8);
}

TEST_F(CoreTest, AStartThatHadToWaitComesOnceItsWayIsClearInObjectOrder) {
    // Each way a queued component can be held back, and what lets it go.
    struct Case {
        const char* name;
        // Plain function pointers suffice because the lambdas capture nothing; what they act on
        // comes in as arguments. "closed" is an inactive object that only the parent case uses.
        void (*holdBack)(GameObject* o, Recorder* r, GameObject* closed);
        void (*letGo)(GameObject* o, Recorder* r, GameObject* closed);
    };
    const Case cases[] = {
        {"disabled", [](GameObject*, Recorder* r, GameObject*) { r->setEnabled(false); },
         [](GameObject*, Recorder* r, GameObject*) { r->setEnabled(true); }},
        {"inactive", [](GameObject* o, Recorder*, GameObject*) { o->SetActive(false); },
         [](GameObject* o, Recorder*, GameObject*) { o->SetActive(true); }},
        {"under an inactive parent",
         [](GameObject* o, Recorder*, GameObject* closed) { o->transform().SetParent(&closed->transform(), false); },
         [](GameObject* o, Recorder*, GameObject*) { o->transform().SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty world: the previous case's objects would otherwise go on
        // logging under the same labels.
        Engine::Reset();
        g_calls.clear();
        GameObject* closed = GameObject::Create("closed");
        closed->SetActive(false);
        GameObject* first = GameObject::Create("first");
        auto* held = first->AddComponent<Recorder>("held");
        // Held back before the first frame, so the component has been woken and queued but has not
        // started.
        c.holdBack(first, held, closed);
        g_calls.clear();
        Frames(3);
        EXPECT_TRUE(std::find(g_calls.begin(), g_calls.end(), "held.Start") == g_calls.end());
        // A later object queued in the same frame as the release starts after the earlier one.
        GameObject* second = GameObject::Create("second");
        second->AddComponent<Recorder>("late");
        // Released after "late" was queued. Starting in order of release would put "late" first,
        // while the expected order is that of the objects' creation.
        c.letGo(first, held, closed);
        g_calls.clear();
        Frames(1);
        std::vector<std::string> starts;
        for (const std::string& call : g_calls)
            if (call.ends_with(".Start")) starts.push_back(call);
        EXPECT_EQ(starts, (std::vector<std::string>{"held.Start", "late.Start"}));
        Frames(2);
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "held.Start"), 1);
        // One frame with the start plus two more: the update already runs in the frame of the
        // Start.
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "held.Update"), 3);
    }
}

namespace {
// Destroys its victim at once from its own update: the walk in progress must not call the victim after that.
struct Killer : Component {
    GameObject* victim = nullptr;
    void Update() override {
        g_calls.push_back("killer.Update");
        if (victim) World::DestroyNow(victim);
        // Forgotten right after the destroy, as the pointer is dead and the next update would
        // destroy it again.
        victim = nullptr;
    }
};
}  // namespace

TEST_F(CoreTest, UpdatesRunInObjectOrderHoweverLateEachComponentStarted) {
    // "a" is the oldest object but its component starts last (it waited disabled), after newer objects' ones.
    GameObject* a = GameObject::Create("a");
    auto* ra = a->AddComponent<Recorder>("a");
    ra->setEnabled(false);
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Recorder>("b");
    b->AddComponent<LateOnly>();  // idle in update: leaves the walk without disturbing the others
    GameObject* c = GameObject::Create("c");
    auto* killer = c->AddComponent<Killer>();
    GameObject* d = GameObject::Create("d");
    d->AddComponent<Recorder>("d");
    // Lets the newer components start and settle into the update walk before the oldest one joins
    // it.
    Frames(2);
    ra->setEnabled(true);
    // A second component on the old object, added now: it runs after the object's first, before "b".
    a->AddComponent<Recorder>("a2");
    // "d" comes after the killer in object order, so it is destroyed in the middle of the walk,
    // just before its turn. It must be missing from the very first frame's updates, not only from
    // the second.
    killer->victim = d;
    g_calls.clear();
    Frames(2);
    std::vector<std::string> updates;
    for (const std::string& call : g_calls)
        if (call.ends_with(".Update")) updates.push_back(call);
    EXPECT_EQ(updates, (std::vector<std::string>{"a.Update", "a2.Update", "b.Update", "killer.Update",
                                                 "a.Update", "a2.Update", "b.Update", "killer.Update"}));
}

TEST_F(CoreTest, DestroyIsDeferredToEndOfFrameAndRefsTurnNull) {
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<Recorder>("a");
    GameObject* child = GameObject::Create("child", &o->transform());
    child->AddComponent<Recorder>("k");
    // The raw pointers dangle once the object is freed. These references can still be asked, for
    // the object as well as for its component.
    Ref<GameObject> ref(o);
    Ref<Recorder> rref(r);
    Frames(1);
    g_calls.clear();
    GameObject::Destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_EQ(GameObject::Find("o"), nullptr);  // but no longer found
    // A frame of zero length still does the end-of-frame work, so the destroy is carried out
    // without game time passing.
    Engine::RunFrame(0.0f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rref);
    // Children go first, each with OnDisable then OnDestroy.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"k.OnDisable", "k.OnDestroy", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(CoreTest, DelayedDestroyWaitsForGameTime) {
    GameObject* o = GameObject::Create("o");
    Ref<GameObject> ref(o);
    GameObject::Destroy(o, 0.5f);
    Frames(20);  // 0.33 s
    EXPECT_TRUE(ref);
    // 40 frames make 0.67 s, past the delay of 0.5 s.
    Frames(20);
    EXPECT_FALSE(ref);
}

TEST_F(CoreTest, PendingDestroysSurviveASceneChangeThatFreesTheirObjects) {
    // An empty scene is enough, but it must be registered, since loading an unknown name does
    // nothing.
    SceneManager::Register("S", [] {});
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject::Destroy(a);
    GameObject::Destroy(b, 3.0f);
    // The third request names a component instead of an object, so that kind of pending destroy is
    // covered too.
    GameObject::Destroy(GameObject::Create("c")->AddComponent<Recorder>("c"));
    SceneManager::LoadScene("S");
    Engine::RunFrame(0.0f);  // the load frees all three before their destroys come due
    // 200 frames are 3.33 s, so the three-second request for "b" comes due well after the load has
    // freed it. It must not touch the dead object.
    Frames(200);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    Engine::Reset();
}

TEST_F(CoreTest, AnOnDestroyThatDestroysAnotherRootDuringASceneChangeIsSafe) {
    struct Takes : Component {
        GameObject* other = nullptr;
        // Destroys at once, while the scene change is still going through its own objects, so the
        // lists being walked shrink under the walk.
        void OnDestroy() override { GameObject::DestroyImmediate(other); }
    };
    SceneManager::Register("S", [] {});
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* kid1 = GameObject::Create("k1", &b->transform());
    GameObject* kid2 = GameObject::Create("k2", &b->transform());
    a->AddComponent<Takes>()->other = b;        // a goes first and takes b with it
    kid1->AddComponent<Takes>()->other = kid2;  // and one child takes its sibling
    SceneManager::LoadScene("S");
    // The switch happens in this frame: both the walk over the roots and the walk over b's
    // children lose an entry they have not reached yet.
    Engine::RunFrame(0.0f);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    EXPECT_EQ(GameObject::Find("k2"), nullptr);
}

TEST_F(CoreTest, SceneLoadIsFreshAndKeepsSurvivors) {
    // The scene's builder holds a reference to this local, so scene A must not be built after the
    // test body has returned.
    int builds = 0;
    SceneManager::Register("A", [&] {
        ++builds;
        GameObject::Create("fromA")->tag = "Player";
    });
    SceneManager::Register("B", [] { GameObject::Create("fromB"); });
    SceneManager::LoadScene("A");
    Engine::RunFrame(0.0f);
    GameObject* keeper = GameObject::Create("keeper");
    GameObject::DontDestroyOnLoad(keeper);
    // Added after its parent was marked and never marked itself: it survives through the parent.
    GameObject* keptChild = GameObject::Create("keptChild", &keeper->transform());
    ASSERT_NE(GameObject::FindWithTag("Player"), nullptr);
    // Loading the scene that is already active must still rebuild it, which the second build and
    // the single "Player" confirm.
    SceneManager::LoadScene("A");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");  // switch happens at the frame's end
    Engine::RunFrame(0.0f);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);  // the old one is gone
    SceneManager::LoadScene("B");
    Engine::RunFrame(0.0f);
    EXPECT_EQ(GameObject::Find("fromA"), nullptr);
    EXPECT_NE(GameObject::Find("fromB"), nullptr);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_EQ(GameObject::Find("keptChild"), keptChild);
    SceneManager::LoadScene("nowhere");  // unknown: nothing happens
    Engine::RunFrame(0.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
}

TEST_F(CoreTest, BackgroundLoadHoldsUntilActivationAllowed) {
    SceneManager::Register("Menu", [] { GameObject::Create("menu"); });
    auto op = SceneManager::LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    // Set before a frame runs, otherwise the scene could already activate in the first one.
    op->allowSceneActivation = false;
    Frames(5);
    EXPECT_FALSE(op->isDone);
    // While held, progress stops at 0.9 and the scene's builder has not run, so "menu" cannot be
    // found yet.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(GameObject::Find("menu"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("menu"), nullptr);
}

namespace {
struct Stepper : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
    bool done = false;
    double resumedAt = -1;
    // Notes the time as soon as the wait is over but sets the flag one frame later, so "done"
    // proves that both kinds of wait resumed. A resumedAt of -1 means the first wait never ended.
    Routine Sequence(double seconds) {
        co_await Wait(seconds);
        resumedAt = Time::time;
        co_await NextFrame();
        done = true;
    }
};
}  // namespace

TEST_F(CoreTest, TimeScaleDrivesFixedStepsAndRoutines) {
    // The expected fixed steps are game time divided by 0.02 s: 1 s gives 50, 0.35 s gives 17.5
    // and 0.525 s gives 26.25. The check allows one step either way for the fractions and for
    // rounding. At scale 0 frames still run, but neither steps nor waits advance.
    struct Case { float scale; double seconds; int framesToRun; bool expectDone; int expectFixed; };
    // 60 frames of 1/60 s = 1 s real time.
    const Case cases[] = {
        {1.0f, 0.5, 60, true, 50},
        {0.0f, 0.5, 60, false, 0},
        {0.35f, 0.5, 60, false, 17},   // only 0.35 s of game time passes
        {0.35f, 0.5, 90, true, 26},    // 1.5 s real = 0.525 s game
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Time::timeScale = c.scale;
        auto* s = GameObject::Create("s")->AddComponent<Stepper>();
        s->StartRoutine(s->Sequence(c.seconds));
        for (int i = 0; i < c.framesToRun; ++i) Engine::RunFrame(1.0f / 60.0f);
        EXPECT_EQ(s->done, c.expectDone) << "scale " << c.scale << " frames " << c.framesToRun;
        EXPECT_NEAR(s->fixed, c.expectFixed, 1) << "scale " << c.scale;
        if (c.expectDone) {
            // Compares game time directly with the wait, which relies on time starting from zero
            // after the reset. The small margin absorbs rounding from adding up many frames.
            EXPECT_GE(s->resumedAt + 1e-6, c.seconds);
        }
    }
}

TEST_F(CoreTest, RoutinesStopWithTheirOwnerAndNestChildren) {
    struct Owner : Component {
        std::vector<int> seen;
        Routine Child() {
            seen.push_back(1);
            co_await Wait(0.1);
            seen.push_back(2);
        }
        Routine Parent() {
            co_await Child();
            seen.push_back(3);
            // Never true, so the parent is still waiting when its owner dies. The condition reads
            // the component through "this", so it must not be asked again after that.
            co_await Until([this] { return seen.size() > 100; });
            seen.push_back(99);  // never: the owner dies first
        }
    };
    GameObject* o = GameObject::Create("o");
    auto* owner = o->AddComponent<Owner>();
    auto h = owner->StartRoutine(owner->Parent());
    // Starting runs the body at once up to its first wait, through the nested child, so 1 is there
    // before a frame has run.
    EXPECT_EQ(owner->seen, (std::vector<int>{1}));
    // Ten frames are 0.17 s, enough for the child's 0.1 s wait. The parent goes on only when the
    // child has finished, hence 3 after 2.
    Frames(10);
    EXPECT_EQ(owner->seen, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(h.running());
    GameObject::Destroy(o);
    Frames(1);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(CoreTest, RoutineMayDestroyItsOwnObject) {
    struct SelfDestruct : Component {
        Routine Run() {
            co_await Wait(0.05);
            // The component is gone after this line while its routine is still executing, so
            // nothing below may touch its members.
            GameObject::DestroyImmediate(&gameObject());
            co_await Wait(1.0);
        }
    };
    GameObject* o = GameObject::Create("o");
    auto* c = o->AddComponent<SelfDestruct>();
    c->StartRoutine(c->Run());
    // 0.17 s covers the first wait but not the second of 1 s, so a count of zero means the routine
    // was dropped, not that it finished.
    Frames(10);
    EXPECT_EQ(Routines::Count(), 0u);
    EXPECT_EQ(GameObject::Find("o"), nullptr);
}

// Services: scene bindings end with the scene, app ones stay; a destroyed component is never handed out;
// a missing required service is one error a scene, a missing optional one is silent.
TEST_F(CoreTest, ServicesFollowTheirScopeAndTheirObjectsLife) {
    struct Clock {
        virtual ~Clock() = default;
        virtual int Now() const = 0;
    };
    // Both a component and the interface it is looked up by, so the lookup must hand back the
    // interface part while still following the component's life.
    struct SceneClock : Component, Clock {
        int Now() const override { return 1; }
    };
    struct AppWide {
        int v = 2;
    };
    std::vector<std::string> errors;
    // The listener captures nothing and reaches the error list through the user pointer.
    EventLog::SetListener(
        [](std::string_view e, const nlohmann::json& f, void* u) {
            if (e == "error") static_cast<std::vector<std::string>*>(u)->push_back(f.value("message", ""));
        },
        &errors);
    SceneManager::Register("S", [] {});
    // Static because an app-wide binding outlasts scenes and may outlast the test body; a local
    // would leave it pointing at a dead object.
    static AppWide app;
    Services::Bind(&app, Services::Scope::App);
    auto* clock = GameObject::Create("clock")->AddComponent<SceneClock>();
    Services::Bind<Clock>(clock);
    ASSERT_EQ(Services::Find<Clock>(), clock);

    // Another object's unbind leaves the binding alone; the owner's removes it.
    SceneClock other;
    // This clock was never bound, so its unbind must not remove the other one's binding.
    Services::Unbind<Clock>(&other);
    EXPECT_EQ(Services::Find<Clock>(), clock);

    GameObject::Destroy(&clock->gameObject());
    Frames(1);
    EXPECT_EQ(Services::Find<Clock>(), nullptr) << "destroyed without unbinding: still never handed out";

    // Asked twice on purpose: both calls return null, but only the first reports the missing
    // service.
    EXPECT_EQ(Services::Require<Clock>(), nullptr);
    EXPECT_EQ(Services::Require<Clock>(), nullptr);
    ASSERT_EQ(errors.size(), 1u) << "one error, not one per call";
    EXPECT_NE(errors[0].find("Clock"), std::string::npos) << errors[0];
    EXPECT_EQ(Services::Find<AppWide>(), &app);

    SceneManager::LoadScene("S");
    Frames(1);
    EXPECT_EQ(Services::Find<AppWide>(), &app) << "app bindings survive scene loads";
    // The load began a new scene, so the same missing service is reported once more, making two
    // errors in total.
    Services::Require<Clock>();
    EXPECT_EQ(errors.size(), 2u) << "a new scene reports its own missing service";
    // Must be removed before the error list goes out of scope, as the listener holds a pointer to
    // it.
    EventLog::SetListener(nullptr, nullptr);
}

TEST_F(CoreTest, TemplatesInstantiateUnderParentAndMissingOnesDoNothing) {
    struct Needs : Component, Injectable {
        int* seen = nullptr;
        // Runs as part of instantiating the template, so the service has to be bound before that.
        void Inject() override { seen = Services::Find<int>(); }
    };
    static int shared = 7;
    Services::Bind(&shared);
    // The builder returns the root it made; the component that wants the service sits one level
    // deeper, which checks that injection reaches children too.
    Templates::Register("Prefabs/Thing", [](Transform* parent) {
        GameObject* g = GameObject::Create("Thing", parent);
        GameObject::Create("Inner", &g->transform())->AddComponent<Needs>();
        return g;
    });
    GameObject* root = GameObject::Create("root");
    GameObject* t = Instantiate("Prefabs/Thing", &root->transform());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->transform().parent(), &root->transform());
    EXPECT_EQ(t->transform().Find("Inner")->gameObject().GetComponent<Needs>()->seen, &shared);
    EXPECT_EQ(Instantiate("Prefabs/Missing"), nullptr);
}

TEST(TransformTest, HierarchyAndEulerRoundTrip) {
    // There is no fixture here, so the test resets the engine itself at both ends.
    Engine::Reset();
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", &p->transform());
    p->transform().setPosition({1, 2, 3});
    p->transform().setEulerAngles({0, 90, 0});
    // The parent's 90° yaw turns the child's local (0, 0, 1) into (1, 0, 0), so its world position
    // is (1, 2, 3) + (1, 0, 0) = (2, 2, 3).
    c->transform().setLocalPosition({0, 0, 1});
    glm::vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 2.0f, 1e-5f);  // forward of a 90° yaw is +x
    EXPECT_NEAR(w.y, 2.0f, 1e-5f);
    EXPECT_NEAR(w.z, 3.0f, 1e-5f);
    glm::vec3 back = p->transform().InverseTransformPoint(w);
    EXPECT_NEAR(back.z, 1.0f, 1e-5f);
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(80, 200, 5), glm::vec3(350, 0, 45)}) {
        glm::vec3 r = Transform::ToEuler(Transform::Euler(e));
        glm::quat a = Transform::Euler(e), b = Transform::Euler(r);
        // Different angles can describe the same rotation, so the rotations are compared instead
        // of the angles. The absolute value is needed because a quaternion and its negative are
        // the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f);
    }
    // With true the world position is kept and the local one recomputed, so leaving the parent
    // must not move the child.
    c->transform().SetParent(nullptr, true);
    EXPECT_NEAR(glm::distance(c->transform().position(), w), 0.0f, 1e-5f);
    Engine::Reset();
}

TEST(RandomTest, SeededAndRangesFollowTheirBounds) {
    Random::InitState(42);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 3));
    // The same seed must repeat the same twenty draws.
    Random::InitState(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 3), a[static_cast<size_t>(i)]);
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(2, 5);
        EXPECT_GE(v, 2);
        // The upper bound is left out for integers but allowed for floats. An empty integer range,
        // such as 5 to 5, returns its lower bound.
        EXPECT_LT(v, 5);
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(EventBusTest, DeliversByTypeAndStopsWhenTokenDropped) {
    struct Ping { int n; };
    struct Pong {};
    int got = 0;
    // The subscription lasts only as long as this token, so the result has to be kept. The handler
    // writes to the local counter by reference, and the token, declared later, is destroyed before
    // it.
    auto token = EventBus::Subscribe<Ping>([&](const Ping& p) { got += p.n; });
    EventBus::Raise(Ping{2});
    // Nobody listens for this type: it must neither fail nor reach the other type's handler.
    EventBus::Raise(Pong{});
    EXPECT_EQ(got, 2);
    token.reset();
    EventBus::Raise(Ping{5});
    EXPECT_EQ(got, 2);
}
