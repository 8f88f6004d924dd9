// Tween timing, easing, loops, time scale, callbacks, sequences and target lifetime.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Tweens are started on fresh objects and the engine is stepped by hand in frames of 1/60 s, so
// the state at a given moment can be worked out exactly. The engine's frame drives the tween
// runner, which moves the targets and fires the callbacks; the tests read positions, handles and
// counters between frames. Engine, scenes and the running tweens are global and are reset around
// each test. Later tests build sequences, which take tweens in and run them as their own members.
constexpr float kDt = 1.0f / 60.0f;

// Clears the shared engine state around each test and turns seconds into whole frames.
class TweenTest : public ::testing::Test {
protected:
    // The runner is installed after the engine has been reset, so it is attached to the engine the
    // test will step.
    void SetUp() override {
        Engine::Reset();
        SceneManager::Reset();
        Tweens::Install();
        Tweens::KillAll();
    }
    // Callbacks capture the test's locals by reference, so no tween may live on after the test
    // body has ended.
    void TearDown() override {
        Tweens::KillAll();
        Engine::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::RunFrame(kDt);
    }
    // Rounded, not cut off: 0.25 s must be 15 frames even if the division comes out a hair below.
    static void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kDt))); }
};

TEST_F(TweenTest, MoveEndsExactlyOnItsLastFrameAndCompletesOnce) {
    GameObject* obj = GameObject::Create("box");
    obj->transform().setPosition({1, 2, 3});
    int completions = 0;
    auto h = Tween::Move(obj->transform(), {4, 2, -3}, 1.0f).OnComplete([&] { ++completions; });

    // One second is 60 frames. The tween must still run after 59 and finish on the 60th, so the
    // summed frame times may not cost an extra frame.
    Frames(59);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_NE(obj->transform().position().x, 4.0f);
    Frames(1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completions, 1);
    glm::vec3 p = obj->transform().position();
    EXPECT_FLOAT_EQ(p.x, 4.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.z, -3.0f);
    // More frames after the end must neither complete it again nor leave it in the runner.
    Frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Halfway values of the standard curves, worked out by hand from their formulas.
TEST_F(TweenTest, HalfwayPointFollowsTheEase) {
    struct Case {
        Ease ease;
        float half;
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f},          {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},       {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
        {Ease::InSine, 0.29289f},      {Ease::OutSine, 0.70711f},   {Ease::InOutSine, 0.5f},
        {Ease::OutExpo, 0.96875f},     {Ease::OutBack, 1.08770f},   {Ease::InBack, -0.08770f},
        {Ease::OutBounce, 0.765625f},  {Ease::InOutCubic, 0.5f},    {Ease::InOutBack, 0.5f},
    };
    for (const Case& c : cases) {
        Tweens::KillAll();
        GameObject* obj = GameObject::Create("box");
        Tween::LocalMove(obj->transform(), {10, 0, 0}, 1.0f).SetEase(c.ease);
        // Thirty frames are half of the one second.
        Frames(30);
        // OutQuad stands at 7.5 here, OutBack at 10.877, already past the target, and InBack at
        // -0.877, behind the start.
        EXPECT_NEAR(obj->transform().localPosition().x, 10.0f * c.half, 1e-3f) << "ease " << static_cast<int>(c.ease);
        Frames(30);
        EXPECT_FLOAT_EQ(obj->transform().localPosition().x, 10.0f) << "ease " << static_cast<int>(c.ease);
    }
}

TEST_F(TweenTest, EveryEaseStartsAtZeroEndsAtOneAndOnlyBackAndElasticOvershoot) {
    // The loop goes by the enum's numeric values up to OutExpo; an ease with a higher value would
    // not be covered.
    for (int e = 0; e <= static_cast<int>(Ease::OutExpo); ++e) {
        Ease ease = static_cast<Ease>(e);
        // Exact equality: an ease that ended at almost one would leave its target beside the end
        // value.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << e;
        // The range starts from the two end values, so only a real overshoot can widen it.
        float lo = 0, hi = 1;
        for (int i = 1; i < 100; ++i) {
            float v = Evaluate(ease, i / 100.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        bool mayOvershoot = ease == Ease::OutBack || ease == Ease::InBack || ease == Ease::InOutBack ||
                            ease == Ease::OutElastic;
        if (!mayOvershoot) {
            EXPECT_GE(lo, 0.0f) << e;
            EXPECT_LE(hi, 1.0f + 1e-6f) << e;
        }
    }
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenTheDelayEnds) {
    GameObject* obj = GameObject::Create("box");
    auto h = Tween::Move(obj->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Seconds(0.25f);
    EXPECT_EQ(obj->transform().position().x, 0.0f);
    obj->transform().setPosition({4, 0, 0});  // moved by someone else during the delay
    Seconds(0.25f);
    // The delay is just over: the tween starts from 4, where the object is now, not from 0, where
    // it was when the tween was made.
    EXPECT_NEAR(obj->transform().position().x, 4.0f, 1e-4f);
    Seconds(0.5f);
    EXPECT_NEAR(obj->transform().position().x, 7.0f, 1e-3f);  // halfway from 4 to 10
    Seconds(0.5f);
    // Delay and duration add up to 1.5 s.
    EXPECT_FALSE(h.IsActive());
    EXPECT_FLOAT_EQ(obj->transform().position().x, 10.0f);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        float at;
        float expected;
        bool active;
        int steps;
    };
    // Restart begins each loop at 0, Yoyo turns back on every second one, and Incremental goes on
    // from where the last loop ended: at 2.5 loops 10 + 10 + 5 = 25. A Yoyo with an even count
    // ends at the start, with an odd count at the target. With -1 loops it never completes; at
    // 10.25 the eleventh pass runs forward, at 2.5.
    const Case cases[] = {
        {LoopType::Restart, 2, 1.5f, 5.0f, true, 1},
        {LoopType::Restart, 2, 2.0f, 10.0f, false, 2},
        {LoopType::Yoyo, 2, 1.25f, 7.5f, true, 1},
        {LoopType::Yoyo, 2, 2.0f, 0.0f, false, 2},
        {LoopType::Yoyo, 3, 3.0f, 10.0f, false, 3},
        {LoopType::Incremental, 3, 2.5f, 25.0f, true, 2},
        {LoopType::Incremental, 3, 3.0f, 30.0f, false, 3},
        {LoopType::Yoyo, -1, 10.25f, 2.5f, true, 10},
    };
    for (const Case& c : cases) {
        Tweens::KillAll();
        GameObject* obj = GameObject::Create("box");
        int steps = 0, completions = 0;
        auto h = Tween::LocalMove(obj->transform(), {10, 0, 0}, 1.0f)
                     .SetEase(Ease::Linear)
                     .SetLoops(c.loops, c.type)
                     .OnStepComplete([&] { ++steps; })
                     .OnComplete([&] { ++completions; });
        Seconds(c.at);
        std::string label = "type " + std::to_string(static_cast<int>(c.type)) + " loops " + std::to_string(c.loops) +
                            " at " + std::to_string(c.at);
        EXPECT_NEAR(obj->transform().localPosition().x, c.expected, 1e-3f) << label;
        EXPECT_EQ(h.IsActive(), c.active) << label;
        // The last loop counts as a step too, so a finished tween has as many steps as loops.
        EXPECT_EQ(steps, c.steps) << label;
        EXPECT_EQ(completions, c.active ? 0 : 1) << label;
    }
}

TEST_F(TweenTest, KillEndsWithOrWithoutCompletion) {
    GameObject* obj = GameObject::Create("box");
    int done = 0;
    auto quiet = Tween::Move(obj->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    Frames(10);
    float x = obj->transform().position().x;
    // A plain Kill leaves the object where it is and calls no completion.
    quiet.Kill();
    Frames(60);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(obj->transform().position().x, x);
    EXPECT_FALSE(quiet.IsActive());

    auto forever = Tween::Move(obj->transform(), {9, 0, 0}, 1.0f).SetLoops(-1).OnComplete([&] { ++done; });
    Frames(10);
    // An endless tween has no last loop, yet killing it with completion puts the object on the
    // target. The second call must not complete it again.
    forever.Kill(true);
    forever.Kill(true);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(obj->transform().position().x, 9.0f);

    // A Delay killed with completion runs its action at once.
    int fired = 0;
    auto later = Tween::Delay(5.0f, [&] { ++fired; });
    later.Kill(true);
    // 400 frames are about 6.7 s, past the 5 s delay, so a second firing would show.
    Frames(400);
    EXPECT_EQ(fired, 1);

    TweenHandle empty;
    empty.Kill(true);  // harmless
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroStopsGameTimeTweensButNotRealTimeOnes) {
    GameObject* a = GameObject::Create("scaled");
    GameObject* b = GameObject::Create("unscaled");
    auto scaled = Tween::Move(a->transform(), {1, 0, 0}, 0.5f);
    // SetUpdate(true) puts this tween on real time, which the time scale does not touch.
    auto unscaled = Tween::Move(b->transform(), {1, 0, 0}, 0.5f).SetUpdate(true);
    int delayed = 0;
    Tween::Delay(0.25f, [&] { ++delayed; });
    // A tenth of a second of game time passes before the stop, leaving 0.4 s of the scaled tween
    // and 0.15 s of the delay.
    Frames(6);
    Time::timeScale = 0.0f;
    float held = a->transform().position().x;
    Seconds(1.0f);
    EXPECT_EQ(a->transform().position().x, held);
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_EQ(delayed, 0);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_FLOAT_EQ(b->transform().position().x, 1.0f);

    Time::timeScale = 0.5f;  // half speed: the remaining 0.4 s of tween take 0.8 s
    // 0.7 s at half speed is 0.35 s of game time, so the tween stands at 0.45 of its 0.5 s.
    Seconds(0.7f);
    EXPECT_TRUE(scaled.IsActive());
    // The last 0.05 s of game time; the delay has run out on the way.
    Seconds(0.1f);
    EXPECT_FALSE(scaled.IsActive());
    EXPECT_EQ(delayed, 1);
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutAnotherCallback) {
    GameObject* obj = GameObject::Create("doomed");
    int updates = 0, completions = 0;
    auto h = Tween::Move(obj->transform(), {5, 0, 0}, 1.0f)
                 .OnUpdate([&] { ++updates; })
                 .OnComplete([&] { ++completions; });
    auto looping = Tween::Scale(obj->transform(), {2, 2, 2}, 0.3f).SetLoops(-1, LoopType::Yoyo);
    int linkedCalls = 0;
    // A value tween has no target of its own; the link ties its life to the object.
    Tween::Value(0, 1, 1.0f, [&](float) { ++linkedCalls; }).SetLink(obj);
    Frames(5);
    GameObject::Destroy(obj);
    Frames(1);  // the destroy happens at the end of this frame
    // Counted after the frame of the destroy, since callbacks may still run during that frame.
    int updatesAtDestroy = updates, linkedAtDestroy = linkedCalls;
    Frames(120);
    EXPECT_EQ(updates, updatesAtDestroy);
    EXPECT_EQ(linkedCalls, linkedAtDestroy);
    // Losing the target is not a completion, and killing the handle later does not make it one.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(looping.IsActive());
    h.Kill(true);  // still harmless on a dead target
    EXPECT_EQ(completions, 0);

    // Torn down from under the runner (a test reset or shutdown): the next tick must not touch it.
    GameObject* other = GameObject::Create("other");
    auto orphan = Tween::Move(other->transform(), {1, 1, 1}, 1.0f).OnUpdate([&] { ++updates; });
    Engine::Reset();
    // Taken after the reset, so any callback from here on would come from the orphaned tween.
    int before = updates;
    Frames(3);
    EXPECT_EQ(updates, before);
    EXPECT_FALSE(orphan.IsActive());
}

TEST_F(TweenTest, KillByTransformAndSceneUnloadSpareWhatTheyShould) {
    GameObject* keeper = GameObject::Create("keeper");
    // The object outlives the scene change, but that alone does not save its tweens.
    GameObject::DontDestroyOnLoad(keeper);
    GameObject* a = GameObject::Create("a");
    auto onA = Tween::Move(a->transform(), {1, 0, 0}, 1.0f);
    auto onKeeper = Tween::Move(keeper->transform(), {1, 0, 0}, 1.0f);
    // Ends the tweens on this one transform and leaves the keeper's alone.
    Tweens::Kill(a->transform());
    EXPECT_FALSE(onA.IsActive());
    EXPECT_TRUE(onKeeper.IsActive());

    // Marked to be kept, so it must outlast the scene change, unlike the unmarked tween on the
    // same object.
    auto kept = Tween::Scale(keeper->transform(), {2, 2, 2}, 5.0f).SetKeepAcrossScenes();
    auto value = Tween::Value(0, 1, 5.0f, [](float) {});
    SceneManager::Register("Next", [] { GameObject::Create("fresh"); });
    SceneManager::LoadScene("Next");
    // The new scene is active once a frame has run.
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Next");
    EXPECT_FALSE(onKeeper.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_TRUE(kept.IsActive());
    // The kept tween goes on to its end in the new scene.
    Seconds(5.0f);
    EXPECT_FLOAT_EQ(keeper->transform().localScale().x, 2.0f);
}

TEST_F(TweenTest, JumpArcsOverTheWayAndLandsOnTarget) {
    GameObject* obj = GameObject::Create("hopper");
    obj->transform().setPosition({0, 1, 0});
    // Heights are gathered on every update, so a dip between the moments checked below would show
    // too.
    std::vector<float> heights;
    Tween::Jump(obj->transform(), {6, 1, 0}, 2.0f, 2, 1.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { heights.push_back(obj->transform().position().y); });
    // Two hops in one second take 0.5 s each, so the first peaks at 0.25 s: height 1 + 2 = 3 and a
    // quarter of the 6 units along x.
    Seconds(0.25f);  // top of the first hop
    EXPECT_NEAR(obj->transform().position().y, 3.0f, 1e-3f);
    EXPECT_NEAR(obj->transform().position().x, 1.5f, 1e-3f);
    Seconds(0.25f);  // between the hops: on the ground
    EXPECT_NEAR(obj->transform().position().y, 1.0f, 1e-3f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(obj->transform().position().x, 6.0f);
    EXPECT_FLOAT_EQ(obj->transform().position().y, 1.0f);
    for (float h : heights) EXPECT_GE(h, 1.0f - 1e-4f);

    // A negative power arcs downward.
    GameObject* hand = GameObject::Create("hand");
    Tween::LocalJump(hand->transform(), {1, 0, 0}, -0.2f, 1, 0.5f).SetEase(Ease::Linear);
    // Half of the single hop, where the arc is at its full -0.2.
    Seconds(0.25f);
    EXPECT_NEAR(hand->transform().localPosition().y, -0.2f, 1e-3f);
}

TEST_F(TweenTest, RotateTurnsTheShortWayToTheTarget) {
    GameObject* obj = GameObject::Create("spinner");
    obj->transform().setEulerAngles({0, 350, 0});
    // From 350 to 20 is 30 degrees forward or 330 back; the long way would stand at 185 halfway.
    Tween::Rotate(obj->transform(), {0, 20, 0}, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    glm::vec3 forward = obj->transform().forward();
    // Yaw is read from the forward vector because Euler angles can name the same turn in several
    // ways.
    float yaw = glm::degrees(std::atan2(forward.x, forward.z));  // 5 degrees: halfway across north
    EXPECT_NEAR(yaw, 5.0f, 0.05f);
    Seconds(0.5f);
    forward = obj->transform().forward();
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 20.0f, 0.05f);
}

TEST_F(TweenTest, ValueReportsEachFrameAndGotoSkipsAhead) {
    std::vector<float> seen;
    Tween::Value(10, 20, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Seconds(0.5f);
    // One call for each of the 30 frames, with none for the start value.
    ASSERT_EQ(seen.size(), 30u);
    // The fifteenth call is half the way.
    EXPECT_NEAR(seen[14], 15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(seen.back(), 20.0f);

    // The camera fly-in: a 3 s tween that on its first update jumps to 2 s so only 1 s shows.
    GameObject* cam = GameObject::Create("camera");
    bool first = true;
    // Declared before the tween is made, because the callback reaches it by reference; it is
    // assigned before the first frame runs.
    TweenHandle fly;
    fly = Tween::Move(cam->transform(), {0, 0, 9}, 3.0f).SetEase(Ease::InOutSine).OnUpdate([&] {
        if (first) {
            // Cleared before the jump, so an update coming out of Goto itself would not jump
            // again.
            first = false;
            fly.Goto(2.0f);
        }
    });
    // The jump happens on the first frame; the other 53 bring the tween to about 2.88 s of its 3.
    Seconds(0.9f);
    EXPECT_TRUE(fly.IsActive());
    EXPECT_GT(cam->transform().position().z, 6.0f);
    Seconds(0.2f);
    // Finished after about 1.1 s of frames, which the jump alone makes possible.
    EXPECT_FALSE(fly.IsActive());
    EXPECT_FLOAT_EQ(cam->transform().position().z, 9.0f);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenOrAllTweens) {
    GameObject* obj = GameObject::Create("box");
    int completions = 0, followUps = 0;
    TweenHandle self;
    // The kill runs inside the tween's own update, and its completion then clears the whole
    // runner, so the runner has to stand both while it is still working on this tween.
    self = Tween::Move(obj->transform(), {1, 0, 0}, 1.0f).OnUpdate([&] { self.Kill(true); }).OnComplete([&] {
        ++completions;
        Tween::Delay(0.1f, [&] { ++followUps; });
        Tweens::KillAll();
    });
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(obj->transform().position().x, 1.0f);
    // Twenty frames are 0.33 s, well past the 0.1 s delay.
    Frames(20);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(followUps, 0);  // KillAll inside the callback took the delay down with it
}

TEST_F(TweenTest, SequenceAppendJoinIntervalAndCallback) {
    GameObject* obj = GameObject::Create("panel");
    std::vector<std::string> log;
    auto seq = Sequence::Create();
    // Timeline: the move from 0 to 0.5 s, the joined scale from 0 to 0.25, a pause to 0.75, the
    // callback there, then the second move to 1.25. Join starts with the member appended before it
    // and does not lengthen the sequence here.
    seq.Append(Tween::LocalMove(obj->transform(), {10, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Join(Tween::Scale(obj->transform(), {2, 2, 2}, 0.25f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .AppendCallback([&] { log.push_back("mid"); })
        .Append(Tween::LocalMove(obj->transform(), {10, 5, 0}, 0.5f).SetEase(Ease::Linear));
    seq.OnComplete([&] { log.push_back("done"); });
    EXPECT_NEAR(seq.Duration(), 1.25f, 1e-6f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // members run inside the sequence

    Seconds(0.25f);
    EXPECT_NEAR(obj->transform().localPosition().x, 5.0f, 1e-3f);
    // The joined scale is already complete while the move is halfway.
    EXPECT_NEAR(obj->transform().localScale().x, 2.0f, 1e-3f);
    // Now at 0.75 s: the callback has fired and the second move is only about to start.
    Seconds(0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"mid"});
    EXPECT_NEAR(obj->transform().localPosition().y, 0.0f, 1e-3f);
    // At 1.0 s the second move is half done.
    Seconds(0.25f);
    EXPECT_NEAR(obj->transform().localPosition().y, 2.5f, 1e-3f);
    Seconds(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"mid", "done"}));
    EXPECT_FLOAT_EQ(obj->transform().localPosition().y, 5.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, LoopingSequenceRewindsItsMembersAndRefiresCallbacks) {
    GameObject* obj = GameObject::Create("hand");
    int ticks = 0, memberDone = 0;
    auto seq = Sequence::Create();
    seq.Append(Tween::LocalMove(obj->transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++memberDone; }))
        .Append(Tween::LocalMove(obj->transform(), {1, 1, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++ticks; });
    // One loop lasts 1.0 s, so three end at 3.0 s.
    seq.SetLoops(3);
    Seconds(1.25f);  // second loop, halfway through the first move
    EXPECT_EQ(ticks, 1);
    // The first move has completed once, in the first loop; in the second it is still running.
    EXPECT_EQ(memberDone, 1);
    EXPECT_NEAR(obj->transform().localPosition().x, 0.5f, 1e-3f);
    // The first loop ended at y 1, so 0 here shows that the second move was rewound as well.
    EXPECT_NEAR(obj->transform().localPosition().y, 0.0f, 1e-3f);
    Seconds(1.75f);
    EXPECT_EQ(ticks, 3);
    // A member's own completion fires once per loop, not once for the whole sequence.
    EXPECT_EQ(memberDone, 3);
    EXPECT_FALSE(seq.IsActive());
    glm::vec3 end = obj->transform().localPosition();
    EXPECT_FLOAT_EQ(end.x, 1.0f);
    EXPECT_FLOAT_EQ(end.y, 1.0f);
}

TEST_F(TweenTest, SequenceMemberWhoseTargetDiesIsDroppedAndTheRestRuns) {
    GameObject* coin = GameObject::Create("coin");
    GameObject* counter = GameObject::Create("counter");
    int done = 0;
    auto seq = Sequence::Create();
    // The coin's move and the counter's scale start together; the scale is the longer one and sets
    // the length of one second.
    seq.Append(Tween::Move(coin->transform(), {0, 5, 0}, 0.5f))
        .Join(Tween::Scale(counter->transform(), {1.5f, 1.5f, 1.5f}, 1.0f).SetEase(Ease::Linear));
    seq.OnComplete([&] { ++done; });
    Frames(6);
    // The coin dies 0.1 s in, with its move still unfinished.
    GameObject::Destroy(coin);
    Seconds(1.0f);
    // The sequence still completes, with the counter fully scaled.
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(counter->transform().localScale().x, 1.5f);

    // A started sequence is fixed: adding logs an error and changes nothing.
    auto started = Sequence::Create();
    started.AppendInterval(1.0f);
    // A single frame is enough to count as started.
    Frames(1);
    started.AppendInterval(5.0f);
    EXPECT_FLOAT_EQ(started.Duration(), 1.0f);
}

}  // namespace
