#pragma once

#include <functional>

namespace engine {

class Window;

/// The windowed loop: the game ticks at a fixed rate (60 Hz) however fast the display
/// refreshes, and a frame is rendered at most once per display refresh with the latest
/// state, also without vsync; a frame that would draw what is shown already is skipped
/// (it still counts as a frame), and the loop sleeps until the next tick or frame is due.
class MainLoop {
public:
    struct Options {
        double tickSeconds = 1.0 / 60.0;
        /// Stop after this many frames; 0 runs until the window closes or the application
        /// quits.
        long long maxFrames = 0;
        /// The display's refresh interval; 0 asks the window.
        double refreshSeconds = 0;
        /// Called after each frame, before it is shown.
        std::function<void(long long frame)> afterRender;
    };

    /// Returns the number of frames, drawn anew or not.
    static long long Run(Window& window, const Options& options);
    /// How many frames of the last Run were drawn anew.
    static long long drawnFrames();

    /// How many fixed ticks `elapsed` seconds earn, carrying the remainder in `carry`;
    /// at most `maxTicks`, so a stall does not make the game race to catch up.
    static int TicksFor(double elapsed, double tickSeconds, double& carry, int maxTicks = 5);
};

}  // namespace engine
