#pragma once

#include <functional>

namespace engine {

class Window;

/// The windowed loop: the game ticks at a fixed rate (60 Hz) however fast the display
/// refreshes, and a frame is rendered at the display's rate with the latest state.
class MainLoop {
public:
    struct Options {
        double tickSeconds = 1.0 / 60.0;
        /// Stop after this many rendered frames; 0 runs until the window closes or the
        /// application quits.
        long long maxFrames = 0;
        /// Called after each rendered frame, before it is shown.
        std::function<void(long long frame)> afterRender;
    };

    /// Returns the number of frames rendered.
    static long long Run(Window& window, const Options& options);

    /// How many fixed ticks `elapsed` seconds earn, carrying the remainder in `carry`;
    /// at most `maxTicks`, so a stall does not make the game race to catch up.
    static int TicksFor(double elapsed, double tickSeconds, double& carry, int maxTicks = 5);
};

}  // namespace engine
