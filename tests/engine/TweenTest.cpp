/*
 * Drives tweens through a real World in fixed steps of 1/60 second and checks what they leave on
 * transforms, components and plain variables. Tweens advance only while the world is stepped, so a
 * test starts one, steps for a while, then compares the value, the handle, the active count and
 * the number of completions. Checks in mid-flight allow a small tolerance, while landings are
 * mostly compared exactly, since a finished tween must sit on its end value. Steps usually run a
 * little past the nominal end, so that rounding in the summed frame times cannot leave a tween
 * unfinished. The ease curves are tested apart, without a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenFactory.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

constexpr double FRAME = 1.0 / 60;

WorldOptions OptionsAt(const std::filesystem::path& folder) {
    WorldOptions options;
    options.dataFolder = folder;
    return options;
}

// A value owned by a component, the way UI widgets will expose alpha or fill.
class Gauge : public Behaviour<Gauge> {
public:
    static constexpr const char* TYPE_NAME = "Gauge";
    float value = 0;
};

class TweenTest : public ::testing::Test {
protected:
    // Shared by the tests as the one way to pass time. The callbacks of a tween run inside these
    // steps, so a test sees their effect as soon as this returns.
    void StepFrames(int frames) {
        for (int i = 0; i < frames; i++) world.Step(FRAME);
    }
    // Rounds to whole frames, since the world is stepped by FRAME alone: 0.25 seconds becomes 15
    // steps and 1.25 becomes 75. Rounding rather than truncating keeps a product such as 8.9999
    // from losing a frame.
    void StepSeconds(double seconds) { StepFrames(static_cast<int>(std::lround(seconds * 60))); }
    Transform& Tr() { return obj->GetTransform(); }
    float X() { return Tr().Position().x; }

    // Declaration order matters here: members are built top to bottom, so the folder exists before
    // the world that takes its path, and the world exists before it creates the object.
    // Destruction runs the other way, which keeps the folder in place until the world is gone.
    PrefsTestFolder folder;
    World world{OptionsAt(folder.Path())};
    std::shared_ptr<GameObject> obj = world.CreateObject("x");
    int completions = 0;
    // Captures the fixture, so it can be handed to several tweens and they all add to the same
    // counter. Tests that loop over cases set the counter back to zero themselves.
    std::function<void()> countCompletion = [this] { completions++; };
};

// Compares component by component, so a failure names the axis that is off. The default tolerance
// suits values that went through a parent transform and may carry rounding.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The end-point test walks this list, so an ease left out of it gets no check of its ends.
const std::vector<EASE> ALL_EASES = {
    EASE::LINEAR,     EASE::IN_QUAD,      EASE::OUT_QUAD, EASE::IN_OUT_QUAD, EASE::IN_CUBIC,
    EASE::OUT_CUBIC,  EASE::IN_OUT_CUBIC, EASE::OUT_BACK, EASE::IN_BACK,     EASE::OUT_ELASTIC,
    EASE::OUT_BOUNCE, EASE::IN_SINE,      EASE::OUT_SINE, EASE::IN_OUT_SINE,
};

// Exact ends let a tween land on its end value; nearby values being close shows
// the curve itself meets those ends rather than only the clamp.
TEST(TweenEase, EveryEaseStartsAtZeroAndEndsAtOneContinuously) {
    for (EASE e : ALL_EASES) {
        SCOPED_TRACE(static_cast<int>(e));
        // Exact comparison is meant: inputs at or beyond the ends, such as -3 and 7, must give
        // precisely 0 and 1, with no rounding left over.
        EXPECT_EQ(Evaluate(e, 0), 0.0f);
        EXPECT_EQ(Evaluate(e, 1), 1.0f);
        EXPECT_EQ(Evaluate(e, -3), 0.0f);
        EXPECT_EQ(Evaluate(e, 7), 1.0f);
        // The tolerance is wide because steep curves already move noticeably within a thousandth
        // of their length. It still catches a curve that jumps at an end.
        EXPECT_NEAR(Evaluate(e, 1e-3f), 0.0f, 0.05f);
        EXPECT_NEAR(Evaluate(e, 1 - 1e-3f), 1.0f, 0.05f);
    }
}

TEST(TweenEase, KnownValuesInside) {
    struct Case {
        EASE ease;
        float t;
        float expected;
    };
    // The polynomial rows can be worked by hand. OUT_QUAD at 0.5 is 1 - 0.5 * 0.5 = 0.75, and
    // IN_OUT_QUAD at 0.25 is 2 * 0.25 * 0.25 = 0.125. The in-out eases are sampled away from 0.5,
    // because their symmetric midpoint would not tell one from another.
    const Case cases[] = {
        {EASE::LINEAR, 0.5f, 0.5f},           {EASE::IN_QUAD, 0.5f, 0.25f},
        {EASE::OUT_QUAD, 0.5f, 0.75f},        {EASE::IN_OUT_QUAD, 0.25f, 0.125f},
        {EASE::IN_OUT_QUAD, 0.75f, 0.875f},   {EASE::IN_CUBIC, 0.5f, 0.125f},
        {EASE::OUT_CUBIC, 0.5f, 0.875f},      {EASE::IN_OUT_CUBIC, 0.25f, 0.0625f},
        {EASE::OUT_BACK, 0.7f, 1.0802f},  // overshoots
        {EASE::IN_BACK, 0.5f, -0.0877f},  // pulls back first
        {EASE::OUT_ELASTIC, 0.5f, 1.015625f}, {EASE::OUT_BOUNCE, 0.5f, 0.765625f},
        {EASE::IN_SINE, 0.5f, 0.29289f},      {EASE::OUT_SINE, 0.5f, 0.70711f},
        {EASE::IN_OUT_SINE, 0.25f, 0.14645f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);
    }
}

TEST_F(TweenTest, MoveLandsExactlyOnTheEndAndCompletesOnce) {
    Tr().SetPosition({1.1f, -2.2f, 3.3f});
    Vec3 end{3.3f, 0.9f, -0.35f};  // pairs where a + (b - a) * 1 misses b by a rounding step
    Vec3 seenByCallback;
    // The callback reads the position itself, which proves that the end value is written before
    // completion is reported and not after.
    TweenHandle h = tween::Move(*obj, end, 0.5f).OnComplete([&] {
        completions++;
        seenByCallback = Tr().Position();
    });
    StepSeconds(0.25);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(completions, 0);
    // Runs 0.75 seconds beyond the end, so a second completion or a drift off the end value would
    // show up in the checks below.
    StepSeconds(1);
    EXPECT_EQ(Tr().Position(), end);
    EXPECT_EQ(seenByCallback, end);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(world.Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndLinearOnRequest) {
    struct Case {
        bool linear;
        float expectedMid;
    };
    // Half of a one second move over 10 units gives 10 * 0.75 = 7.5 with the quadratic ease and 10
    // * 0.5 = 5 with the linear one. The first case sets no ease, so it pins the default.
    for (Case c : {Case{false, 7.5f}, Case{true, 5.0f}}) {
        SCOPED_TRACE(c.linear);
        Tr().SetPosition({});
        TweenHandle h = tween::Move(*obj, {10, 0, 0}, 1);
        if (c.linear) h.SetEase(EASE::LINEAR);
        StepSeconds(0.5);
        EXPECT_NEAR(X(), c.expectedMid, 1e-3f);
        // The tween is only half played here. Left running, it would go on writing the position
        // and disturb the next case, which moves the same object.
        h.Kill();
    }
}

TEST_F(TweenTest, MoveVariantsUnderAParent) {
    auto parent = world.CreateObject("parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    struct Case {
        std::string name;
        std::function<TweenHandle(GameObject&)> start;
        Vec3 expectedWorld;
    };
    // The child starts at local (2, 1, 1) under a parent at x = 10, so its world position is (12,
    // 1, 1). A local move to (1, 2, 3) therefore ends at world (11, 2, 3), and a relative world
    // move ends at (12 + 1, 1 + 2, 1 + 3) = (13, 3, 4). The two y moves agree because the parent
    // sits at y = 0, and they must leave x and z alone.
    const Case cases[] = {
        {"world",
         [](GameObject& o) {
             return tween::Move(o, {1, 2, 3}, 0.5f);
         },
         {1, 2, 3}},
        {"local",
         [](GameObject& o) {
             return tween::MoveLocal(o, {1, 2, 3}, 0.5f);
         },
         {11, 2, 3}},
        {"world relative",
         [](GameObject& o) {
             return tween::Move(o, {1, 2, 3}, 0.5f).SetRelative();
         },
         {13, 3, 4}},
        {"world y", [](GameObject& o) { return tween::MoveY(o, -4, 0.5f); }, {12, -4, 1}},
        {"local y", [](GameObject& o) { return tween::MoveLocalY(o, -4, 0.5f); }, {12, -4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh child for each case gives every variant the same start, whatever the case before
        // it did.
        auto child = world.CreateObject("child", parent.get());
        child->GetTransform().SetLocalPosition({2, 1, 1});
        TweenHandle h = c.start(*child);
        EXPECT_TRUE(h.IsActive());
        StepSeconds(0.6);
        ExpectNear(child->GetTransform().Position(), c.expectedWorld);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItEnds) {
    tween::Move(*obj, {10, 0, 0}, 1).SetEase(EASE::LINEAR).SetDelay(0.5f).OnComplete(countCompletion);
    StepSeconds(0.25);
    EXPECT_EQ(X(), 0.0f);
    Tr().SetPosition({4, 0, 0});  // moved by someone else while the tween waits
    StepSeconds(0.15);
    EXPECT_EQ(X(), 4.0f);
    // By now 1.0 second has passed, 0.5 of it delay. The move runs from 4, the position found when
    // the delay ended, so halfway it stands at 4 + (10 - 4) * 0.5 = 7. A start captured at
    // creation would give 5.
    StepSeconds(0.6);  // half of the move played
    EXPECT_NEAR(X(), 7.0f, 1e-3f);
    StepSeconds(0.6);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        int count;
        LOOP_TYPE type;
        double at;
        float expectedX;
        bool expectActive;
    };
    // One play lasts a second. At 1.25 the second play is a quarter done: a restart stands at 2.5,
    // a yoyo coming back from 10 at 7.5. In the endless yoyo, 10.5 falls in an even play running
    // forward, giving 5, and 11.25 in an odd one running back, giving 7.5. The callback belongs to
    // the whole set of loops, not to a single play.
    const Case cases[] = {
        {2, LOOP_TYPE::RESTART, 1.25, 2.5f, true}, {2, LOOP_TYPE::YOYO, 1.25, 7.5f, true},
        {2, LOOP_TYPE::YOYO, 3.0, 0.0f, false},  // an even number of yoyo plays ends back at the start
        {3, LOOP_TYPE::YOYO, 4.0, 10.0f, false},   {3, LOOP_TYPE::RESTART, 4.0, 10.0f, false},
        {-1, LOOP_TYPE::YOYO, 10.5, 5.0f, true},   {-1, LOOP_TYPE::YOYO, 11.25, 7.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.type == LOOP_TYPE::YOYO ? " yoyo at " : " restart at ") +
                     std::to_string(c.at));
        completions = 0;
        Tr().SetPosition({});
        TweenHandle h = tween::Move(*obj, {10, 0, 0}, 1)
                            .SetEase(EASE::LINEAR)
                            .SetLoops(c.count, c.type)
                            .OnComplete(countCompletion);
        StepSeconds(c.at);
        EXPECT_NEAR(X(), c.expectedX, 1e-3f);
        EXPECT_EQ(h.IsActive(), c.expectActive);
        EXPECT_EQ(completions, c.expectActive ? 0 : 1);
        // Once finished, the value must be exact, so the tolerance used for samples in mid-play no
        // longer applies.
        if (!c.expectActive) {
            EXPECT_EQ(X(), c.expectedX);
        }
        h.Kill();
    }
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilled) {
    TweenHandle h = tween::Move(*obj, {10, 0, 0}, 0.5f).SetLoops(-1, LOOP_TYPE::RESTART).OnComplete(countCompletion);
    // At half a second per play this is 40 full plays plus a fifth of another, so the kill lands
    // in mid-play and a tween that kept running would visibly move.
    StepSeconds(20.1);
    EXPECT_TRUE(h.IsActive());
    h.Kill();
    float stoppedAt = X();
    StepSeconds(1);
    EXPECT_EQ(X(), stoppedAt);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(world.Tweens().ActiveCount(), 0);
    // Neither the forty finished plays nor the plain kill may run the completion callback.
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, RealTimeTweenIgnoresAPausedGameClock) {
    auto other = world.CreateObject("other");
    TweenHandle game = tween::Move(*obj, {10, 0, 0}, 1);
    TweenHandle real = tween::Move(*other, {10, 0, 0}, 1).SetUpdate(true);
    // A zero scale stops game time while the world is still being stepped, so only the tween
    // switched to real time moves on.
    world.GetTime().timeScale = 0;
    StepSeconds(1.2);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_TRUE(game.IsActive());
    EXPECT_EQ(other->GetTransform().Position().x, 10.0f);
    EXPECT_FALSE(real.IsActive());
    world.GetTime().timeScale = 1;
    // The paused tween made no progress, so it still needs its full second after the clock
    // resumes.
    StepSeconds(1.2);
    EXPECT_EQ(X(), 10.0f);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    float gauge = 0;
    Ref<GameObject> owner(obj);
    TweenHandle move = tween::Move(*obj, {10, 0, 0}, 1).OnComplete(countCompletion);
    // This value lives in a local variable that outlasts the object, so nothing but the owner
    // reference can end the tween. If the owner were ignored, the gauge would run on to 10.
    tween::Float(
        owner, [&] { return gauge; }, [&](float v) { gauge = v; }, 10, 1)
        .OnComplete(countCompletion);
    StepSeconds(0.3);
    // The weak pointer watches the object without keeping it alive. The test means something only
    // if the object is truly gone, hence the assertion after one step.
    std::weak_ptr<GameObject> watch = obj;
    world.Destroy(*obj);
    obj.reset();  // the scene held the only other reference
    StepFrames(1);
    ASSERT_TRUE(watch.expired());
    float frozen = gauge;
    StepSeconds(1.5);
    EXPECT_EQ(gauge, frozen);
    EXPECT_LT(gauge, 10.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(world.Tweens().ActiveCount(), 0);
    // Settings on a handle whose tween has ended do nothing.
    move.SetEase(EASE::LINEAR).SetLoops(3).Kill(true);
    // Kill(true) completes a live tween and runs its callback. On a handle whose tween has already
    // ended it must not, so the count stays at zero.
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillByTargetWithOrWithoutCompleting) {
    struct Case {
        std::string name;
        float delay;
        bool complete;
    };
    // A delay of 5 seconds keeps both tweens waiting when the kill comes after 0.3, so that case
    // checks that completing jumps to the end even before the move has begun.
    const Case cases[] = {
        {"complete", 0, true},
        {"complete while waiting", 5, true},
        {"stop where it is", 0, false},
    };
    auto bystander = world.CreateObject("bystander");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completions = 0;
        Tr().SetPosition({});
        Tr().SetLocalScale({1, 1, 1});
        tween::Move(*obj, {10, 0, 0}, 1).SetDelay(c.delay).OnComplete(countCompletion);
        tween::Scale(*obj, {3, 3, 3}, 1).SetDelay(c.delay);
        // Lasts 100 seconds so that it is still running at the end of a case. It shows that a kill
        // by target leaves tweens on other objects alone.
        TweenHandle untouched = tween::Move(*bystander, {5, 0, 0}, 100);
        StepSeconds(0.3);
        float before = X();
        float scaleBefore = Tr().LocalScale().x;
        // Returns how many tweens it ended: the move and the scale on this object, not the
        // bystander's. Only the move carries a callback, which is why the completion count below
        // is 1 and not 2.
        EXPECT_EQ(world.Tweens().Kill(obj.get(), c.complete), 2);
        EXPECT_EQ(X(), c.complete ? 10.0f : before);
        EXPECT_EQ(Tr().LocalScale().x, c.complete ? 3.0f : scaleBefore);
        EXPECT_EQ(completions, c.complete ? 1 : 0);
        // More time passes after the kill to show that nothing resumes and no callback arrives
        // late.
        StepSeconds(1);
        EXPECT_EQ(X(), c.complete ? 10.0f : before);
        EXPECT_EQ(completions, c.complete ? 1 : 0);
        EXPECT_TRUE(untouched.IsActive());
        untouched.Kill();
    }
    EXPECT_EQ(world.Tweens().Kill(obj.get()), 0);
    // A null target matches nothing and ends nothing; it does not act as a wildcard.
    EXPECT_EQ(world.Tweens().Kill(nullptr), 0);
}

TEST_F(TweenTest, CallbackChainsANewTweenThatStartsNextStep) {
    tween::Move(*obj, {5, 0, 0}, 0.5f).OnComplete([this] {
        completions++;
        tween::Move(*obj, {-5, 0, 0}, 0.5f).OnComplete(countCompletion);
    });
    // Stops on the very frame where the first tween completes, because the checks below describe
    // the state right after the callback. The limit of 120 frames keeps a tween that never
    // completes from hanging the test.
    for (int frame = 0; frame < 120 && completions == 0; frame++) StepFrames(1);
    ASSERT_EQ(completions, 1);
    EXPECT_EQ(X(), 5.0f);  // the new tween has not moved yet
    // Only the chained tween counts: the finished one has already left the active set, although
    // its callback ran during this same step.
    EXPECT_EQ(world.Tweens().ActiveCount(), 1);
    StepSeconds(0.6);
    EXPECT_EQ(X(), -5.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, CallbackMayKillTweensLaterInTheSameStep) {
    auto other = world.CreateObject("other");
    // KillAll runs while the manager is in the middle of a step, so tweens must be able to end
    // while others are being worked through, the one whose callback is running included.
    tween::Move(*obj, {5, 0, 0}, 0.5f).OnComplete([this] { world.Tweens().KillAll(); });
    TweenHandle later = tween::Move(*other, {100, 0, 0}, 10).SetEase(EASE::LINEAR).OnComplete(countCompletion);
    StepSeconds(0.6);
    float stoppedAt = other->GetTransform().Position().x;
    EXPECT_GT(stoppedAt, 0.0f);
    // At 10 units a second the other object has gone about 5 units when the callback fires. The
    // wide bound only shows that it stopped far from its end of 100.
    EXPECT_LT(stoppedAt, 10.0f);
    StepSeconds(1);
    EXPECT_EQ(other->GetTransform().Position().x, stoppedAt);
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ZeroOrBadDurationLandsOnTheNextStep) {
    // NaN needs its own case since every ordered comparison with it is false, so a plain test for
    // a duration of zero or less lets it through.
    for (float duration : {0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(duration);
        completions = 0;
        Tr().SetPosition({});
        tween::Move(*obj, {4, 0, 0}, duration).SetLoops(-1, LOOP_TYPE::YOYO).OnComplete(countCompletion);
        // Starting the tween must not write the value. The landing belongs to the next step, even
        // when there is no time to play.
        EXPECT_EQ(X(), 0.0f);
        StepFrames(1);
        EXPECT_EQ(X(), 4.0f);
        // The endless yoyo asked for above gives way here: with no usable duration the tween lands
        // on its end value once, completes and is gone, rather than looping for ever.
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(world.Tweens().ActiveCount(), 0);
    }
}

TEST_F(TweenTest, PunchScaleSwingsAndReturnsToTheStart) {
    struct Case {
        float elasticity;
        bool swingsBelowStart;
    };
    // Full elasticity lets the scale swing to both sides of its start, while zero keeps it on the
    // side of the punch.
    for (Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.elasticity);
        Tr().SetLocalScale({2, 2, 2});
        TweenHandle h = tween::PunchScale(*obj, {0.5f, 0.5f, 0.5f}, 0.5f, 5, c.elasticity);
        // Both extremes begin at the starting scale of 2. With a punch of 0.5 the scale heads for
        // 2.5, so passing 2.3 shows a real swing, and dropping below 1.8 shows a rebound.
        float lowest = 2, highest = 2;
        // Samples after each frame, as the extremes lie between the ends. Forty frames cover the
        // 30 of the tween and leave some to show that it rests.
        for (int frame = 0; frame < 40; frame++) {
            StepFrames(1);
            lowest = std::min(lowest, Tr().LocalScale().x);
            highest = std::max(highest, Tr().LocalScale().x);
        }
        EXPECT_GT(highest, 2.3f);
        if (c.swingsBelowStart) {
            EXPECT_LT(lowest, 1.8f);
        } else {
            EXPECT_GE(lowest, 2.0f - 1e-5f);
        }
        // Exact equality matters: a punch that ended slightly off would add up over repeated
        // punches.
        EXPECT_EQ(Tr().LocalScale(), (Vec3{2, 2, 2}));
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweenTest, JumpHopsAboveTheLineAndLandsOnTheEnd) {
    struct Case {
        int count;
        int sampleFrame;  // of 60
        float expectedY;
    };
    // The jump takes 60 frames. One hop peaks at frame 30, two hops peak at 15 and touch down at
    // 30, and three hops of 20 frames each peak first at 10. The peak is the height of 2 passed to
    // the call.
    const Case cases[] = {
        {1, 30, 2}, {0, 30, 2},  // below one still makes one hop
        {2, 15, 2}, {2, 30, 0}, {3, 10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " hops, frame " + std::to_string(c.sampleFrame));
        Tr().SetPosition({});
        tween::Jump(*obj, {6, 0, 0}, 2, c.count, 1).SetEase(EASE::OUT_CUBIC);  // jumps keep their own timing
        float lowest = 0;
        for (int frame = 1; frame <= 70; frame++) {
            StepFrames(1);
            lowest = std::min(lowest, Tr().Position().y);
            if (frame == c.sampleFrame) {
                EXPECT_NEAR(Tr().Position().y, c.expectedY, 1e-3f);
                // Progress along x is linear, 1.5 at frame 15 for example, which shows that the
                // OUT_CUBIC request had no effect.
                EXPECT_NEAR(X(), 6.0f * frame / 60, 1e-3f);
            }
        }
        EXPECT_GE(lowest, -1e-5f);
        EXPECT_EQ(Tr().Position(), (Vec3{6, 0, 0}));
    }
}

TEST_F(TweenTest, RotationTakesTheShortWay) {
    auto parent = world.CreateObject("parent");
    // The turned parent makes local and world rotation differ by 90 degrees, so a tween that
    // worked in the wrong space would miss its end.
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    struct Case {
        std::string name;
        bool local;
    };
    for (Case c : {Case{"world", false}, Case{"local", true}}) {
        SCOPED_TRACE(c.name);
        auto child = world.CreateObject("child", parent.get());
        Transform& tr = child->GetTransform();
        // Reads the rotation in the space the case is about, so the checks below serve both cases.
        auto rotation = [&] { return c.local ? tr.LocalRotation() : tr.Rotation(); };
        if (c.local)
            tr.SetLocalEulerAngles({0, 350, 0});
        else
            tr.SetEulerAngles({0, 350, 0});
        Vec3 startForward = rotation() * Vec3{0, 0, 1};
        if (c.local)
            tween::RotateLocal(*child, {0, 10, 0}, 1).SetEase(EASE::LINEAR);
        else
            tween::Rotate(*child, {0, 10, 0}, 1).SetEase(EASE::LINEAR);
        float widest = 0;
        for (int frame = 1; frame <= 70; frame++) {
            StepFrames(1);
            Vec3 forward = rotation() * Vec3{0, 0, 1};
            // From 350 to 10 degrees the short way is 20 degrees, while the long way would pass
            // through 180. Tracking the largest angle from the start catches a detour at whatever
            // frame it happens.
            widest = std::max(widest, Vec3::Angle(startForward, forward));
            if (frame == 30) {
                EXPECT_LT(Vec3::Angle(forward, {0, 0, 1}), 0.5f);  // through 0, not 180
            }
        }
        EXPECT_LT(widest, 20.05f);
        Vec3 end = rotation().EulerAngles();
        EXPECT_NEAR(end.y, 10, 1e-2f);
        // An angle just under 360 means almost zero. The shift wraps it: 359.99 + 180 = 539.99,
        // modulo 360 is 179.99, minus 180 is -0.01.
        EXPECT_NEAR(std::fmod(end.x + 180, 360.0f) - 180, 0, 1e-2f);
    }
}

TEST_F(TweenTest, RelativeRotationAddsToTheStartAngles) {
    Tr().SetEulerAngles({0, 30, 0});
    tween::Rotate(*obj, {0, 45, 0}, 0.5f).SetRelative();
    StepSeconds(0.6);
    // The relative angles are added to the 30 degrees found at the start, giving 30 + 45 = 75.
    EXPECT_NEAR(Tr().EulerAngles().y, 75, 1e-2f);
}

TEST_F(TweenTest, GenericValuesOnAComponent) {
    Gauge* gauge = obj->AddComponent<Gauge>().get();
    gauge->value = 3;
    Ref<Gauge> owner(gauge);
    Vec2 anchored{0, 0};
    Color tint{1, 1, 1, 1};
    // Relative, so the 2 is added to the starting 3: the value is 4 halfway and 5 at the end. The
    // accessors hold a plain pointer, and it is the owner reference that ties the tween to the
    // component's life.
    TweenHandle fill = tween::Float(
                           owner, [gauge] { return gauge->value; }, [gauge](float v) { gauge->value = v; }, 2, 1)
                           .SetRelative()
                           .SetEase(EASE::LINEAR);
    // The owner need not hold the value. This tween and the tint write to local variables and use
    // the component only for its lifetime.
    tween::Vector2(
        owner, [&] { return anchored; }, [&](Vec2 v) { anchored = v; }, {4, -8}, 1)
        .SetEase(EASE::LINEAR);
    tween::Tint(
        owner, [&] { return tint; }, [&](Color v) { tint = v; }, {1, 0.5f, 0, 0}, 1)
        .SetEase(EASE::LINEAR);
    StepSeconds(0.5);
    EXPECT_NEAR(gauge->value, 4, 1e-3f);
    EXPECT_NEAR(anchored.x, 2, 1e-3f);
    EXPECT_NEAR(anchored.y, -4, 1e-3f);
    EXPECT_NEAR(tint.a, 0.5f, 1e-3f);
    EXPECT_NEAR(tint.g, 0.75f, 1e-3f);
    EXPECT_EQ(world.Tweens().Kill(obj.get()), 0);  // keyed by the component, not its object
    StepSeconds(0.6);
    EXPECT_EQ(gauge->value, 5.0f);
    EXPECT_EQ(anchored, (Vec2{4, -8}));
    EXPECT_EQ(tint, (Color{1, 0.5f, 0, 0}));
    EXPECT_FALSE(fill.IsActive());
}

TEST_F(TweenTest, DestroyedComponentEndsItsValueTween) {
    // Only the component is destroyed in this test while its object lives on, which shows that the
    // tween follows the exact owner it was given.
    Gauge* gauge = obj->AddComponent<Gauge>().get();
    float seen = 0;
    tween::Float(
        Ref<Gauge>(gauge), [&] { return seen; }, [&](float v) { seen = v; }, 10, 1)
        .OnComplete(countCompletion);
    StepSeconds(0.2);
    world.Destroy(*gauge);
    StepFrames(1);
    float frozen = seen;
    StepSeconds(1);
    EXPECT_EQ(seen, frozen);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(world.Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, NothingStartsWithoutAWorldOrWithoutAccessors) {
    // Made directly rather than through a world, so there is no tween manager to run anything for
    // it.
    auto templateObject = std::make_shared<GameObject>("template");
    // Empties the log first, so that the checks below see only lines written by this test.
    Log::TakeSince();
    // The returned handle is inactive, yet the settings can still be chained on it, so callers
    // need no check before configuring.
    TweenHandle none = tween::Move(*templateObject, {1, 0, 0}, 0.1f).SetEase(EASE::LINEAR).OnComplete(countCompletion);
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(tween::Float(
                     Ref<GameObject>(templateObject), [] { return 0.0f; }, [](float) {}, 1, 1)
                     .IsActive());
    EXPECT_FALSE(tween::Float(
                     RefBase(), [] { return 0.0f; }, [](float) {}, 1, 1)
                     .IsActive());
    // A target without a world and an empty owner reference are both turned down without a log
    // line. Only the accessor error below is reported.
    EXPECT_TRUE(Log::TakeSince().empty());

    // Here the owner is live and only the setter is null. That counts as a mistake in the call and
    // logs exactly one error.
    EXPECT_FALSE(tween::Float(
                     Ref<GameObject>(obj), [] { return 0.0f; }, nullptr, 1, 1)
                     .IsActive());
    auto lines = Log::TakeSince();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::ERROR);
    StepSeconds(0.5);
    EXPECT_EQ(templateObject->GetTransform().Position().x, 0.0f);
    EXPECT_EQ(world.Tweens().ActiveCount(), 0);
    EXPECT_EQ(completions, 0);
}

}  // namespace
