#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;

// Keeps what each draw call asked for, so tests can see batching and order.
class RecordingBackend final : public RenderBackend {
public:
    struct Call {
        std::string mesh;
        int instances;
        bool blend;
        float firstZ;  // world z of the first instance
        uint64_t revision;
        int triangles;
        ShaderKind shader;
        float cutoff;
    };
    std::vector<Call>* calls;
    explicit RecordingBackend(std::vector<Call>* into) : calls(into) {}
    std::string_view name() const override { return "recording"; }
    void BeginTarget(const Texture*, Int2) override {}
    void SetViewport(int, int, int, int) override {}
    void Clear(const Color*, bool) override {}
    void SetScissor(const Rect*) override {}
    int Draw(const DrawCommand& c, const SceneLight&) override {
        calls->push_back({c.mesh->name, static_cast<int>(c.instances.size()), c.blend,
                          c.instances[0].model.m[14], c.mesh->revision, c.mesh->triangleCount(),
                          c.shader, c.material ? c.material->cutoff() : -1});
        return 1;
    }
    bool ReadScreen(Int2, std::vector<uint8_t>&) override { return false; }
    void Present(Int2) override {}
};

std::shared_ptr<Material> MakeMaterial(std::string shader, bool transparent = false) {
    auto m = std::make_shared<Material>();
    m->shader = std::move(shader);
    m->transparent = transparent;
    return m;
}

