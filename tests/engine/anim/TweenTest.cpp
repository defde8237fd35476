/*
 * Checks tweens, which move, scale, turn or count a value over time and are advanced by
 * FrameLoop::RunFrame. A test makes tweens through Tweens, runs a number of fixed frames and looks
 * at the object and at which callbacks ran. Tween handles can outlive the tween they name, and
 * IsActive tells whether it still runs. Active tweens are global, so the fixture gives each test a
 * new scene and resets the loop afterwards.
 */
#include "engine/anim/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "support/LogCapture.h"
#include "support/MathTestUtil.h"

namespace {

using namespace engine;

class TweenTest : public testing::Test {
protected:
    void SetUp() override {
        SceneManager::NewScene("Untitled");
        obj = SceneObject::Create("A");
    }
    void TearDown() override { FrameLoop::Reset(); }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            FrameLoop::RunFrame(dt);
    }
    SceneObject* obj = nullptr;
};

TEST(Ease, Curves) {
    struct Case {
        Ease ease;
        float t;
        float want;
    };
    // OutQuad is 1 - (1 - t)^2, so 0.5 gives 0.75; InQuint is t^5, so 0.5 gives 0.03125. The last
    // case shows that t is clamped: 2 counts as 1.
    const Case cases[] = {{Ease::OutQuad, 0, 0},        {Ease::OutQuad, 0.5f, 0.75f},
                          {Ease::OutQuad, 1, 1},        {Ease::InQuint, 0.5f, 0.03125f},
                          {Ease::Linear, 0.25f, 0.25f}, {Ease::OutQuad, 2, 1}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Evaluate(c.ease, c.t), c.want) << static_cast<int>(c.ease) << " " << c.t;
}

