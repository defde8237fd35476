// A frame that would draw what the last one drew is not handed to the backend again; any
// change that a backend would draw differently makes it draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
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
    int Draw(const DrawCommand& c, const SceneLight&) override {
        c.mesh->TakeChangedVertices();  // as a GL backend uploads them
        ++*draws;
        return 1;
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

namespace {

// Keeps the clip of each frame's first call (null: none), the indices of the last merged
// draw and the meshes drawn on their own.
class ClipBackend final : public RenderBackend {
public:
    std::vector<std::optional<Rect>> firstClips;
    uint32_t mergedIndices = 0;
    std::vector<const Mesh*> own;
    bool inFrame = false;
    std::string_view name() const override { return "clips"; }
    void BeginTarget(const Texture*, Int2) override {
        if (!inFrame) firstClips.emplace_back();
        inFrame = true;
    }
    void SetViewport(int, int, int, int) override {}
    void Clear(const Color*, bool) override {}
    void SetScissor(const Rect* r) override {
        if (!inFrame && r) firstClips.emplace_back(*r);
        inFrame = inFrame || r;
    }
    int Draw(const DrawCommand& c, const SceneLight&) override {
        c.mesh->TakeChangedVertices();
        c.mesh->TakeChangedIndices();
        if (c.mesh->name != "#Merged") {
            own.push_back(c.mesh);
            return 1;
        }
        mergedIndices = 0;
        for (const IndexRange& r : c.ranges)
            mergedIndices += r.count;
        return 1;
    }
    bool ReadScreen(Int2, std::vector<uint8_t>&) override { return false; }
    void Present(Int2) override {}
};

// A box at x -5 and a cone at x 5 of one material (one merged mesh) under an orthographic
// camera; returns the cone's renderer.
MeshRenderer* BoxAndCone(SceneObject*& cam) {
    SceneManager::NewScene("Untitled");
    cam = SceneObject::Create("Main Camera");
    cam->SetLocalPosition({0, 20, -20});
    cam->SetLocalEulerAngles({45, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10;  // about 17.8 units either side across 320 pixels
    const auto material = std::make_shared<Material>();
    material->shader = "Unlit/Color";
    MeshRenderer* moving = nullptr;
    for (const float x : {-5.0f, 5.0f}) {
        auto* o = SceneObject::Create("part");
        o->SetLocalPosition({x, 0, 0});
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = x < 0 ? Meshes::Box() : Meshes::Cone();  // two meshes: merged
        r->sharedMaterial = material;
        moving = r;
    }
    return moving;
}

// A frame whose only change is inside a merged chunk rebuilt in place is drawn within the
// screen rectangle of what changed, with only the runs that reach into it; anything else
// draws the whole frame.
TEST(FrameSkipDamage, AChunkRebuiltInPlaceRedrawsOnlyItsRectangle) {
    auto backend = std::make_unique<ClipBackend>();
    ClipBackend& b = *backend;
    Renderer::SetBackend(std::move(backend));
    SceneObject* cam = nullptr;
    MeshRenderer* moving = BoxAndCone(cam);
    const auto frame = [&] {
        b.inFrame = false;
        return Renderer::RenderFrameIfChanged(kScreen);
    };
    EXPECT_TRUE(frame());
    const auto both =
        static_cast<uint32_t>(Meshes::Box()->indices.size() + Meshes::Cone()->indices.size());
    EXPECT_EQ(b.mergedIndices, both);
    EXPECT_FALSE(frame());
    moving->sceneObject().SetLocalPosition({6, 0, 0});
    EXPECT_TRUE(frame());
    EXPECT_EQ(b.mergedIndices, Meshes::Cone()->indices.size());
    ASSERT_EQ(b.firstClips.size(), 2u);
    EXPECT_FALSE(b.firstClips[0].has_value());
    ASSERT_TRUE(b.firstClips[1].has_value());
    const Rect clip = *b.firstClips[1];
    // The cone at x 5 and 6 lies about 205-214 pixels in; the box, at 115, is left alone.
    EXPECT_GT(clip.x, 160);
    EXPECT_LT(clip.x, 205);
    EXPECT_GT(clip.xMax(), 214);
    EXPECT_LT(clip.width, 80);
    EXPECT_FALSE(frame());

    cam->SetLocalPosition({1, 20, -20});  // the view moved: all of it
    EXPECT_TRUE(frame());
    EXPECT_EQ(b.mergedIndices, both);
    ASSERT_EQ(b.firstClips.size(), 3u);
    EXPECT_FALSE(b.firstClips[2].has_value());
    moving->sceneObject().SetLocalPosition({5, 0, 0});
    b.inFrame = false;
    Renderer::RenderFrame(kScreen);  // drawn whole whatever changed
    ASSERT_EQ(b.firstClips.size(), 4u);
    EXPECT_FALSE(b.firstClips[3].has_value());
    Renderer::Reset();
}

// A merged renderer that changes every frame (a turning sail) leaves its chunk after a few
// frames: drawn on its own, nothing is built again and only its rectangle is redrawn. Still
// for a while, it goes back into the merged mesh.
TEST(FrameSkipDamage, ARendererChangingEveryFrameIsDrawnOnItsOwnUntilStill) {
    auto backend = std::make_unique<ClipBackend>();
    ClipBackend& b = *backend;
    Renderer::SetBackend(std::move(backend));
    SceneObject* cam = nullptr;
    MeshRenderer* cone = BoxAndCone(cam);
    const auto frame = [&] {
        b.inFrame = false;
        b.own.clear();
        b.mergedIndices = 0;
        return Renderer::RenderFrameIfChanged(kScreen);
    };
    EXPECT_TRUE(frame());
    for (int i = 1; i <= 4; ++i) {
        cone->sceneObject().SetLocalEulerAngles({0, 0, 20.0f * static_cast<float>(i)});
        EXPECT_TRUE(frame());
    }
    for (int i = 5; i <= 8; ++i) {
        SCOPED_TRACE(i);
        cone->sceneObject().SetLocalEulerAngles({0, 0, 20.0f * static_cast<float>(i)});
        const size_t clips = b.firstClips.size();
        EXPECT_TRUE(frame());
        EXPECT_EQ(Renderer::lastFrame().chunksBuilt, 0);
        // The box, alone in the key now, is drawn instanced too: no merged draw at all.
        EXPECT_EQ(b.mergedIndices, 0u);
        EXPECT_EQ(b.own.size(), 2u);
        EXPECT_NE(std::find(b.own.begin(), b.own.end(), cone->mesh.get()), b.own.end());
        ASSERT_EQ(b.firstClips.size(), clips + 1);
        ASSERT_TRUE(b.firstClips.back().has_value()) << "only around the cone";
        EXPECT_GT(b.firstClips.back()->x, 160);
    }
    EXPECT_FALSE(frame()) << "a still frame draws nothing";
    bool back = false;
    for (int i = 0; i < 60 && !back; ++i)
        back = frame() &&
               b.mergedIndices == Meshes::Box()->indices.size() + Meshes::Cone()->indices.size() &&
               b.own.empty();
    EXPECT_TRUE(back) << "still, the cone is merged again";
    EXPECT_FALSE(frame());
    Renderer::Reset();
}

}  // namespace
