// A frame that would draw what the last one drew is not handed to the backend again; any
// change that a backend would draw differently makes it draw.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace {

using namespace engine;

class CountingBackend final : public RenderBackend {
public:
    int* draws;
    explicit CountingBackend(int* into) : draws(into) {}
    std::string_view name() const override { return "counting"; }
    void BeginTarget(const Texture*, Int2) override {}
    void SetViewport(int, int, int, int) override {}
    void Clear(const Color*, bool) override {}
    void SetScissor(const Rect*) override {}
    void Draw(const DrawCommand& c, const SceneLight&) override {
        c.mesh->TakeChangedVertices();  // as a GL backend uploads them
        ++*draws;
    }
    bool ReadScreen(Int2, std::vector<uint8_t>&) override { return false; }
    void Present(Int2) override {}
};

constexpr Int2 kScreen{320, 180};

struct World {
    Camera* camera;
    MeshRenderer* box;
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Mesh> mesh;
    std::string label = "A";
};

struct Change {
    const char* name;
    std::function<void(World&)> apply;
};

class FrameSkip : public testing::TestWithParam<Change> {};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(FrameSkip, UnchangedFramesAreSkippedAndChangesDrawn) {
    SceneManager::NewScene("Untitled");
    int draws = 0;
    Renderer::SetBackend(std::make_unique<CountingBackend>(&draws));
    World w;
    auto* cam = SceneObject::Create("Main Camera");
    cam->SetLocalPosition({0, 0, -10});
    w.camera = cam->AddComponent<Camera>();
    w.material = std::make_shared<Material>();
    w.material->shader = "Unlit/Texture";
    w.texture = Texture::Solid(2, 2);
    w.material->mainTexture = w.texture;
    w.box = SceneObject::Create("box")->AddComponent<MeshRenderer>();
    w.mesh = Meshes::Box();
    w.box->mesh = w.mesh;
    w.box->sharedMaterial = w.material;
    const int overlay = Renderer::AddOverlay([&w](DrawList2D& list) {
        list.AddQuad({10, 10, w.label == "A" ? 20.0f : 30.0f, 20}, {0, 0, 1, 1}, Color::White(),
                     nullptr);
    });

    EXPECT_TRUE(Renderer::RenderFrameIfChanged(kScreen));  // the first frame always draws
    const int drawnOnce = draws;
    EXPECT_GT(drawnOnce, 0);
    EXPECT_FALSE(Renderer::RenderFrameIfChanged(kScreen));
    EXPECT_EQ(draws, drawnOnce) << "an unchanged frame reached the backend";
    EXPECT_EQ(Renderer::lastFrame().drawCalls, 2) << "a skipped frame keeps its figures";

    GetParam().apply(w);
    EXPECT_TRUE(Renderer::RenderFrameIfChanged(kScreen)) << GetParam().name;
    const int drawnTwice = draws;
    EXPECT_GT(drawnTwice, drawnOnce);
    EXPECT_FALSE(Renderer::RenderFrameIfChanged(kScreen));
    EXPECT_EQ(draws, drawnTwice);
    Renderer::RenderFrame(kScreen);  // asked for outright, it always draws
    EXPECT_EQ(draws, 2 * drawnTwice - drawnOnce);
    Renderer::RemoveOverlay(overlay);
    Renderer::Reset();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameSkip,
    testing::Values(Change{"CameraMoves",
                           [](World& w) {
                               w.camera->sceneObject().SetLocalPosition({1, 0, -10});
                           }},
                    Change{"ObjectMoves",
                           [](World& w) {
                               w.box->sceneObject().SetLocalPosition({0, 0.5f, 0});
                           }},
                    Change{"ObjectTurns",
                           [](World& w) {
                               w.box->sceneObject().SetLocalEulerAngles({0, 0, 10});
                           }},
                    Change{"Tint",
                           [](World& w) {
                               w.box->tint = {1, 0, 0, 1};
                           }},
                    Change{"MaterialColour",
                           [](World& w) {
                               w.material->color = {0, 1, 0, 1};
                           }},
                    Change{"MaterialFloat",
                           [](World& w) { w.material->SetFloat("_Cutoff", 0.5f); }},
                    Change{"TexturePixels", [](World& w) { ++w.texture->revision; }},
                    Change{"ScreenSpacePass", [](World& w) { w.label = "B"; }},
                    Change{"Hidden", [](World& w) { w.box->sceneObject().SetActive(false); }},
                    Change{"Background",
                           [](World& w) {
                               w.camera->backgroundColor = {0, 0, 1, 1};
                           }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
