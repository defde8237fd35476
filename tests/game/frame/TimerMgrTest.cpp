/*
 * Registers timers, advances them by posting the per-frame event on the game's bus, and checks
 * when and in which order they fire. The fixture calls Init before each test, so ids start at 1
 * and no timer is left over. Several tests change the timer list from inside a callback, which
 * depends on how the manager walks and compacts that list.
 */
#include "game/frame/TimerMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/GameMsgMgr.h"
#include "game/frame/TimerManager.h"
#include "support/LogCapture.h"

namespace {

using game::GameEvent;
using game::GameMsgMgr;
using game::TimerMgr;

class TimerMgrTest : public testing::Test {
protected:
    void SetUp() override { Timers().Init(); }
    static TimerMgr& Timers() { return TimerMgr::GetInstance(); }
    static void Tick(float dt) {
        GameMsgMgr::GetInstance().DispatchEvent<GameEvent::VeskUpdate>(dt);
    }
    std::vector<std::string> fired;
    // The name is copied into the callback, which may run long after this call, but the fixture is
    // held by pointer and must outlive the timer.
    std::function<void()> Fire(std::string name) {
        return [this, name] { fired.push_back(name); };
    }
    // Shows the ids in storage order, which makes the swap on removal visible.
    std::vector<int> Order() const {
        std::vector<int> ids;
        for (const auto& t : TimerMgr::GetInstance().UpdateList)
            ids.push_back(t.uid);
        return ids;
    }
};

// The list is walked from its end, so timers due in the same tick fire in reverse order of
// registration.
TEST_F(TimerMgrTest, DueTogetherFireNewestFirst) {
    EXPECT_EQ(Timers().RegisterUpdateEvent(1, Fire("A")), 1);
    EXPECT_EQ(Timers().RegisterUpdateEvent(1, Fire("B")), 2);
    EXPECT_EQ(Timers().RegisterUpdateEvent(1, Fire("C")), 3);
    Tick(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(Timers().PendingCount(), 0);
}

TEST_F(TimerMgrTest, FiresInTheFrameThatReachesTheDelay) {
    struct Case {
        float delay;
        std::vector<float> frames;
        int firesInFrame;  // 1-based; 0 = not within these frames
    };
    // A timer fires once the summed frame times reach its delay: 0.2 + 0.2 + 0.2 passes 0.5 in
    // frame 3, and 0.5 + 0.5 meets 1 exactly in frame 2. A delay of 0 still waits for the first
    // tick.
    const Case cases[] = {{0.5f, {0.2f, 0.2f, 0.2f}, 3},
                          {0, {0.016f}, 1},
                          {1, {0.5f, 0.49f}, 0},
                          {1, {0.5f, 0.5f}, 2}};
    for (const auto& c : cases) {
        fired.clear();
        Timers().RegisterUpdateEvent(c.delay, Fire("t"));
        int firedAt = 0;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            Tick(c.frames[i]);
            if (!fired.empty() && firedAt == 0) firedAt = static_cast<int>(i) + 1;
        }
        EXPECT_EQ(firedAt, c.firesInFrame) << "delay " << c.delay;
        // The third case leaves its timer pending at 0.99 of 1. Without clearing, it would fire in
        // the first frame of the next case.
        Timers().Init();
    }
}

TEST_F(TimerMgrTest, CancelSwapsWithLastAndUnknownIdsAreIgnored) {
    const int a = Timers().RegisterUpdateEvent(5, Fire("A"));
    const int b = Timers().RegisterUpdateEvent(5, Fire("B"));
    const int c = Timers().RegisterUpdateEvent(5, Fire("C"));
    Timers().UnRegisterUpdateEvent(a);
    // The last entry takes the removed one's place: [a, b, c] becomes [c, b].
    EXPECT_EQ(Order(), (std::vector<int>{c, b}));
    Timers().UnRegisterUpdateEvent(a);
    Timers().UnRegisterUpdateEvent(999);
    EXPECT_EQ(Order(), (std::vector<int>{c, b}));
    // Asking for an id uses it up, so the next timer gets 5. Cancelled ids are not given out
    // again.
    EXPECT_EQ(Timers().AllocateUID(), 4);
    EXPECT_EQ(Timers().RegisterUpdateEvent(1, Fire("D")), 5);
}

// A timer added by a callback is not visited in the same tick, even with no delay, so a callback
// that registers again cannot keep one tick running forever.
TEST_F(TimerMgrTest, RegisteredDuringTickWaitsForNextTick) {
    Timers().RegisterUpdateEvent(0, [this] {
        fired.push_back("outer");
        Timers().RegisterUpdateEvent(0, Fire("inner"));
    });
    Tick(0.1f);
    EXPECT_EQ(fired, std::vector<std::string>{"outer"});
    Tick(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(TimerMgrTest, CallbackCancellingOthersNeverTicksTwiceOrLeavesTheList) {
    // A (old) is cancelled by C while the walk is above it; B moves into A's slot.
    const int a = Timers().RegisterUpdateEvent(5, Fire("A"));
    Timers().RegisterUpdateEvent(0.15f, Fire("B"));
    Timers().RegisterUpdateEvent(0.1f, [&, a] {
        fired.push_back("C");
        Timers().UnRegisterUpdateEvent(a);
        // Ids are handed out one after another, so a + 1 is B's.
        Timers().UnRegisterUpdateEvent(a + 1);  // B too
    });
    // Only C is due at 0.1. It cancels the other two while the walk is still under way, so the
    // walk must cope with a list that shrinks to nothing.
    Tick(0.1f);
    EXPECT_EQ(fired, std::vector<std::string>{"C"});
    EXPECT_EQ(Timers().PendingCount(), 0);
}

TEST(TimerManager, UnixTimeOfOneSecondAfterEpoch) {
    const auto t = std::chrono::system_clock::time_point(std::chrono::milliseconds(1000));
    EXPECT_EQ(game::TimerManager::UnixTime(t), 1);
    EXPECT_EQ(game::TimerManager::AccUnixTime(t), 1000);
    // Both conversions cut off the remainder instead of rounding: 2,345,678 microseconds give 2
    // seconds and 2345 milliseconds, not 2346.
    const auto later = std::chrono::system_clock::time_point(std::chrono::microseconds(2'345'678));
    EXPECT_EQ(game::TimerManager::UnixTime(later), 2);
    EXPECT_EQ(game::TimerManager::AccUnixTime(later), 2345);
}

}  // namespace
