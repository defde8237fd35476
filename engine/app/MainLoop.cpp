#include "engine/app/MainLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/StopSignals.h"
#include "engine/app/Window.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
long long g_drawn = 0;
}  // namespace

long long MainLoop::drawnFrames() {
    return g_drawn;
}

int MainLoop::TicksFor(double elapsed, double tick, double& carry, int maxTicks) {
    carry += elapsed;
    int ticks = 0;
    while (carry >= tick && ticks < maxTicks) {
        carry -= tick;
        ++ticks;
    }
    if (ticks == maxTicks && carry >= tick) carry = 0;  // drop the backlog of a stall
    return ticks;
}

long long MainLoop::Run(Window& window, const Options& o) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto seconds = [&](Uint64 t) { return static_cast<double>(t) / frequency; };
    Uint64 last = SDL_GetPerformanceCounter();
    // The first frame ticks once at once, so the scene has started before it is drawn.
    double carry = o.tickSeconds;
    // Frames follow the display's refresh even where swapping does not wait for it (a
    // virtual display): a frame is due one refresh after the last one was.
    const double refresh = o.refreshSeconds > 0 ? o.refreshSeconds : window.refreshSeconds();
    double nextFrame = seconds(last);
    long long frames = 0;
    g_drawn = 0;
    while (!Application::quitRequested()) {
        if (!window.PumpEvents() || StopSignals::Requested() != 0) {
            Application::Quit();
            break;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = seconds(now - last);
        last = now;
        const int ticks = TicksFor(elapsed, o.tickSeconds, carry);
        for (int i = 0; i < ticks && !Application::quitRequested(); ++i)
            FrameLoop::RunFrame(static_cast<float>(o.tickSeconds));
        const double t = seconds(SDL_GetPerformanceCounter());
        if (t >= nextFrame) {
            // A frame that would draw what is shown already is not drawn again.
            const bool drawn = Renderer::RenderFrameIfChanged(window.drawableSize());
            ++frames;
            g_drawn += drawn;
            if (o.afterRender) o.afterRender(frames);
            if (drawn || window.TakeRedrawAsked()) window.Present();
            nextFrame = std::max(nextFrame + refresh, t);
            if (o.maxFrames > 0 && frames >= o.maxFrames) break;
        }
        // Sleep until the next tick or frame is due, whichever comes first.
        const double untilTick =
            o.tickSeconds - carry - seconds(SDL_GetPerformanceCounter() - last);
        const double untilFrame = nextFrame - seconds(SDL_GetPerformanceCounter());
        const double wait = std::min(untilTick, untilFrame);
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    return frames;
}

}  // namespace engine
