#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class RenderBackend;

/// An SDL window with a GL context (ES 3.0, else desktop GL 3.3 core). Shown, it takes
/// mouse, touch and keys into engine::Input; hidden over SDL's offscreen driver it serves
/// headless rendering. One window at a time.
class Window {
public:
    struct Options {
        std::string title = "Greenhex";
        Int2 size{1280, 720};  // in window points; the drawable may hold more pixels (high DPI)
        bool visible = true;
        /// Use SDL's offscreen video driver (no display needed) whatever the environment says.
        bool offscreen = false;
    };

    /// Null with `error` set when no window or GL context can be had.
    static std::unique_ptr<Window> Open(const Options& options, std::string& error);
    /// Starts the video system and, over a real display, loads the GL library on another
    /// thread for the next Open; the caller may load its game meanwhile as long as it
    /// makes no SDL video calls. False, with `error`, when video does not start.
    static bool PreloadGl(std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// A renderer backend over this window's context; null with `error` set.
    std::unique_ptr<RenderBackend> CreateBackend(std::string& error);
    /// Feeds waiting events to engine::Input; false once the window was asked to close.
    bool PumpEvents();
    /// The screen in pixels: the drawable size, which high-DPI displays make larger than
    /// the window's size in points.
    Int2 drawableSize() const;
    /// The window's size in points, as the window system (and its pointer) counts them.
    Int2 size() const;
    /// Copies the renderer's finished frame to the window and swaps buffers.
    void Present();
    /// True once after the window system showed, uncovered or resized the window: its
    /// picture must be shown again even when no new frame was drawn.
    bool TakeRedrawAsked();
    /// The display's refresh interval in seconds (1/60 when the display does not say).
    double refreshSeconds() const;
    /// SDL's video driver ("x11", "wayland", "offscreen", ...); "offscreen" and "dummy"
    /// show nothing to anyone.
    static std::string videoDriver();
    /// "OpenGL ES 3.2 Mesa ..." and the like, for log lines.
    const std::string& glVersion() const { return m_glVersion; }
    /// A desktop GL core context, not an ES one.
    bool desktopGl() const { return m_desktopGl; }

private:
    Window() = default;
    void* m_window = nullptr;   // SDL_Window
    void* m_context = nullptr;  // SDL_GLContext
    bool m_desktopGl = false;
    std::string m_glVersion;
    bool m_redrawAsked = true;
    std::vector<long long> m_fingers;          // SDL finger id by touch id; -1 for a free id
    const RenderBackend* m_backend = nullptr;  // made by CreateBackend; dies with the context
};

}  // namespace engine
