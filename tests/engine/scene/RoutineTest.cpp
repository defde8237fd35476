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

Routine Outer() {
    co_await Inner();
    Mark("outer resumed");
}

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
    EXPECT_EQ(g_trace.size(), 3u);
    EXPECT_FALSE(RoutineScheduler::IsRunning(id));

    host->StartRoutine(Forever());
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
    Frames(2);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
    ASSERT_EQ(log.Texts(LogLevel::Exception).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Exception)[0], "routine failed: boom");
}

TEST_F(RoutineTest, InvokeIsCancelledWithItsOwner) {
    int calls = 0;
    host->Invoke(0.15f, [&] { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    host->Invoke(0.1f, [&] { ++calls; });
    DestroyImmediate(host);
    Frames(3);
    EXPECT_EQ(calls, 1);
}

}  // namespace
