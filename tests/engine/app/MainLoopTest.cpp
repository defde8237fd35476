#include <gtest/gtest.h>

#include "engine/app/MainLoop.h"

namespace {

// The game ticks at 60 Hz whatever the display does: fast displays get frames with no
// tick, slow ones several ticks per frame, and a stall is not caught up.
TEST(MainLoop, FixedTicksFollowRealTime) {
    struct Case {
        double elapsed;
        double carryIn;
        int ticks;
        double carryOut;
    };
    const double t = 1.0 / 60;
    const Case cases[] = {
        {1.0 / 144, 0, 0, 1.0 / 144},  // 144 Hz display: most frames tick not at all
        {1.0 / 144, t - 0.001, 1, 1.0 / 144 - 0.001},
        {t, 0, 1, 0},
        {2.5 * t, 0, 2, 0.5 * t},  // 24 Hz display
        {3.0, 0, 5, 0},            // a stall: at most five ticks, the rest dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        double carry = c.carryIn;
        EXPECT_EQ(engine::MainLoop::TicksFor(c.elapsed, t, carry), c.ticks);
        EXPECT_NEAR(carry, c.carryOut, 1e-9);
    }
}

}  // namespace