class RendererTest : public testing::Test {
protected:
    // The scene comes first because the camera object is created in it. Calling this again gives a
    // new scene and backend but leaves the recorded calls as they were.
    void SetUp() override {
        SceneManager::NewScene("Untitled");
        Renderer::SetBackend(std::make_unique<RecordingBackend>(&calls));
        auto* cam = SceneObject::Create("Main Camera");
        // Pitched down 45 degrees from (0, 20, -20), the camera looks straight at the origin, so
        // greater z means farther away for objects on the ground.
        cam->SetLocalPosition({0, 20, -20});
        cam->SetLocalEulerAngles({45, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
    }
    void TearDown() override { Renderer::Reset(); }

    MeshRenderer* Add(const std::string& name, std::shared_ptr<const Mesh> mesh,
                      std::shared_ptr<const Material> material, Vec3 at = {}, int layer = 0) {
        auto* o = SceneObject::Create(name);
        o->SetLocalPosition(at);
        o->SetLayer(layer);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->sharedMaterial = std::move(material);
        return r;
    }

    std::vector<RecordingBackend::Call> calls;
    Camera* camera = nullptr;
};

// The map's cells share a mesh and a material: however many there are, one call draws them.
TEST_F(RendererTest, DrawCallsDoNotGrowWithTheMap) {
    const auto hex = Meshes::HexPrism();
    const auto ground = MakeMaterial("Lit/Simple");
    const auto mask = MakeMaterial("Unlit/Color", true);
    for (int cells : {144, 10000}) {
        SCOPED_TRACE(cells);
        SetUp();  // a fresh scene with its camera
        auto* root = SceneObject::Create("cell_root");
        for (int i = 0; i < cells; ++i) {
            auto* o = SceneObject::Create("cell", root);
            // A hundred cells to a row: cell 250 is column 50 of row 2, at x 240 and z 8.4.
            o->SetLocalPosition(
                {static_cast<float>(i % 100) * 4.8f, 0, static_cast<float>(i / 100) * 4.2f});
            auto* r = o->AddComponent<MeshRenderer>();
            r->mesh = hex;
            r->sharedMaterial = ground;
            r->tint = {i % 2 ? 1.0f : 0.8f, 1, 1, 1};  // tints ride along per instance
        }
        Add("mask", hex, mask);
        // The farthest cell of the large map is at x 475.2 and z 415.8. A half height of 400 gives
        // a half width of 400 * 16 / 9 = 711, and under the 45 degree tilt z 415.8 lies about 294
        // up the view, so no cell is culled.
        camera->orthographicSize = 400;  // the whole map in view
        // SetUp does not empty the records, so the second round would otherwise count the calls of
        // the first.
        calls.clear();
        Renderer::RenderFrame({320, 180});
        EXPECT_EQ(Renderer::lastFrame().drawCalls, 2);
        EXPECT_EQ(Renderer::lastFrame().triangles, (cells + 1) * hex->triangleCount());
        // The cells and the mask differ in material and blending, so they cannot share a call. The
        // assert guards the indexing below, and the opaque cells come first.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].instances, cells);
    }
}

TEST_F(RendererTest, OpaqueFirstThenBlendedFarToNear) {
    const auto box = Meshes::Box();
    const auto glass = MakeMaterial("Unlit/Color", true);
    Add("near", box, glass, {0, 0, -5});
    Add("far", box, glass, {0, 0, 5});
    Add("solid", box, MakeMaterial("Unlit/Color"), {0, 0, 0});
    // The preview switch makes the building shader blend.
    auto preview = MakeMaterial("Building_Unlitv1.2");
    preview->SetFloat("_BuildSwitch", 1);
    Add("preview", box, preview, {0, 0, 0});
    Renderer::RenderFrame({320, 180});
    // Near and far share a mesh and a material, yet the preview lies between them in depth, so
    // merging them would break the blend order: one opaque call and three blended ones.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_FALSE(calls[0].blend);
    EXPECT_TRUE(calls[1].blend);
    EXPECT_FLOAT_EQ(calls[1].firstZ, 5);   // far
    EXPECT_FLOAT_EQ(calls[2].firstZ, 0);   // preview
    EXPECT_FLOAT_EQ(calls[3].firstZ, -5);  // near
}

// Renderers of one key but two meshes are one merged call, drawn out of fixed chunks of the
// world: a chunk is built once, a pan builds only the chunk newly in view and rebuilds none
// that stays, and a change of one of its renderers rebuilds that chunk alone, once the
// renderer is in view.
TEST_F(RendererTest, MergedChunksAreBuiltOnceAndRebuiltWhenARendererChanges) {
    for (const bool blended : {false, true}) {
        SCOPED_TRACE(blended);
        SetUp();
        camera->orthographicSize = 12;  // about 21 units either side of the camera's x
        const auto cloud = MakeMaterial("Unlit/Color", blended);
        const auto glow = MakeMaterial("Unlit/Color", blended);
        glow->color = {1, 0.9f, 0.6f, 1};  // only the colour differs: the same call
        std::vector<MeshRenderer*> rs;     // 0-3 in one index cell, 4-7 in the next along x
        for (int i = 0; i < 8; ++i)
            rs.push_back(Add("c" + std::to_string(i), i % 2 ? Meshes::Box() : Meshes::Cone(),
                             i % 2 ? glow : cloud,
                             {static_cast<float>(i % 4 + (i < 4 ? 1 : 33)), 0, 0}));
        const int quad = 2 * Meshes::Cone()->triangleCount() + 2 * Meshes::Box()->triangleCount();
        SceneObject& cam = camera->sceneObject();
        const auto frame = [&](int built, int triangles) {
            calls.clear();
            Renderer::RenderFrame({320, 180});
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].mesh, "#Merged");
            EXPECT_EQ(calls[0].blend, blended);
            EXPECT_EQ(Renderer::lastFrame().chunksBuilt, built);
            EXPECT_EQ(Renderer::lastFrame().triangles, triangles);
        };
        frame(1, quad);
        frame(0, quad);  // a still view builds nothing
        cam.SetLocalPosition(cam.localPosition() + Vec3{14, 0, 0});
        frame(1, 2 * quad);  // the next chunk comes into view
        cam.SetLocalPosition(cam.localPosition() + Vec3{-14, 0, 0});
        frame(0, quad);  // both kept

        rs[1]->sceneObject().SetLocalPosition({1.5f, 0, 0});
        frame(1, quad);
        rs[2]->tint = {0.5f, 1, 1, 1};
        frame(1, quad);
        rs[0]->SetSharedMaterial(glow);
        frame(1, quad);
        rs[3]->sceneObject().SetActive(false);  // not drawn; its part waits unused
        frame(0, quad - Meshes::Box()->triangleCount());
        rs[3]->sceneObject().SetActive(true);
        frame(0, quad);
        rs[4]->sceneObject().SetLocalPosition({34.5f, 0, 0});  // out of view: built when seen
        frame(0, quad);
        cam.SetLocalPosition(cam.localPosition() + Vec3{14, 0, 0});
        frame(1, 2 * quad);
    }
}

