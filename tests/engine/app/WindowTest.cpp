#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>

#include "engine/app/MainLoop.h"
#include "engine/app/Window.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace {

using namespace engine;

// Pumps the window's events until `done` holds or a second has passed (an X server
// delivers asynchronously).
bool PumpUntil(Window& w, const std::function<bool()>& done) {
    for (int i = 0; i < 100; ++i) {
        w.PumpEvents();
        if (done()) return true;
        SDL_Delay(10);
    }
    return false;
}

// Run by tools/xvfb-test.sh under a virtual X display; skipped in the headless suite.
TEST(WindowUnderX, OpensRendersAndTakesInput) {
    if (!std::getenv("GREENHEX_X_TEST")) GTEST_SKIP() << "runs under xvfb-run (tools/xvfb-test.sh)";
    std::string error;
    // As `greenhex play` does: the GL library loads aside while the game would load.
    ASSERT_TRUE(Window::PreloadGl(error)) << error;
    EXPECT_EQ(Window::videoDriver(), "x11");
    Window::Options options;
    options.size = {200, 120};
    auto window = Window::Open(options, error);
    ASSERT_TRUE(window) << error;
    auto backend = window->CreateBackend(error);
    ASSERT_TRUE(backend) << error;
    Renderer::SetBackend(std::move(backend));
    EXPECT_FALSE(window->glVersion().empty());
    SDL_Window* sdl = SDL_GL_GetCurrentWindow();
    ASSERT_TRUE(sdl);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Greenhex");
    EXPECT_EQ(Input::screenSize(), (Int2{200, 120}));

    // A red box in front of the camera fills the middle of the picture.
    SceneManager::NewScene("Untitled");
    auto* cam = SceneObject::Create("Main Camera")->AddComponent<Camera>();
    cam->sceneObject().SetLocalPosition({0, 0.5f, -5});
    cam->backgroundColor = Color::Black();
    auto red = std::make_shared<Material>();
    red->shader = "Unlit/Color";
    red->color = {1, 0, 0, 1};
    auto* box = SceneObject::Create("Box")->AddComponent<MeshRenderer>();
    box->mesh = Meshes::Box();
    box->sharedMaterial = red;
    MainLoop::Options loop;
    loop.maxFrames = 3;
    EXPECT_EQ(MainLoop::Run(*window, loop), 3);
    EXPECT_GE(Time::frameCount(), 1);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(Renderer::backend()->ReadScreen(window->drawableSize(), pixels));
    const size_t middle = (60 * 200 + 100) * 4;
    EXPECT_EQ(pixels[middle], 255);
    EXPECT_EQ(pixels[middle + 1], 0);
    EXPECT_EQ(pixels[0], 0);

    // Nothing changes: frames keep to the refresh given, with no vsync to hold them back,
    // and none is drawn again. A moved box is drawn at the next one.
    loop.maxFrames = 6;
    loop.refreshSeconds = 0.04;
    const Uint64 before = SDL_GetPerformanceCounter();
    EXPECT_EQ(MainLoop::Run(*window, loop), 6);
    const double took = static_cast<double>(SDL_GetPerformanceCounter() - before) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
    EXPECT_GE(took, 5 * 0.04 - 0.005);
    EXPECT_EQ(MainLoop::drawnFrames(), 0);
    box->sceneObject().SetLocalPosition({0.1f, 0, 0});
    loop.maxFrames = 1;
    MainLoop::Run(*window, loop);
    EXPECT_EQ(MainLoop::drawnFrames(), 1);

    // The X server moves the pointer; the engine sees it with y up.
    SDL_WarpMouseInWindow(sdl, 50, 30);
    EXPECT_TRUE(PumpUntil(*window, [] {
        return Input::mousePosition() == Vec2{50, 90};
    })) << Input::mousePosition();

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_k;
    e.key.windowID = SDL_GetWindowID(sdl);
    SDL_PushEvent(&e);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.x = 10;
    b.button.y = 20;
    b.button.windowID = SDL_GetWindowID(sdl);
    SDL_PushEvent(&b);
    EXPECT_TRUE(window->PumpEvents());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::K));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{10, 100}));

    // Touch: the first finger is the pointer, a second one is ignored.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    SDL_PushEvent(&f);
    f.tfinger.fingerId = 8;
    f.tfinger.x = 0.9f;
    SDL_PushEvent(&f);
    window->PumpEvents();
    EXPECT_EQ(Input::mousePosition(), (Vec2{100, 90}));

    // The window's size is the screen.
    SDL_SetWindowSize(sdl, 300, 200);
    EXPECT_TRUE(PumpUntil(*window, [] {
        return Input::screenSize() == Int2{300, 200};
    })) << Input::screenSize().ToString();

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->PumpEvents());
    Renderer::Reset();
}

}  // namespace
