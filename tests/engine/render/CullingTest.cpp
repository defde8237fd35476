// What the renderer draws through its index of renderers against what walking every
// renderer would draw, while cameras, objects, layers and meshes change.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderIndex.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace {

using namespace engine;

// Each renderer carries its number in its tint's red channel; the backend keeps the numbers
// of every instance it is asked to draw, and of every part of a merged mesh it is asked to
// draw (the vertices its index runs reach carry the tint, one run of equal numbers per
// renderer). It draws as a graphics API without multi-draw: one call per index run.
class DrawnBackend final : public RenderBackend {
public:
    std::multiset<int>* drawn;
    int calls = 0;  // what it reported
    explicit DrawnBackend(std::multiset<int>* into) : drawn(into) {}
    std::string_view name() const override { return "drawn"; }
    void BeginTarget(const Texture*, Int2) override {}
    void SetViewport(int, int, int, int) override {}
    void Clear(const Color*, bool) override {}
    void SetScissor(const Rect*) override {}
    int Draw(const DrawCommand& c, const SceneLight&) override {
        if (c.mesh->name == "#Merged") {
            const IndexRange all{0, static_cast<uint32_t>(c.mesh->indices.size())};
            int last = -1;
            for (const IndexRange& r : c.ranges.empty() ? std::span(&all, 1) : c.ranges) {
                for (uint32_t i = r.first; i < r.first + r.count; ++i) {
                    const Vertex& v = c.mesh->vertices[c.mesh->indices[i]];
                    const int n = static_cast<int>(std::lround(v.color.r * 4096));
                    if (n != last) drawn->insert(n);
                    last = n;
                }
            }
            const int runs = c.ranges.empty() ? 1 : static_cast<int>(c.ranges.size());
            calls += runs;
            return runs;
        }
        for (const InstanceData& i : c.instances)
            drawn->insert(static_cast<int>(std::lround(i.tint.r * 4096)));
        ++calls;
        return 1;
    }
    bool ReadScreen(Int2, std::vector<uint8_t>&) override { return false; }
    void Present(Int2) override {}
};

constexpr Int2 kScreen{320, 180};

float MaxScale(const Mat4& m) {
    return std::max(m.Column3(0).Length(), std::max(m.Column3(1).Length(), m.Column3(2).Length()));
}

struct Params {
    const char* name;
    bool orthographic;
};

void PrintTo(const Params& p, std::ostream* os) {
    *os << p.name;
}

class Culling : public testing::TestWithParam<Params> {
protected:
    void SetUp() override {
        SceneManager::NewScene("Untitled");
        auto b = std::make_unique<DrawnBackend>(&drawn);
        backend = b.get();
        Renderer::SetBackend(std::move(b));
        auto* cam = SceneObject::Create("Main Camera");
        camera = cam->AddComponent<Camera>();
        camera->orthographic = GetParam().orthographic;
        camera->orthographicSize = 30;
        camera->farClipPlane = 300;
        camera->cullingMask = ~(1u << 3);  // layer 3 is never drawn
        meshes = {Meshes::Box(), Meshes::HexPrism(), Meshes::Cone()};
        material = std::make_shared<Material>();
        material->shader = "Unlit/Color";
        for (int g = 0; g < 12; ++g)
            groups.push_back(SceneObject::Create("group " + std::to_string(g)));
        for (int i = 0; i < 400; ++i) {
            auto* o = SceneObject::Create("r" + std::to_string(i), groups[i % groups.size()]);
            o->SetLocalPosition(RandomPoint());
            auto* r = o->AddComponent<MeshRenderer>();
            r->mesh = meshes[i % meshes.size()];
            r->sharedMaterial = material;
            r->tint = {static_cast<float>(i) / 4096, 1, 1, 1};
            renderers.push_back(r);
        }
        renderers[7]->sceneObject().SetLocalScale({90, 1, 90});  // bigger than a grid cell
    }
    void TearDown() override { Renderer::Reset(); }

    Vec3 RandomPoint() {
        std::uniform_real_distribution<float> d(-250, 250);
        return {d(rng), d(rng) * 0.1f, d(rng)};
    }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // What walking every enabled renderer of the scene would draw.
    std::multiset<int> Expected() const {
        const Frustum frustum(Renderer::ViewProjection(*camera, kScreen));
        std::multiset<int> out;
        for (size_t i = 0; i < renderers.size(); ++i) {
            const MeshRenderer* r = renderers[i];
            if (!r->isActiveAndEnabled() || !r->mesh) continue;
            const SceneObject& o = r->sceneObject();
            if (!camera->SeesLayer(o.layer())) continue;
            const Mat4& w = o.localToWorldMatrix();
            const Vec3 c = w.MultiplyPoint3x4((r->mesh->boundsMin + r->mesh->boundsMax) * 0.5f);
            const float radius =
                (r->mesh->boundsMax - r->mesh->boundsMin).Length() * 0.5f * MaxScale(w);
            if (frustum.Sees(c, radius)) out.insert(static_cast<int>(i));
        }
        return out;
    }