TEST_F(RendererTest, CullingMasksLayersAndInstanceMaterials) {
    const auto box = Meshes::Box();
    const auto shared = MakeMaterial("Unlit/Color");
    Add("a", box, shared, {}, 18);
    Add("b", box, shared, {}, 18);
    auto* own = Add("c", box, shared, {}, 18);
    Add("hidden", box, shared, {}, 21);
    camera->cullingMask = 1u << 18;
    Renderer::RenderFrame({320, 180});
    EXPECT_EQ(Renderer::lastFrame().drawCalls, 1);

    own->material()->color = {1, 0, 0, 1};  // a colour alone goes into the tint
    Renderer::RenderFrame({320, 180});
    EXPECT_EQ(Renderer::lastFrame().drawCalls, 1);
    own->material()->SetFloat("_Cutoff", 0.5f);  // what the shader reads apart draws apart
    Renderer::RenderFrame({320, 180});
    EXPECT_EQ(Renderer::lastFrame().drawCalls, 2);
    EXPECT_EQ(shared->floats().count("_Cutoff"), 0u);

    own->SetEnabled(false);
    camera->sceneObject().SetActive(false);
    Renderer::RenderFrame({320, 180});
    EXPECT_EQ(Renderer::lastFrame().drawCalls, 0);
}

// What lies outside the view volume costs no triangles; what straddles its edge is drawn.
// The draw key is kept on the material and follows it: a new shader name or property is drawn
// with at the next frame.
TEST_F(RendererTest, DrawKeysFollowTheMaterial) {
    const auto m = MakeMaterial("Unlit/Color");
    Add("box", Meshes::Box(), m);
    Renderer::RenderFrame({320, 180});
    m->shader = "Unlit/Texture";
    m->SetFloat("_Cutoff", 0.5f);
    Renderer::RenderFrame({320, 180});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].shader, ShaderKind::UnlitColor);
    EXPECT_FLOAT_EQ(calls[0].cutoff, 0.01f);
    EXPECT_EQ(calls[1].shader, ShaderKind::UnlitTexture);
    EXPECT_FLOAT_EQ(calls[1].cutoff, 0.5f);
}

// What lies outside the view volume costs no triangles; what straddles its edge is drawn.
TEST_F(RendererTest, OffScreenRenderersAreCulled) {
    const auto box = Meshes::Box();
    const auto m = MakeMaterial("Unlit/Color");
    Add("centre", box, m, {0, 0, 0});
    // The box is 1 wide and spans x 8.3 to 9.3, across the edge at 8.9.
    Add("edge", box, m, {8.8f, 0, 0});  // the view's half width is 5 * 16 / 9 = 8.9
    Add("left out", box, m, {40, 0, 0});
    // On the line of sight but behind the camera at (0, 20, -20), so the side planes alone would
    // not reject it.
    Add("behind", box, m, {0, 40, -40});
    Renderer::RenderFrame({320, 180});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].instances, 2);
}

TEST_F(RendererTest, UnknownShaderIsReportedOnceAndDrawn) {
    testing_support::LogCapture log;
    Add("odd", Meshes::Box(), MakeMaterial("Legacy/Bumped"));
    Renderer::RenderFrame({320, 180});
    Renderer::RenderFrame({320, 180});
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "shader \"Legacy/Bumped\" is not one the renderer has; drawn as "
                                "Unlit/Color"});
}

TEST_F(RendererTest, OverlaysBatchByTextureAndClip) {
    const auto a = Texture::Solid(4, 4);
    const auto b = Texture::Solid(4, 4);
    Renderer::AddOverlay([&](DrawList2D& list) {
        list.AddQuad({0, 0, 10, 10}, {0, 0, 1, 1}, Color::White(), a);
        list.AddQuad({10, 0, 10, 10}, {0, 0, 1, 1}, Color::White(), a);     // joins the first
        list.AddSliced({0, 20, 100, 40}, b, {1, 1, 1, 1}, Color::White());  // nine quads
        list.PushClip({0, 0, 50, 50});
        // The texture is the one just used; only the clip differs, and that is enough to start a
        // call.
        list.AddQuad({0, 0, 10, 10}, {0, 0, 1, 1}, Color::White(), b);  // clipped: new call
        list.PopClip();
        list.AddQuad({0, 0, 0, 10}, {0, 0, 1, 1}, Color::White(), b);  // empty: dropped
    });
    Renderer::RenderFrame({320, 180});
    EXPECT_EQ(Renderer::lastFrame().drawCalls, 3);
    EXPECT_EQ(Renderer::lastFrame().triangles, (2 + 9 + 1) * 2);
    EXPECT_EQ(Renderer::lastFrame().textures, 2);
}

