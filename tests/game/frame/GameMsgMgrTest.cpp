/*
 * Drives the game's event bus with listeners that append their names to one shared list, then
 * compares that list with the order expected. The fixture empties the list before each test, while
 * what the bus refuses or ignores is read from captured log lines. Hooks run inside a handler let
 * a listener add, remove, post or throw in the middle of a dispatch, which is where most of the
 * rules checked here lie. One test sends the event from a component in a real frame, and
 * compile-time assertions cover payload types.
 */
#include "game/frame/GameMsgMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneManager.h"
#include "support/LogCapture.h"

namespace {

using game::EventParam;
using game::FGEventDelegate;
using game::GameEvent;
using game::GameMsgMgr;
using testing_support::LogCapture;

// Listener handlers and the Poster component both write here, so bus calls and frame callbacks can
// be compared as one sequence.
std::vector<std::string> g_calls;

// Handler() builds a delegate from this object and the On method, so two calls on the same
// Listener give equal delegates. That is why the tests can remove a listener with a freshly made
// handler instead of keeping the one they registered.
struct Listener {
    explicit Listener(std::string n) : name(std::move(n)) {}
    std::string name;
    // Optional hook that On runs within the dispatch. It receives the listener itself, so the hook
    // can unregister or disarm the one it belongs to.
    std::function<void(Listener&)> then;
    template <class Payload>
    void On(const Payload&) {
        // The name is recorded before the hook runs, so a listener that throws or posts another
        // event still appears ahead of whatever the hook causes.
        g_calls.push_back(name);
        if (then) then(*this);
    }
    void Other(const engine::Int2&) { g_calls.push_back(name + ".Other"); }
    template <GameEvent E>
    FGEventDelegate<E> Handler() {
        // On is instantiated with the payload type that belongs to E, so one Listener can be
        // registered for several events with different payloads.
        return FGEventDelegate<E>::template Of<&Listener::On<EventParam<E>>>(this);
    }
};

GameMsgMgr& Bus() {
    return GameMsgMgr::GetInstance();
}

class GameMsgMgrTest : public testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
};

// A registration counts as a duplicate only if receiver and method both match. Of four calls the
// second is refused, which leaves three listeners, called in the order they were added.
TEST_F(GameMsgMgrTest, DuplicateRegistrationIsRefusedWithErrorLine) {
    LogCapture log;
    Listener a{"a"}, b{"b"};
    Bus().AddListener<GameEvent::ClickEvent>(a.Handler<GameEvent::ClickEvent>());
    Bus().AddListener<GameEvent::ClickEvent>(a.Handler<GameEvent::ClickEvent>());
    Bus().AddListener<GameEvent::ClickEvent>(
        b.Handler<GameEvent::ClickEvent>());  // same method, other receiver
    // The receiver is the same as in the first registration but the method differs, so this one is
    // accepted.
    Bus().AddListener<GameEvent::ClickEvent>(
        FGEventDelegate<GameEvent::ClickEvent>::Of<&Listener::Other>(&a));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"已注册方法,检查是否重复注册:ClickEvent"}));
    Bus().DispatchEvent<GameEvent::ClickEvent>(engine::Int2{1, 2});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "a.Other"}));
}

// Covers three separate mistakes: removing from a key that has no listeners registered, removing a
// stranger from a key that has one, and posting an event nobody registered for. Each logs its own
// error line and calls no one.
TEST_F(GameMsgMgrTest, MisuseIsLoggedAndIgnored) {
    struct Case {
        std::function<void()> act;
        std::string error;
    };
    Listener a{"a"};
    // Gives Talk_End one listener, so that the second case fails on the unknown delegate and not
    // on an unknown key. Its message carries the key's name, while the first case's message does
    // not.
    Bus().AddListener<GameEvent::Talk_End>(a.Handler<GameEvent::Talk_End>());
    const Case cases[] = {
        {[&] {
             Bus().RemoveListener<GameEvent::SELECT_OPTION>(a.Handler<GameEvent::SELECT_OPTION>());
         },
         "尚未注册，检查是否注册过"},
        {[&] {
             // This listener lives only inside the lambda. Removal is the only call made with it,
             // so the bus is never given a registration that outlives it.
             Listener stranger{"x"};
             Bus().RemoveListener<GameEvent::Talk_End>(stranger.Handler<GameEvent::Talk_End>());
         },
         "尚未注册，检查是否注册过:Talk_End"},
        {[&] { Bus().DispatchEvent<GameEvent::TIMELINE_END>(); }, "派发没有监听事件:TIMELINE_END"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the lines of earlier cases out of the exact
        // comparison.
        LogCapture log;
        c.act();
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error});
    }
    EXPECT_TRUE(g_calls.empty());
}

