/*
 * Ties one SDL window and its GL context to the engine. Open starts video, takes the GL library,
 * loaded on the spot or by PreloadGl's thread, and tries two kinds of context in turn. From then
 * on PumpEvents turns SDL events into Input calls, with positions in pixels from the bottom left,
 * and Present has the current render backend copy its frame before the buffers are swapped. The
 * video state belongs to the process and outlives a window, while g_open allows one window at a
 * time.
 */
#include "engine/app/Window.h"

#include <SDL.h>

#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/gles3/Gles3Backend.h"

namespace engine {
namespace {

SDL_Window* Sdl(void* w) {
    return static_cast<SDL_Window*>(w);
}

// Letters and digits are mapped by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9
// contiguous and in order: SDLK_c is SDLK_a + 2 and gives A + 2. An unmapped key becomes None,
// which PumpEvents still passes to Input.
KeyCode KeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

// Raised only when Open succeeds and lowered by the destructor; an Open in between is refused.
bool g_open = false;

// Video and the GL library stay loaded for the process once they started: opening them
// again costs a tenth of a second, and drivers unloaded at exit hide their leaks from the
// sanitizer's suppressions.
struct Video {
    bool glLoaded = false;
    std::thread loader;  // PreloadGl's, until Open takes its answer
    // Written by the loader thread and read only after its join, so neither this nor loaderError
    // needs a lock.
    int loaderStatus = 0;
    std::string loaderError;
    ~Video() {
        // Destroying a joinable std::thread terminates the process; this covers a PreloadGl that
        // no Open followed.
        if (loader.joinable()) loader.join();
    }
};

Video& V() {
    static Video v;
    return v;
}

bool StartVideo(bool offscreen, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // SDL picks the driver while the video subsystem starts, so the hint has to come first.
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches are turned into the one pointer here; SDL's own mouse copies would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SIGINT and SIGTERM are the game's (StopSignals), not a quit event nobody may read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    return true;
}

// The GL library, loaded now or taken from PreloadGl's thread.
bool LoadGl(std::string& error) {
    Video& v = V();
    if (v.glLoaded) return true;
    int status = 0;
    std::string why;
    // The join waits for a load still running. Afterwards the thread is no longer joinable, so if
    // its load failed, the next call loads on the calling thread instead.
    if (v.loader.joinable()) {
        v.loader.join();
        status = v.loaderStatus;
        why = v.loaderError;
    } else {
        status = SDL_GL_LoadLibrary(nullptr);
        if (status != 0) why = SDL_GetError();
    }
    if (status != 0) {
        error = "no GL library: " + why;
        return false;
    }
    v.glLoaded = true;
    return true;
}

}  // namespace

bool Window::PreloadGl(std::string& error) {
    if (!StartVideo(false, error)) return false;
    Video& v = V();
    const std::string driver = videoDriver();
    // Nothing to start when the library is loaded or a loader still waits for its join: assigning
    // over a joinable std::thread would terminate the process. With the two displayless drivers
    // the load is left to Open.
    if (v.glLoaded || v.loader.joinable() || driver == "offscreen" || driver == "dummy")
        return true;
    // A driver's GL library is large (Mesa's pulls in LLVM): loading it takes a tenth of a
    // second that the game's own loading can use. SDL only reads the display meanwhile.
    v.loader = std::thread([&v] {
        v.loaderStatus = SDL_GL_LoadLibrary(nullptr);
        // SDL keeps its error text per thread, so it is copied here; the thread that runs Open
        // could not read it.
        if (v.loaderStatus != 0) v.loaderError = SDL_GetError();
    });
    return true;
}

std::unique_ptr<Window> Window::Open(const Options& o, std::string& error) {
    if (g_open) {
        error = "a window is open already";
        return nullptr;
    }
    if (!StartVideo(o.offscreen, error)) return nullptr;
    if (!LoadGl(error)) {
        // Undoes StartVideo, so the next Open or PreloadGl starts video from the beginning.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The constructor is private and out of std::make_unique's reach. On a later early return the
    // destructor runs and skips the handles that are still null.
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    struct Attempt {
        int profile, major, minor;
        bool desktop;
    };
    constexpr Attempt kAttempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, false},
                                     {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, true}};
    for (const Attempt& a : kAttempts) {
        // SDL applies these attributes when it creates the window and context, so each attempt
        // sets them first and makes its own window.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn in a framebuffer object
        SDL_Window* sw = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, o.size.x, o.size.y, flags);
        if (!sw) {
            error = std::string("no window: ") + SDL_GetError();
            continue;
        }
        SDL_GLContext ctx = SDL_GL_CreateContext(sw);
        if (!ctx) {
            error = std::string("no GL context: ") + SDL_GetError();
            SDL_DestroyWindow(sw);
            continue;
        }
        w->m_window = sw;
        w->m_context = ctx;
        w->m_desktopGl = a.desktop;
        break;
    }
    // Both attempts failed; `error` holds the reason of the last one.
    if (!w->m_window) return nullptr;
    // Vsync where the display offers it: rendering follows the display's rate.
    SDL_GL_SetSwapInterval(1);
    using GetString = const unsigned char* (*)(unsigned);
    // SDL_GL_CreateContext left the new context current, as glGetString needs. If the function or
    // its string is null, the version stays empty.
    if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
        if (const unsigned char* v = getString(0x1F02 /* GL_VERSION */))
            w->m_glVersion = reinterpret_cast<const char*>(v);
    g_open = true;
    // Input gets the size before any event is pumped; later updates come only with size events.
    Input::SetScreenSize(w->drawableSize());
    return w;
}

