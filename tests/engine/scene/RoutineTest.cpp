/*
 * Checks when coroutine routines resume, in what order, and what ends them. Each test starts
 * routines on a Host component, steps the engine by whole frames, and looks at a global trace, a
 * counter or the scheduler's count. A routine runs at once up to its first wait, so work before
 * that wait belongs to the frame that started it, which is frame 0 if nothing has been stepped
 * yet. The clock, the scheduler and the trace are shared between tests, so the fixture clears the
 * trace and opens a new scene before a test and resets the loop after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;

class Host : public Component {};

std::vector<std::string> g_trace;

// Stamps the entry with the current frame number, so one comparison of the trace checks both the
// order and the frame of the steps, as in "start@0".
void Mark(const std::string& what) {
    g_trace.push_back(what + "@" + std::to_string(Time::frameCount()));
}

Routine WaitsSeconds() {
    Mark("start");
    co_await WaitSeconds{0.25f};
    Mark("after 0.25s");
    co_await NextFrame{};
    Mark("next frame");
    co_await EndOfFrame{};
    Mark("end of frame");
}

Routine Inner() {
    Mark("inner");
    co_await NextFrame{};
    Mark("inner done");
}

// Awaiting a routine runs it in place: Inner's wait suspends Outer as well, and Outer goes on in
// the same frame in which Inner finishes.
Routine Outer() {
    co_await Inner();
    Mark("outer resumed");
}

// The throw comes after a wait, so it happens while the frame loop resumes the routine and not
// inside StartRoutine.
Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

Routine Forever() {
    for (;;) {
        Mark("tick");
        co_await NextFrame{};
    }
}

class RoutineTest : public testing::Test {
protected:
    void SetUp() override {
        g_trace.clear();
        SceneManager::NewScene("Untitled");
        host = SceneObject::Create("Host")->AddComponent<Host>();
    }
    // The expected traces count frames from 0, so the frame count must not carry over into the
    // next test.
    void TearDown() override { FrameLoop::Reset(); }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            FrameLoop::RunFrame(dt);
    }
    Host* host = nullptr;
};

TEST_F(RoutineTest, WaitsOnScaledTimeFramesAndEndOfFrame) {
    host->StartRoutine(WaitsSeconds());
    Frames(5);
    // 0.25 s at 0.1 s a frame is reached in frame 3.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"start@0", "after 0.25s@3", "next frame@4",
                                                 "end of frame@4"}));
}

TEST_F(RoutineTest, TimeScaleStretchesWaits) {
    Time::SetTimeScale(0.5f);
    host->StartRoutine(WaitsSeconds());
    Frames(5);
    // Half speed advances scaled time by 0.05 s a frame, so 0.25 s takes five frames instead of
    // three.
    EXPECT_EQ(g_trace[1], "after 0.25s@5");
}

TEST_F(RoutineTest, AwaitedRoutineRunsInside) {
    host->StartRoutine(Outer());
    Frames(2);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"inner@0", "inner done@1", "outer resumed@1"}));
}

TEST_F(RoutineTest, StopsWhenStoppedOrOwnerGoes) {
    const RoutineId id = host->StartRoutine(Forever());
    Frames(2);
    host->StopRoutine(id);
    Frames(2);
    // One tick at the start and one in each of the first two frames make 3; the two frames after
    // the stop add none.
    EXPECT_EQ(g_trace.size(), 3u);
    EXPECT_FALSE(RoutineScheduler::IsRunning(id));

    host->StartRoutine(Forever());
    // Destroy takes effect at the end of a frame, so the routine is resumed once more before its
    // owner goes.
    Destroy(&host->sceneObject());
    Frames(3);
    EXPECT_EQ(g_trace.size(), 5u);  // one tick at start, one in the frame it died
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsRoutines) {
    host->StartRoutine(Forever());
    host->sceneObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(g_trace.size(), 1u);
}

TEST_F(RoutineTest, ExceptionEndsRoutineWithLogLine) {
    testing_support::LogCapture log;
    host->StartRoutine(Throws());
    // The throw comes in frame 1; the second frame would show if the failed routine were still
    // scheduled or logged again.
    Frames(2);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
    ASSERT_EQ(log.Texts(LogLevel::Exception).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Exception)[0], "routine failed: boom");
}

TEST_F(RoutineTest, InvokeIsCancelledWithItsOwner) {
    int calls = 0;
    // At 0.1 s a frame, 0.15 s is not reached in frame 1 but is passed in frame 2.
    host->Invoke(0.15f, [&] { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    host->Invoke(0.1f, [&] { ++calls; });
    // Destroys the component alone, not its object, which is enough to drop the call that was due
    // in the next frame.
    DestroyImmediate(host);
    Frames(3);
    EXPECT_EQ(calls, 1);
}

// Label and list are taken by value because the coroutine keeps its own copies across suspensions;
// references to the caller's temporaries would dangle after the first wait.
Routine Waits(std::string label, std::vector<float> waits) {
    for (float w : waits)
        co_await WaitSeconds{w};
    Mark(label);
}

Routine WaitFrames(std::string label, int frames) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame{};
    Mark(label);
}

Routine Sleeps() {
    co_await WaitSeconds{1e6f};
}

TEST_F(RoutineTest, RoutinesDueTogetherResumeInStartOrder) {
    // All five are due in frame 3, queued differently: D has the earliest time, B queued its
    // last wait later than the others, C waits frame by frame. Sleepers started before them
    // change how the due ones are put in order (few due among many, or most of them due).
    for (const int sleepers : {0, 200}) {
        SCOPED_TRACE(sleepers);
        // Both passes expect frame 3, so the second must restart the clock and drop whatever the
        // first left waiting. The host is taken anew because it has to live in the new scene.
        FrameLoop::Reset();
        g_trace.clear();
        SceneManager::NewScene("Untitled");
        host = SceneObject::Create("Host")->AddComponent<Host>();
        for (int i = 0; i < sleepers; ++i)
            host->StartRoutine(Sleeps());
        host->StartRoutine(Waits("A", {0.25f}));
        // The first wait ends in frame 1, at 0.1 s; the second counts from there to 0.25 s, which
        // falls in frame 3.
        host->StartRoutine(Waits("B", {0.05f, 0.15f}));
        host->StartRoutine(WaitFrames("C", 3));
        host->Invoke(0.22f, [] { Mark("invoke"); });
        host->StartRoutine(Waits("D", {0.21f}));
        Frames(4);
        EXPECT_EQ(g_trace, (std::vector<std::string>{"A@3", "B@3", "C@3", "invoke@3", "D@3"}));
        EXPECT_EQ(RoutineScheduler::Count(), static_cast<size_t>(sleepers));
    }
}

TEST_F(RoutineTest, StoppedWaitsLeaveNothingBehind) {
    std::vector<RoutineId> ids;
    for (int round = 0; round < 3; ++round) {
        // The long waits are queued and stopped again before a frame runs. The short invoke queued
        // after them must still fire in the very next frame of its round.
        for (int i = 0; i < 300; ++i)
            ids.push_back(host->StartRoutine(Sleeps()));
        for (RoutineId id : ids)
            host->StopRoutine(id);
        ids.clear();
        host->Invoke(0.05f, [] { Mark("invoke"); });
        Frames(1);
    }
    EXPECT_EQ(g_trace, (std::vector<std::string>{"invoke@1", "invoke@2", "invoke@3"}));
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

// Takes pointers because the test adds ids to the list after this routine has started; the list is
// read only in frame 1. Both targets must outlive the routine.
Routine StopsOthers(std::vector<RoutineId>* victims, bool* ranPastStop) {
    co_await NextFrame{};
    for (RoutineId id : *victims)
        RoutineScheduler::Stop(id);
    Mark("stopper");
    co_await NextFrame{};
    *ranPastStop = true;
}

TEST_F(RoutineTest, StoppingDuringAStepAndStaleIds) {
    std::vector<RoutineId> victims;
    bool ranPastStop = false;
    victims.push_back(host->StartRoutine(WaitFrames("early", 1)));  // ran before the stopper
    const RoutineId stopper = host->StartRoutine(StopsOthers(&victims, &ranPastStop));
    victims.push_back(stopper);  // stops itself: it ends at its next wait
    victims.push_back(host->StartRoutine(WaitFrames("later", 1)));  // due in the same step
    Frames(3);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"early@1", "stopper@1"}));
    EXPECT_FALSE(ranPastStop);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);

    // A stale id names nothing, even once its slot serves a new routine.
    const RoutineId fresh = host->StartRoutine(Forever());
    for (RoutineId id : victims)
        RoutineScheduler::Stop(id);
    EXPECT_TRUE(RoutineScheduler::IsRunning(fresh));
    EXPECT_FALSE(RoutineScheduler::IsRunning(stopper));
    EXPECT_NE(fresh, stopper);

    // Stopping all of one owner's routines leaves another owner's running.
    auto* other = SceneObject::Create("Other")->AddComponent<Host>();
    const RoutineId kept = other->StartRoutine(Forever());
    other->Invoke(0.1f, [] { Mark("other invoke"); });
    host->StopAllRoutines();
    // Both Forever routines have already ticked in frame 3, so clearing here leaves frame 4 alone
    // in the trace. The 0.1 s invoke fires in that frame and is then gone, which leaves one
    // routine in the count.
    g_trace.clear();
    Frames(1);
    EXPECT_FALSE(RoutineScheduler::IsRunning(fresh));
    EXPECT_TRUE(RoutineScheduler::IsRunning(kept));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"tick@4", "other invoke@4"}));
    EXPECT_EQ(RoutineScheduler::Count(), 1u);
}

Routine Spawns(Host* host) {
    co_await NextFrame{};
    Mark("parent");
    host->StartRoutine(WaitFrames("child", 1));  // runs to its first wait now
    // A wait of zero seconds still suspends: it ends in frame 2, not in the step that started it.
    host->StartRoutine(Waits("quick", {0}));
    co_await EndOfFrame{};
    Mark("parent end of frame");
}

TEST_F(RoutineTest, RoutinesStartedDuringAStepWaitForTheirTurn) {
    host->StartRoutine(Spawns(host));
    Frames(3);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"parent@1", "parent end of frame@1", "child@2",
                                                 "quick@2"}));
}

}  // namespace
