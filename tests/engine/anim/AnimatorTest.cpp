/*
 * Checks how animator states turn elapsed seconds into normalized time, and how timed events in
 * those states call methods by name on components of the same object. Steps are given by hand or
 * through whole frames, so the expected times are plain arithmetic. Director playback is tested
 * alone, then as the target of animator events. Scene, component registry and frame loop are
 * global, so tests open a new scene before creating objects, and methods are registered before a
 * step crosses an event that names them.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/EngineComponents.h"
#include "engine/app/FrameLoop.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/json/Parser.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/timeline/Director.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;

// Outlives each test, so SetUp empties it.
std::vector<std::string> g_events;

class Receiver : public Component {
public:
    void Damage(int amount) { g_events.push_back("Damage " + std::to_string(amount)); }
};

class AnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        SceneManager::NewScene("Untitled");
        auto* o = SceneObject::Create("A");
        o->AddComponent<Receiver>();
        animator = o->AddComponent<Animator>();
        // In the event, the third value reaches Damage as its amount and the last is the
        // normalized time at which it fires, here halfway through a one-second loop.
        AnimatorState idle{"idle", 1.0f, true, {{"Damage", "", 1, 0, 0.5f}}};
        AnimatorState shoot{"shoot", 2.0f, false, {{"Damage", "", 2, 0, 0.25f}}};
        animator->states = {idle, shoot};
        // Events hold only a method name as text; this entry ties "Damage" to the member function.
        ComponentRegistry::Register<Receiver>("Receiver").Method("Damage", &Receiver::Damage);
    }
    void TearDown() override { FrameLoop::Reset(); }
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndTimeRunsBySpeedAndLength) {
    struct Case {
        const char* state;
        float from;
        float speed;
        float seconds;
        float want;
    };
    // Each result is from + speed * seconds / length: 1 - 0.5 / 2 = 0.75 in the second row, 0 + 2
    // * 0.25 / 1 = 0.5 for idle. The fourth row shows that time is not clamped at 0 either.
    const Case cases[] = {
        {"shoot", 0, 1, 1, 0.5f},       // length 2
        {"shoot", 1, -1, 0.5f, 0.75f},  // backwards from the end
        {"shoot", 0, 1, 3, 1.5f},       // not looping: keeps counting past 1
        {"shoot", 1, -1, 3, -0.5f},    {"idle", 0, 2, 0.25f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.from << " " << c.speed);
        ASSERT_TRUE(animator->Play(c.state, c.from));
        EXPECT_EQ(animator->currentState(), c.state);
        EXPECT_FLOAT_EQ(animator->normalizedTime(), c.from);
        // Speed belongs to the animator, not the state, and survives Play, so each row sets its
        // own.
        animator->speed = c.speed;
        animator->Step(c.seconds);
        EXPECT_NEAR(animator->normalizedTime(), c.want, 1e-5f);
    }
}

TEST_F(AnimatorTest, EventsFireWhenCrossedEitherWayAndEachLap) {
    animator->Play("idle");
    animator->Step(0.4f);
    EXPECT_TRUE(g_events.empty());
    animator->Step(0.2f);  // crosses 0.5
    // Time runs from 0.6 to 2.6 and passes 1.5 and 2.5, so a single step fires the same event
    // twice.
    animator->Step(2.0f);  // two more laps
    EXPECT_EQ(g_events.size(), 3u);
    g_events.clear();
    animator->speed = -1;
    // Play keeps the negative speed, so 1.6 s over a length of 2 takes 0.8 off the starting 1.
    animator->Play("shoot", 1);
    animator->Step(1.6f);  // 1 -> 0.2, crosses 0.25 backwards
    EXPECT_EQ(g_events, (std::vector<std::string>{"Damage 2"}));
}

TEST_F(AnimatorTest, UnknownStateAndMissingReceiverAreLogged) {
    testing_support::LogCapture log;
    EXPECT_FALSE(animator->Play("jump"));
    EXPECT_EQ(animator->currentState(), "");
    // No component here has a method of this name, so crossing 0.5 logs an error and calls
    // nothing.
    animator->states[0].events[0].functionName = "Nobody";
    animator->Play("idle");
    animator->Step(0.6f);
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("no state \"jump\""), std::string::npos);
    EXPECT_NE(log.Errors()[1].find("Nobody"), std::string::npos);
}

TEST_F(AnimatorTest, DefaultStatePlaysOnWakeAndFrameDrivesIt) {
    auto* o = SceneObject::Create("B");
    Animator* a = nullptr;
    {
        // The default state is assigned after AddComponent, so waking has to wait until this scope
        // closes for "walk" to start.
        ObjectLifecycle::BuildScope build;
        a = o->AddComponent<Animator>();
        a->states = {{"walk", 1.0f, true, {}}};
        a->defaultState = "walk";
    }
    EXPECT_EQ(a->currentState(), "walk");
    FrameLoop::RunFrame(0.25f);
    EXPECT_NEAR(a->normalizedTime(), 0.25f, 1e-5f);
}

TEST(Director, PlaysOnWakeAndReportsStopByWrapMode) {
    SceneManager::NewScene("Untitled");
    struct Case {
        Director::WrapMode mode;
        int stops;
        double time;
        bool playing;
    };
    // Six frames of 0.2 s make 1.2 s against a duration of 1: None ends and rewinds to 0, Hold
    // stays at 1.0 and still counts as playing, Loop wraps to 0.2. Only None reports a stop.
    const Case cases[] = {{Director::WrapMode::None, 1, 0, false},
                          {Director::WrapMode::Hold, 0, 1.0, true},
                          {Director::WrapMode::Loop, 0, 0.2, true}};
    for (const auto& c : cases) {
        auto* o = SceneObject::Create("T");
        Director* d = nullptr;
        {
            ObjectLifecycle::BuildScope build;
            d = o->AddComponent<Director>();
            d->duration = 1;
            d->wrapMode = c.mode;
        }
        int stops = 0;
        d->AddStopped([&](Director& who) {
            EXPECT_EQ(&who, d);
            ++stops;
        });
        EXPECT_TRUE(d->isPlaying());
        for (int i = 0; i < 6; ++i)
            FrameLoop::RunFrame(0.2f);
        EXPECT_EQ(stops, c.stops) << static_cast<int>(c.mode);
        EXPECT_NEAR(d->time(), c.time, 1e-4);
        EXPECT_EQ(d->isPlaying(), c.playing);
    }
    FrameLoop::Reset();
}

TEST(Director, PauseHoldsTimeAndAListenerMayDestroyTheObject) {
    SceneManager::NewScene("Untitled");
    auto* o = SceneObject::Create("T");
    auto* d = o->AddComponent<Director>();
    d->duration = 0.5f;
    d->Play();
    d->Step(0.2f);
    d->Pause();
    // Longer than the whole duration, yet a paused director ignores it.
    d->Step(1);
    EXPECT_NEAR(d->time(), 0.2, 1e-6);
    d->Resume();
    int calls = 0;
    d->AddStopped([&](Director&) {
        ++calls;
        // Destroys the director in the middle of its own notification, so the second listener is
        // not called and the count stays 1. Afterwards o and d dangle; nothing below may use them.
        DestroyImmediate(o);
    });
    d->AddStopped([&](Director&) { ++calls; });
    d->Step(1);
    EXPECT_EQ(calls, 1);
    FrameLoop::Reset();
}

}  // namespace

namespace {

TEST(AnimatorFile, StatesAndEventsReadFromAFile) {
    engine::RegisterEngineComponents();
    engine::json::Parser parser;
    // The keys "function" and "int" fill functionName and intParameter. The second state leaves
    // out length and loop, which must not count as an error.
    const auto fields = parser.Load(R"({"defaultState": "idle", "states": [
        {"name": "idle", "length": 2, "loop": true},
        {"name": "shoot", "events": [{"at": 0.5, "function": "Damage", "int": 3}]}]})");
    engine::SceneManager::NewScene("Untitled");
    auto* a = engine::SceneObject::Create("A")->AddComponent<engine::Animator>();
    engine::LoadContext ctx("Prefab/Unit.json");
    EXPECT_TRUE(engine::ReadFields(engine::ComponentRegistry::KindOf(*a),
                                   static_cast<engine::Component*>(a), *fields, ctx));
    ASSERT_EQ(a->states.size(), 2u);
    EXPECT_EQ(a->defaultState, "idle");
    EXPECT_FLOAT_EQ(a->states[0].length, 2);
    EXPECT_TRUE(a->states[0].loop);
    ASSERT_EQ(a->states[1].events.size(), 1u);
    EXPECT_EQ(a->states[1].events[0].functionName, "Damage");
    EXPECT_EQ(a->states[1].events[0].intParameter, 3);
    EXPECT_FLOAT_EQ(a->states[1].events[0].at, 0.5f);
    EXPECT_EQ(ctx.errors(), 0);
}

// A windmill's states start and hold the director that turns its sails.
TEST(AnimatorFile, StateEventsDriveADirectorOnTheSameObject) {
    engine::RegisterEngineComponents();
    engine::SceneManager::NewScene("Untitled");
    auto* o = engine::SceneObject::Create("Mill");
    auto* d = o->AddComponent<engine::Director>();
    d->playOnAwake = false;
    d->wrapMode = engine::Director::WrapMode::Loop;
    auto* a = o->AddComponent<engine::Animator>();
    // Both events sit just after the start, where one 0.1 s step crosses them: Spin advances 0.1 /
    // 2 = 0.05, Stop 0.1 / 1 = 0.1.
    a->states = {{"Spin", 2, true, {{"Play", "", 0, 0, 0.01f}}},
                 {"Stop", 1, false, {{"Pause", "", 0, 0, 0.01f}}}};
    a->Play("Spin");
    a->Step(0.1f);
    EXPECT_TRUE(d->isPlaying());
    a->Play("Stop");
    a->Step(0.1f);
    EXPECT_EQ(d->state(), engine::Director::State::Paused);
}

}  // namespace
