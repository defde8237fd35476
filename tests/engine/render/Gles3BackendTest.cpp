/*
 * Checks on a real GL context how many draw calls a command with index runs costs and which pixels
 * it fills. A hidden offscreen window supplies the context, and the test is skipped where none can
 * be opened. Each case builds its own backend over a chosen function loader, draws one shared
 * mesh, then reads the screen back. Hiding the multi-draw functions in one loader exercises the
 * fallback even on a context that has them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/app/Window.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/render/gles3/Gles3Backend.h"

namespace {

using namespace engine;

void* AllOf(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

// A context that offers no multi-draw call.
void* WithoutMultiDraw(const char* name) {
    // Comparing only the 11 characters of the prefix hides suffixed variants too, such as those
    // ending in EXT.
    return std::strncmp(name, "glMultiDraw", 11) == 0 ? nullptr : SDL_GL_GetProcAddress(name);
}

// Five white quads side by side over a 50 x 10 screen (clip space, ten pixels each).
void FiveQuads(Mesh& m) {
    for (uint32_t q = 0; q < 5; ++q) {
        // For q = 2 this gives x from -0.2 to 0.2, which is pixels 20 to 30 of 50.
        const float x0 = -1 + 0.4f * static_cast<float>(q), x1 = x0 + 0.4f;
        for (const Vec2 p : {Vec2{x0, -1}, Vec2{x1, -1}, Vec2{x1, 1}, Vec2{x0, 1}})
            m.vertices.push_back({{p.x, p.y, 0}, {0, 0, -1}, {0, 0}, Color::White()});
        for (const uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            m.indices.push_back(4 * q + i);
    }
    m.MarkChanged();
}

// A command's index runs are drawn, exactly those: in one call where the context has a
// multi-draw and one instance is drawn, else one call each.
TEST(Gles3Backend, SeveralIndexRunsDrawThoseRunsInOneCallWhereTheContextCan) {
    std::string error;
    Window::Options options;
    options.size = {50, 10};
    options.visible = false;
    options.offscreen = true;
    const auto window = Window::Open(options, error);
    if (!window) GTEST_SKIP() << "no offscreen GL here: " << error;
    // The extension query asks the current context, so it has to follow the opening of the window.
    const bool hasMultiDraw =
        window->desktopGl() || SDL_GL_ExtensionSupported("GL_EXT_multi_draw_arrays");
    Mesh mesh;
    FiveQuads(mesh);
    // Each run is a first index and a count; at six indices a quad, quad 2 starts at 12.
    const IndexRange runs[] = {{0, 6}, {12, 6}, {24, 6}};  // quads 0, 2 and 4
    // Equal instances land on the same pixels, so one pixel check serves every case.
    const InstanceData two[2] = {{}, {}};
    struct Case {
        const char* name;
        void* (*getProc)(const char*);
        size_t instances;
        int calls;
    };
    const Case cases[] = {
        {"multi-draw", AllOf, 1, hasMultiDraw ? 1 : 3},
        {"no multi-draw", WithoutMultiDraw, 1, 3},
        {"instanced", AllOf, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto backend = gles3::CreateGles3Backend(c.getProc, window->desktopGl(), error);
        ASSERT_TRUE(backend) << error;
        backend->BeginTarget(nullptr, {50, 10});
        backend->SetViewport(0, 0, 50, 10);
        const Color black = Color::Black();
        backend->Clear(&black, true);
        DrawCommand cmd;
        cmd.mesh = &mesh;
        cmd.texture = Textures::White().get();
        cmd.instances = std::span(two, c.instances);
        cmd.ranges = runs;
        cmd.depthTest = false;
        EXPECT_EQ(backend->Draw(cmd, SceneLight{}), c.calls);
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(backend->ReadScreen({50, 10}, rgba));
        // Samples the red byte at each quad's centre; quads 1 and 3 must keep the black of the
        // clear.
        for (int q = 0; q < 5; ++q)
            EXPECT_EQ(rgba[static_cast<size_t>((5 * 50 + 10 * q + 5) * 4)], q % 2 == 0 ? 255 : 0)
                << "quad " << q;
        cmd.ranges = {};
        EXPECT_EQ(backend->Draw(cmd, SceneLight{}), 1) << "no runs: the whole mesh";
        const IndexRange none[] = {{6, 0}};
        cmd.ranges = none;
        EXPECT_EQ(backend->Draw(cmd, SceneLight{}), 0) << "only an empty run: nothing";
    }
}

}  // namespace