Window::~Window() {
    // The renderer is detached only while it still uses the backend made here, so one set from
    // elsewhere stays. The context then goes before its window.
    if (m_backend && Renderer::backend() == m_backend) Renderer::SetBackend(nullptr);
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(Sdl(m_window));
    g_open = false;
}

std::string Window::videoDriver() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

std::unique_ptr<RenderBackend> Window::CreateBackend(std::string& error) {
    // GL calls act on the thread's current context, so this window's is selected before the
    // backend is built.
    SDL_GL_MakeCurrent(Sdl(m_window), static_cast<SDL_GLContext>(m_context));
    auto backend = gles3::CreateGles3Backend(SDL_GL_GetProcAddress, m_desktopGl, error);
    // The caller owns the backend; this pointer serves only for the comparison in the destructor.
    m_backend = backend.get();
    return backend;
}

Int2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Sdl(m_window), &w, &h);
    // At least 1 by 1, so callers can divide by it even when SDL reports zero.
    return {std::max(1, w), std::max(1, h)};
}

Int2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(Sdl(m_window), &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

// Drains the whole queue even after SDL_QUIT, so input queued behind the close request still
// reaches Input.
bool Window::PumpEvents() {
    // The mouse kept inside the window while the game asks for it (the fight).
    const SDL_bool grab = Input::cursorConfined() ? SDL_TRUE : SDL_FALSE;
    // The grab is compared first, so SDL is asked to change it only when the game's wish has
    // changed.
    if (SDL_GetWindowGrab(Sdl(m_window)) != grab) SDL_SetWindowGrab(Sdl(m_window), grab);
    int winW = 1, winH = 1;
    SDL_GetWindowSize(Sdl(m_window), &winW, &winH);
    const Int2 pixels = drawableSize();
    // Window points to screen pixels with (0, 0) at the bottom left.
    const auto toScreen = [&](float x, float y) {
        // With a 1280x720 window over 2560x1440 pixels both factors are 2: the point (100, 200)
        // becomes (200, 1440 - 400), that is (200, 1040).
        const float sx = static_cast<float>(pixels.x) / static_cast<float>(std::max(1, winW));
        const float sy = static_cast<float>(pixels.y) / static_cast<float>(std::max(1, winH));
        return Vec2{x * sx, static_cast<float>(pixels.y) - y * sy};
    };
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                // Every kind of window event counts, not just resizing; the main loop then
                // presents even if it drew nothing new.
                m_redrawAsked = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    Input::SetScreenSize(drawableSize());
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Repeats sent while a key is held are dropped, so holding it does not look like
                // new presses.
                if (!e.key.repeat) Input::KeyEvent(KeyOf(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::MouseMove(
                        toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID)
                    Input::MouseWheel(static_cast<float>(
                        e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // SDL numbers left, middle, right 1, 2, 3; the engine 0, 2, 1.
                const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
                // Buttons beyond these three arrive as -1 and are passed on as well.
                Input::MouseButtonEvent(
                    button, e.type == SDL_MOUSEBUTTONDOWN,
                    toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL's finger ids are the device's; touches get the lowest free small id.
                // Input makes the first finger of a gesture primary and drives the mouse
                // state with it, as on a phone.
                const long long finger = static_cast<long long>(e.tfinger.fingerId);
                // Finger positions are fractions of the window from its top left, so they scale
                // straight to pixels: (0.25, 0.25) over 1280x720 pixels gives (320, 540).
                const Vec2 at{e.tfinger.x * static_cast<float>(pixels.x),
                              (1 - e.tfinger.y) * static_cast<float>(pixels.y)};
                // The index in m_fingers is the touch id. From {7, 9}, lifting finger 7 leaves
                // {-1, 9}: the next finger down gets id 0, and finger 9 keeps id 1.
                int id = -1;
                for (size_t i = 0; i < m_fingers.size() && id < 0; ++i)
                    if (m_fingers[i] == finger) id = static_cast<int>(i);
                if (e.type == SDL_FINGERDOWN) {
                    // A down for a finger already held is ignored, as are a motion or an up for an
                    // unknown one below.
                    if (id >= 0) break;
                    for (size_t i = 0; i < m_fingers.size() && id < 0; ++i)
                        if (m_fingers[i] < 0) id = static_cast<int>(i);
                    if (id < 0) {
                        id = static_cast<int>(m_fingers.size());
                        m_fingers.push_back(-1);
                    }
                    m_fingers[static_cast<size_t>(id)] = finger;
                    Input::TouchDown(id, at);
                } else if (id < 0) {
                    break;
                } else if (e.type == SDL_FINGERMOTION) {
                    Input::TouchMove(id, at);
                } else {
                    Input::TouchUp(id, at);
                    // The slot is marked free, not erased: erasing would shift the ids of fingers
                    // still down.
                    m_fingers[static_cast<size_t>(id)] = -1;
                }
                break;
            }
            default:
                break;
        }
    }
    return open;
}

bool Window::TakeRedrawAsked() {
    // The flag starts true, so a new window is presented once even if nothing was drawn.
    return std::exchange(m_redrawAsked, false);
}

double Window::refreshSeconds() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(Sdl(m_window));
    // No display, a failed query or an unknown rate of 0 falls through to 1/60; 144 Hz gives about
    // 0.0069.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}

void Window::Present() {
    // The copy must come before the swap, which shows what the back buffer holds; without a
    // backend the buffers are swapped all the same.
    if (RenderBackend* b = Renderer::backend()) b->Present(drawableSize());
    SDL_GL_SwapWindow(Sdl(m_window));
}

}  // namespace engine