    std::mt19937 rng{7};
    std::multiset<int> drawn;
    DrawnBackend* backend = nullptr;
    Camera* camera = nullptr;
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::shared_ptr<Material> material;
    std::vector<SceneObject*> groups;
    std::vector<MeshRenderer*> renderers;
};

// Every step changes one thing, as a frame of the game would, then renders: the drawn set is
// exactly the walked one, so nothing culled is drawn and nothing visible is missed.
TEST_P(Culling, DrawsExactlyWhatWalkingEveryRendererWouldDraw) {
    SceneObject& cam = camera->sceneObject();
    int checkedVisible = 0;
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        MeshRenderer* r = renderers[static_cast<size_t>(Pick(static_cast<int>(renderers.size())))];
        SceneObject& o = r->sceneObject();
        switch (step % 9) {
            case 0:  // the camera pans and turns
                cam.SetLocalPosition(RandomPoint() * 0.6f + Vec3{0, 40, -30});
                cam.SetLocalEulerAngles(
                    {30.0f + static_cast<float>(Pick(40)), static_cast<float>(Pick(360)), 0});
                break;
            case 1:  // an object moves
                o.SetLocalPosition(RandomPoint());
                break;
            case 2:  // a whole group moves, its renderers with it
                groups[static_cast<size_t>(Pick(static_cast<int>(groups.size())))]
                    ->SetLocalPosition(RandomPoint() * 0.3f);
                break;
            case 3:  // deactivated or activated again
                o.SetActive(!o.activeSelf());
                break;
            case 4:  // the renderer alone switched
                r->SetEnabled(!r->enabled());
                break;
            case 5:  // to a layer the camera skips, or back
                o.SetLayer(o.layer() == 3 ? 0 : 3);
                break;
            case 6:  // another parent
                o.SetParent(groups[static_cast<size_t>(Pick(static_cast<int>(groups.size())))],
                            Pick(2) == 0);
                break;
            case 7:  // another mesh, or a mesh grown in place
                if (Pick(2) == 0) {
                    r->mesh = meshes[static_cast<size_t>(Pick(static_cast<int>(meshes.size())))];
                } else {
                    Mesh& m = *meshes[static_cast<size_t>(Pick(static_cast<int>(meshes.size())))];
                    for (Vertex& v : m.vertices)
                        v.position = v.position * 1.5f;
                    m.RecalculateBounds();
                    m.MarkChanged();
                }
                break;
            case 8:  // scaled, up to larger than a grid cell
                o.SetLocalScale(Vec3::One() * static_cast<float>(1 + Pick(3) * 15));
                break;
        }
        drawn.clear();
        backend->calls = 0;
        Renderer::RenderFrame(kScreen);
        const std::multiset<int> expected = Expected();
        ASSERT_EQ(drawn, expected);
        ASSERT_EQ(Renderer::lastFrame().drawCalls, backend->calls) << "counted as issued";
        checkedVisible += static_cast<int>(expected.size());
    }
    EXPECT_GT(checkedVisible, 600);  // the views were not all empty
}

INSTANTIATE_TEST_SUITE_P(Cameras, Culling,
                         testing::Values(Params{"Orthographic", true},
                                         Params{"Perspective", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// A renderer made, drawn and destroyed leaves nothing behind for the next one in its slot.
TEST(CullingIndex, DestroyedRenderersLeaveTheIndex) {
    SceneManager::NewScene("Untitled");
    std::multiset<int> drawn;
    Renderer::SetBackend(std::make_unique<DrawnBackend>(&drawn));
    auto* cam = SceneObject::Create("Main Camera");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    const auto material = std::make_shared<Material>();
    material->shader = "Unlit/Color";
    for (int round = 0; round < 3; ++round) {
        auto* o = SceneObject::Create("box");
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Meshes::Box();
        r->sharedMaterial = material;
        r->tint = {static_cast<float>(round) / 4096, 1, 1, 1};
        auto copy = r->mesh;  // a copy belongs to no renderer: changing it changes nothing
        copy = nullptr;
        drawn.clear();
        Renderer::RenderFrame(kScreen);
        EXPECT_EQ(drawn, std::multiset<int>{round});
        o->SetLocalPosition({0, 0, 1});  // moved, then gone before the next frame
        DestroyImmediate(o);
        EXPECT_EQ(RenderIndex::size(), 0u);
    }
    drawn.clear();
    Renderer::RenderFrame(kScreen);
    EXPECT_TRUE(drawn.empty());
    Renderer::Reset();
}

}  // namespace