// Removal fills the gap with the last entry instead of shifting the rest, so call order can
// change: [a, b, c] without a becomes [c, b].
TEST_F(GameMsgMgrTest, RemovalSwapsInTheLastAndEmptiedKeysDispatchSilently) {
    Listener a{"a"}, b{"b"}, c{"c"};
    for (Listener* l : {&a, &b, &c})
        Bus().AddListener<GameEvent::Global_Event>(l->Handler<GameEvent::Global_Event>());
    Bus().RemoveListener<GameEvent::Global_Event>(a.Handler<GameEvent::Global_Event>());
    Bus().DispatchEvent<GameEvent::Global_Event>(std::string("1"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c", "b"}));

    // A key whose listeners have all been removed stays known to the bus, so posting to it logs
    // nothing. A key that was never registered gets the error line checked in
    // MisuseIsLoggedAndIgnored.
    LogCapture log;
    Bus().RemoveListener<GameEvent::Global_Event>(b.Handler<GameEvent::Global_Event>());
    Bus().RemoveListener<GameEvent::Global_Event>(c.Handler<GameEvent::Global_Event>());
    Bus().DispatchEvent<GameEvent::Global_Event>(std::string("2"));
    EXPECT_TRUE(log.messages.empty());
    EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(GameMsgMgrTest, ReentrantDispatch) {
    // a appends d; b then removes itself, so d moves into b's slot, behind the walk, and
    // waits for the next dispatch, in which d posts another event.
    Listener a{"a"}, b{"b"}, c{"c"}, d{"d"}, e{"e"};
    a.then = [&](Listener& self) {
        Bus().AddListener<GameEvent::VeskUpdate>(d.Handler<GameEvent::VeskUpdate>());
        // Without this the second dispatch would try to add d again, which the bus refuses as a
        // duplicate.
        self.then = nullptr;
    };
    b.then = [&](Listener& self) {
        Bus().RemoveListener<GameEvent::VeskUpdate>(self.Handler<GameEvent::VeskUpdate>());
    };
    d.then = [&](Listener&) { Bus().DispatchEvent<GameEvent::ResChanged>(); };
    for (Listener* l : {&a, &b, &c})
        Bus().AddListener<GameEvent::VeskUpdate>(l->Handler<GameEvent::VeskUpdate>());
    Bus().AddListener<GameEvent::ResChanged>(e.Handler<GameEvent::ResChanged>());
    Bus().DispatchEvent<GameEvent::VeskUpdate>(0.1f);
    // The list goes from [a, b, c] to [a, b, c, d] when a runs, and to [a, d, c] when b removes
    // itself. The walk still goes on to c, and d is not called although it now stands in a slot
    // before c.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "c"}));
    g_calls.clear();
    Bus().DispatchEvent<GameEvent::VeskUpdate>(0.1f);
    // The inner dispatch runs to its end inside d's handler, so e is heard before the outer walk
    // reaches c.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "d", "e", "c"}));
}

// Listeners added during a dispatch wait for the next one, and listeners removed before their turn
// are skipped. Those present at the start and still registered are called once each, even when a
// removal moves them to another slot.
TEST_F(GameMsgMgrTest, DispatchReachesExactlyTheListenersOfItsStart) {
    // Each case: what the first listener does during the dispatch, and who hears it.
    struct Case {
        const char* what;
        std::function<void(Listener& a, Listener& b, Listener& c, Listener& d)> act;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        // Removal swaps c into a's slot; c must still hear the event.
        {"a removes itself",
         [](Listener& a, Listener&, Listener&, Listener&) {
             Bus().RemoveListener<GameEvent::Talk_End>(a.Handler<GameEvent::Talk_End>());
         },
         {"a", "b", "c"}},
        {"a removes c",
         [](Listener&, Listener&, Listener& c, Listener&) {
             Bus().RemoveListener<GameEvent::Talk_End>(c.Handler<GameEvent::Talk_End>());
         },
         {"a", "b"}},
        {"a adds d",
         [](Listener&, Listener&, Listener&, Listener& d) {
             Bus().AddListener<GameEvent::Talk_End>(d.Handler<GameEvent::Talk_End>());
         },
         {"a", "b", "c"}},
        {"a removes itself and adds d",
         [](Listener& a, Listener&, Listener&, Listener& d) {
             Bus().RemoveListener<GameEvent::Talk_End>(a.Handler<GameEvent::Talk_End>());
             Bus().AddListener<GameEvent::Talk_End>(d.Handler<GameEvent::Talk_End>());
         },
         {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_calls.clear();
        // The third listener is cl because c already names the current case; it still records
        // itself as "c".
        Listener a{"a"}, b{"b"}, cl{"c"}, d{"d"};
        bool acted = false;
        a.then = [&](Listener&) {
            // The action runs at most once, so if a were wrongly called twice the list would show
            // a second "a" without the action being repeated.
            if (!std::exchange(acted, true)) c.act(a, b, cl, d);
        };
        for (Listener* l : {&a, &b, &cl})
            Bus().AddListener<GameEvent::Talk_End>(l->Handler<GameEvent::Talk_End>());
        Bus().DispatchEvent<GameEvent::Talk_End>(0);
        EXPECT_EQ(g_calls, c.heard);
        // The cleanup tries to remove all four listeners, though each case leaves a different set
        // registered. The capture takes the error lines for the absent ones. The cleanup itself is
        // needed because these listeners die at the end of the iteration and the next case uses
        // the same key.
        LogCapture quiet;  // some of them are gone already
        for (Listener* l : {&a, &b, &cl, &d})
            Bus().RemoveListener<GameEvent::Talk_End>(l->Handler<GameEvent::Talk_End>());
    }
}

// The bus does not catch what a handler throws: the exception ends the walk and leaves through
// DispatchEvent, so b, registered after a, is not called.
TEST_F(GameMsgMgrTest, ListenerFailureEndsDispatchAndReachesPoster) {
    Listener a{"a"}, b{"b"};
    a.then = [](Listener&) { throw std::runtime_error("listener failed"); };
    Bus().AddListener<GameEvent::FightGame_End>(a.Handler<GameEvent::FightGame_End>());
    Bus().AddListener<GameEvent::FightGame_End>(b.Handler<GameEvent::FightGame_End>());
    EXPECT_THROW(Bus().DispatchEvent<GameEvent::FightGame_End>(1), std::runtime_error);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
}

// Posts the per-frame tick, as the hex game starter does.
class Poster : public engine::Component {
protected:
    void Update() override {
        Bus().DispatchEvent<GameEvent::VeskUpdate>(0.1f);
        // Runs only if the dispatch returns normally, so a missing "posted" shows that the
        // exception cut Update short.
        g_calls.push_back("posted");
    }
    void LateUpdate() override { g_calls.push_back("late"); }
};

// When the poster is a component, the exception ends its Update but not the frame. LateUpdate
// still runs, and the log names the callback, the component, its object and the exception's text.
TEST_F(GameMsgMgrTest, ListenerFailureInAFrameStopsAtThePostersCallback) {
    LogCapture log;
    Listener a{"a"}, b{"b"};
    a.then = [](Listener&) { throw std::runtime_error("listener failed"); };
    Bus().AddListener<GameEvent::VeskUpdate>(a.Handler<GameEvent::VeskUpdate>());
    Bus().AddListener<GameEvent::VeskUpdate>(b.Handler<GameEvent::VeskUpdate>());
    engine::SceneManager::NewScene("Untitled");
    engine::SceneObject::Create("GameStarter")->AddComponent<Poster>();
    engine::FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "late"}));
    EXPECT_EQ(
        log.Texts(engine::LogLevel::Exception),
        (std::vector<std::string>{"Update of Poster on 'GameStarter' threw: listener failed"}));
}

// A payload of the wrong type is refused when the code compiles.
template <GameEvent E, class P>
concept Postable = requires(GameMsgMgr& bus, P p) {
    // Inside a requires expression a call that does not fit makes the concept false instead of
    // stopping the build, which lets the assertions below check for refusal.
    bus.DispatchEvent<E>(p);
};
static_assert(Postable<GameEvent::ClickEvent, engine::Int2>);
static_assert(!Postable<GameEvent::ClickEvent, std::string>);
static_assert(!Postable<GameEvent::Global_Event, int>);
static_assert(!Postable<GameEvent::VeskUpdate, std::string>);

// DispatchAs takes the key as an ordinary value, so the compiler cannot match it with the payload.
// The check happens during the call, and the result tells whether the type fitted.
TEST_F(GameMsgMgrTest, AKeyKnownOnlyAtRunTimePostsOnlyItsOwnPayloadType) {
    Listener talk{"talk"}, global{"global"};
    Bus().AddListener<GameEvent::Talk_End>(talk.Handler<GameEvent::Talk_End>());
    Bus().AddListener<GameEvent::Global_Event>(global.Handler<GameEvent::Global_Event>());
    EXPECT_TRUE(Bus().DispatchAs(GameEvent::Talk_End, 2));
    // An int does not fit this event, so the call returns false and reaches no listener; "global"
    // comes only from the string posted next.
    EXPECT_FALSE(Bus().DispatchAs(GameEvent::Global_Event, 2));
    EXPECT_TRUE(Bus().DispatchAs(GameEvent::Global_Event, std::string("x")));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"talk", "global"}));
}

TEST(GameEventName, AllFourteenMembers) {
    EXPECT_EQ(game::GameEventName(GameEvent::VIDEO_PLAYEND), "VIDEO_PLAYEND");
    EXPECT_EQ(game::GameEventName(GameEvent::EVENT_Timeline_ShowGuide), "EVENT_Timeline_ShowGuide");
    EXPECT_EQ(game::GameEventName(GameEvent::VeskLateUpdate), "VeskLateUpdate");
    // Counting from 0 without gaps, 13 is the fourteenth member. Adding or removing a member
    // before it changes this number.
    EXPECT_EQ(static_cast<int>(GameEvent::VeskLateUpdate), 13);
}

}  // namespace