// A pass that removes a later pass and puts another in its place, as a screen closing and
// opening in one frame does: only what is there when its turn comes runs, and a pass may
// remove itself while it runs.
TEST_F(RendererTest, OverlaysRemovedDuringTheFrameDrawNothing) {
    std::vector<int> ran;
    // Captured by reference, because the ids are only known once AddOverlay returns, after the
    // lambdas that use them are made.
    int second = 0, third = 0;
    bool replace = true;
    Renderer::AddOverlay([&](DrawList2D&) {
        ran.push_back(1);
        if (!std::exchange(replace, false)) return;
        Renderer::RemoveOverlay(second);
        third = Renderer::AddOverlay([&](DrawList2D&) {
            ran.push_back(3);
            Renderer::RemoveOverlay(third);
        });
    });
    second = Renderer::AddOverlay([&](DrawList2D&) { ran.push_back(2); });
    Renderer::RenderFrame({320, 180});
    // Pass 2 was removed before its turn, and pass 3 ran in the same frame that added it.
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    ran.clear();
    Renderer::RenderFrame({320, 180});
    EXPECT_EQ(ran, (std::vector<int>{1}));
}

TEST(Meshes, BuiltInShapes) {
    struct Case {
        const char* name;
        int triangles;
        Vec3 min, max;
    };
    // A fan over n corners takes n - 2 triangles: 4 for each hexagon cap, plus 6 sides of 2 each,
    // makes 20. The cone has 22 for a base of 24 corners and 24 for its side.
    const Case cases[] = {
        {"#Hex", 4 + 4 + 12, {-0.866f, 0, -1}, {0.866f, 1, 1}},
        {"#Box", 12, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
        {"#Quad", 2, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
        {"#Cone", 22 + 24, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = Meshes::Load(c.name);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->triangleCount(), c.triangles);
        EXPECT_NEAR(m->boundsMin.x, c.min.x, 1e-3);
        EXPECT_NEAR(m->boundsMin.z, c.min.z, 1e-3);
        EXPECT_NEAR(m->boundsMax.y, c.max.y, 1e-3);
        EXPECT_NEAR(m->boundsMax.z, c.max.z, 1e-3);
    }
}

TEST(Meshes, MeshFilesAndTheirFaults) {
    const auto ok = Meshes::Parse(
        R"({"positions": [0,0,0, 1,0,0, 0,0,1], "colors": [1,0,0, 0,1,0, 0,0,1],
            "triangles": [0, 2, 1]})",
        "mesh Tri");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->triangleCount(), 1);
    EXPECT_NEAR(ok->vertices[0].normal.y, 1, 1e-5);  // made from the triangle when absent
    EXPECT_EQ(ok->vertices[1].color, (Color{0, 1, 0, 1}));

    struct Case {
        const char* text;
        const char* error;
    };
    const Case bad[] = {
        {"[1, 2]", "mesh M: not a JSON object"},
        {R"({"positions": [0, 0], "triangles": [0, 0, 0]})",
         "mesh M: \"positions\" must hold x, y, z for at least one vertex"},
        {R"({"positions": [0,0,0], "uvs": [0], "triangles": [0, 0, 0]})",
         "mesh M: normals, uvs and colors must have one entry per vertex"},
        {R"({"positions": [0,0,0], "triangles": [0, 0, 3]})",
         "mesh M: triangle index 3.000000 is not a vertex"},
        {R"({"positions": [0,0,0], "triangles": [0, 0]})",
         "mesh M: \"triangles\" must hold three vertex indices per triangle"},
        {R"({"positions": ["a"], "triangles": [0, 0, 0]})",
         "mesh M: \"positions\" must be an array of finite numbers"},
        {R"({"positions": [0,0,NaN], "triangles": [0, 0, 0]})",
         "mesh M: \"positions\" must be an array of finite numbers"},
        {R"({"positions": [0,0,0], "uvs": [1e999, 0], "triangles": [0, 0, 0]})",
         "mesh M: \"uvs\" must be an array of finite numbers"},
        {"{\"positions\": [0,0,0], \"triangles\": [0,0,0]}x", nullptr},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        testing_support::LogCapture log;
        EXPECT_FALSE(Meshes::Parse(c.text, "mesh M"));
        ASSERT_FALSE(log.Errors().empty());
        if (c.error) {
            EXPECT_EQ(log.Errors()[0], c.error);
        }
    }
}

TEST(Meshes, ArraysFromCodeDropBadTriangles) {
    Mesh m;
    // Three vertices allow indices 0 to 2, so the triangle 0, 1, 7 is dropped while 0, 2, 1 and
    // all the vertices stay.
    m.SetArrays({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1, 0, 1, 7}, {{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(m.triangleCount(), 1);
    EXPECT_EQ(m.revision, 1u);
    EXPECT_EQ(m.vertices[2].uv, (Vec2{0, 1}));
}

}  // namespace
