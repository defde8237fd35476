#include "engine/app/MainLoop.h"

#include <SDL.h>

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/StopSignals.h"
#include "engine/app/Window.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace engine {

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
    Uint64 last = SDL_GetPerformanceCounter();
    // The first frame ticks once at once, so the scene has started before it is drawn.
    double carry = o.tickSeconds;
    long long frames = 0;
    while (!Application::quitRequested()) {
        if (!window.PumpEvents() || StopSignals::Requested() != 0) {
            Application::Quit();
            break;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / frequency;
        last = now;
        const int ticks = TicksFor(elapsed, o.tickSeconds, carry);
        for (int i = 0; i < ticks && !Application::quitRequested(); ++i)
            FrameLoop::RunFrame(static_cast<float>(o.tickSeconds));
        // Without vsync (a virtual display) a loop that earned no tick would spin.
        if (ticks == 0) SDL_Delay(1);
        Renderer::RenderFrame(window.drawableSize());
        ++frames;
        if (o.afterRender) o.afterRender(frames);
        window.Present();
        if (o.maxFrames > 0 && frames >= o.maxFrames) break;
    }
    return frames;
}

}  // namespace engine