TEST_F(TweenTest, MovesWithDefaultEaseAndCompletesOnce) {
    int completed = 0;
    Tween t = Tweens::MoveLocal(obj, {10, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Frames(5);  // begins in the first frame after it was made: 0.5 s in
    // No ease was set, and 7.5 is OutQuad at half time: 10 * 0.75.
    EXPECT_TRUE(testutil::Near(obj->localPosition(), {7.5f, 0, 0}));
    EXPECT_TRUE(t.IsActive());
    // Eleven frames in all, one more than the duration needs, so rounding in the sum of 0.1 steps
    // cannot leave the tween short of its end.
    Frames(6);
    EXPECT_TRUE(testutil::Near(obj->localPosition(), {10, 0, 0}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KindsReachTheirTargets) {
    auto* parent = SceneObject::Create("P");
    parent->SetPosition({5, 0, 0});
    obj->SetParent(parent, false);
    float value = 0;
    Tweens::Move(obj, {1, 2, 3}, 0.2f).SetEase(Ease::Linear);
    Tweens::ScaleLocal(obj, {2, 2, 2}, 0.2f);
    Tweens::RotateLocal(obj, Quat::Euler({0, 90, 0}), 0.2f);
    Tweens::Value(obj, 0, 4, 0.2f, [&](float v) { value = v; });
    Frames(3);
    EXPECT_TRUE(testutil::Near(obj->position(), {1, 2, 3}));
    // Move aims at a world position, so under a parent at x = 5 the local x ends at 1 - 5 = -4.
    EXPECT_TRUE(testutil::Near(obj->localPosition(), {-4, 2, 3}));
    EXPECT_TRUE(testutil::Near(obj->localScale(), {2, 2, 2}));
    // A quarter turn about Y carries forward from +Z to +X.
    EXPECT_TRUE(testutil::Near(obj->forward(), {1, 0, 0}));
    EXPECT_FLOAT_EQ(value, 4);
}

TEST_F(TweenTest, DelayAndZeroDuration) {
    bool done = false;
    Tweens::MoveLocal(obj, {1, 0, 0}, 0).SetDelay(0.25f).OnComplete([&] { done = true; });
    // A tween of zero duration still waits out its delay: 0.2 s is short of 0.25, and the third
    // frame passes it.
    Frames(2);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(testutil::Near(obj->localPosition(), {1, 0, 0}));
}

TEST_F(TweenTest, SequenceRunsStepsInOrderAndJoins) {
    std::vector<std::string> calls;
    auto* other = SceneObject::Create("B");
    Tween seq = Tweens::NewSequence(obj);
    // Timeline: both moves run from 0 to 0.2 s, the pause lasts until 0.4, the callback runs
    // there, and the last move ends at 0.6.
    seq.Append(Tweens::MoveLocal(obj, {1, 0, 0}, 0.2f).OnComplete([&] { calls.push_back("a"); }))
        .Join(Tweens::MoveLocal(other, {0, 1, 0}, 0.2f))
        .AppendInterval(0.2f)
        .AppendCallback([&] { calls.push_back("cb"); })
        .Append(Tweens::MoveLocal(obj, {0, 0, 0}, 0.2f));
    seq.OnComplete([&] { calls.push_back("seq"); });
    // Tweens handed to a sequence are no longer counted on their own; only the sequence is.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Frames(2);
    EXPECT_TRUE(testutil::Near(obj->localPosition(), {1, 0, 0}));
    EXPECT_TRUE(testutil::Near(other->localPosition(), {0, 1, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "cb"}));
    Frames(3);
    EXPECT_TRUE(testutil::Near(obj->localPosition(), {0, 0, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "cb", "seq"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletes) {
    std::vector<std::string> calls;
    Tween a = Tweens::MoveLocal(obj, {10, 0, 0}, 1)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { calls.push_back("a.complete"); })
                  .OnKill([&] { calls.push_back("a.kill"); });
    // Linear over one second: three frames of 0.1 s bring x to 3, where Kill leaves it. The next
    // three frames show that it stays there.
    Frames(3);
    a.Kill();
    Frames(3);
    EXPECT_TRUE(testutil::Near(obj->localPosition(), {3, 0, 0}));
    auto* other = SceneObject::Create("B");
    Tween b = Tweens::MoveLocal(other, {5, 0, 0}, 1).OnComplete([&] { calls.push_back("b"); });
    // Kill(true) jumps to the target and runs OnComplete at once, even though no frame has run
    // since the tween was made.
    b.Kill(true);
    EXPECT_TRUE(testutil::Near(other->localPosition(), {5, 0, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"a.kill", "b"}));
    EXPECT_FALSE(a.IsActive());
    a.Kill();  // a dead handle does nothing
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    bool called = false;
    Tween t = Tweens::MoveLocal(obj, {1, 0, 0}, 1).OnComplete([&] { called = true; }).OnKill([&] {
        called = true;
    });
    Tween seq = Tweens::NewSequence(obj);
    // The delay has no target of its own, so it is the sequence's target whose destruction ends
    // the sequence.
    seq.Append(Tweens::Delay(nullptr, 0.5f)).OnComplete([&] { called = true; });
    Frames(1);
    Destroy(obj);
    // Two seconds, longer than either tween would have taken, so a callback that was merely late
    // would show up.
    Frames(20);
    EXPECT_FALSE(called);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweens) {
    // Declared outside the callback so that the handle made there can be checked after the frames
    // have run.
    Tween second;
    Tweens::MoveLocal(obj, {1, 0, 0}, 0.1f).OnComplete([&] {
        second = Tweens::MoveLocal(obj, {2, 0, 0}, 0.1f);
        Tweens::KillAll(obj);  // kills only the new one: the first is finishing
    });
    Frames(5);
    // The second tween was killed before it moved anything, so the object stays at the first one's
    // target.
    EXPECT_TRUE(testutil::Near(obj->localPosition(), {1, 0, 0}));
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersRun) {
    testing_support::LogCapture log;
    bool other = false;
    // Both delays end in the same frame, so the exception from the first is thrown while the
    // second is still due. It must not leave RunFrame, or the second callback would be lost.
    Tweens::Delay(nullptr, 0).OnComplete([] { throw std::runtime_error("boom"); });
    Tweens::Delay(nullptr, 0).OnComplete([&] { other = true; });
    Frames(1);
    EXPECT_TRUE(other);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("boom"), std::string::npos);
}

}  // namespace
