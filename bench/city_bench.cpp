// The square-cell city on the default package's templates: one drag step of a 3 x 3
// building on a 200 x 200 grid with its overlay update, the overlay's full rebuild at
// 200 x 200, and a frame of a city with 500 buildings.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/EngineComponents.h"
#include "engine/app/FrameLoop.h"
#include "engine/assets/Package.h"
#include "engine/assets/Templates.h"
#include "engine/core/EngineContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/city/GlobalTouchEvent.h"
#include "game/city/SLG_GameMgr.h"
#include "game/city/SLG_Ground.h"
#include "game/city/SceneEventListener2.h"
#include "game/frame/GameComponents.h"
#include "game/story/StoryGameMgr.h"
#include "support/MapCamera.h"

namespace {

using engine::Vec2;

// The default package with a city ground of w x h and its touch surface.
struct City {
    City(int w, int h) {
        engine::Package::SetCurrent(
            engine::Package::Open(std::string(GREENHEX_SOURCE_DIR) + "/content"));
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        engine::Layers::SetName(21, "StoryGameObject");
        engine::SceneManager::NewScene("Scenes/City");
        auto* cam = testing_support::MakeMapCamera(25, 6);
        engine::ObjectLifecycle::BuildScope build;
        engine::SceneObject::Create("ui_root")->AddComponent<engine::Canvas>();
        engine::SceneObject::Create("Touch")->AddComponent<game::GlobalTouchEvent>();
        root = engine::SceneObject::Create("BuildingRoot");
        auto* ground = engine::SceneObject::Create("Ground")->AddComponent<game::SLG_Ground>();
        ground->GroundWidth = w;
        ground->GroundHeight = h;
        ground->BuildingRoot = root;
        ground->StartPosition = cam->sceneObject().localPosition();
        ground->StartRotation = {50, 25, 0};
        ground->CommonBuildBuildUI = {"UIPrefab/City/Btn_Build"};
    }
    ~City() {
        engine::EngineContext::Reset();
        engine::Package::SetCurrent(nullptr);
    }
    game::SceneEventListener2* Place(const std::string& path, Vec2 at, int id) {
        engine::SceneObject* o = engine::Templates::Instantiate(path, root);
        auto* l = o->GetComponent<game::SceneEventListener2>();
        l->BuildingId = id;
        l->SetCenterPos(at);
        return l;
    }
    engine::SceneObject* root = nullptr;
};

// One drag step of a 3 x 3 building being placed, as the city's touch surface delivers it
// (SceneEventListener2::OnDrag: the finger's ground point, the snapped move, the build bar's
// confirm from CheckCanBuild, the overlay's highlight), then what the renderer takes of the
// mesh: the changed ranges. Every step crosses into the next cell.
void BM_DragStep3x3On200x200(benchmark::State& state) {
    City city(200, 200);
    game::SceneEventListener2* b = city.Place("City/Building/Hall_Lv1", {100.5f, 100.5f}, 1);
    b->xSize = b->ySize = 3;
    b->curOperation = game::OperationType::建造;
    b->LoadBuildUI({}, {});
    engine::FrameLoop::RunFrame(1.0f / 60);
    game::SLG_GameMgr& mgr = game::SLG_GameMgr::GetInstance();
    mgr.StartShowGrid();
    const engine::Camera* cam = engine::Camera::main();
    const auto screen = [cam](float x, float z) {
        const engine::Vec3 s = cam->WorldToScreenPoint({x, 0, z});
        return engine::Vec2{s.x, s.y};
    };
    engine::PointerEventData e;
    e.position = screen(100.5f, 100.5f);
    b->OnPointerDown(e);
    b->OnDrag(e);
    mgr.m_mesh->TakeChangedVertices();
    int i = 0;
    size_t vertices = 0;
    for (auto _ : state) {
        e.position = screen(96.5f + static_cast<float>(i++ % 8), 100.5f);
        b->OnDrag(e);
        for (const auto& [first, end] : mgr.m_mesh->TakeChangedVertices())
            vertices += end - first;
    }
    state.counters["vertices/step"] =
        benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragStep3x3On200x200)->Unit(benchmark::kMicrosecond);

// The overlay made anew (InitGrid: arrays, mesh) and shown (every quad from the cells).
void BM_OverlayRebuild200x200(benchmark::State& state) {
    City city(200, 200);
    game::SLG_GameMgr& mgr = game::SLG_GameMgr::GetInstance();
    for (auto _ : state) {
        mgr.InitGrid();
        mgr.StartShowGrid();
        benchmark::DoNotOptimize(mgr.m_mesh->vertices.data());
    }
}
BENCHMARK(BM_OverlayRebuild200x200)->Unit(benchmark::kMillisecond);

void BM_OverlayShow200x200(benchmark::State& state) {
    City city(200, 200);
    game::SLG_GameMgr& mgr = game::SLG_GameMgr::GetInstance();
    for (auto _ : state) {
        mgr.StartShowGrid();
        benchmark::DoNotOptimize(mgr.m_mesh->vertices.data());
    }
}
BENCHMARK(BM_OverlayShow200x200)->Unit(benchmark::kMillisecond);

// A frame of game logic (no rendering) of a 50 x 50 city holding 500 of the default
// package's buildings, registered, with the overlay hidden and the default city guide
// running (waiting at its welcome guide).
void BM_CityFrame500Buildings(benchmark::State& state) {
    City city(50, 50);
    {
        engine::ObjectLifecycle::BuildScope build;
        auto* story = engine::SceneObject::Create("Story", engine::SceneObject::Create("Root"))
                          ->AddComponent<game::StoryGameMgr>();
        story->curGraphPath = {"Graph/City/CityGuide"};
        story->uiRoot = engine::SceneManager::Find("ui_root");
    }
    const char* kinds[] = {"City/Building/Field_Lv1", "City/Building/Ruin",
                           "City/Building/Field_Lv2"};
    for (int i = 0; i < 500; ++i)
        city.Place(
            kinds[i % 3],
            {0.5f + static_cast<float>(2 * (i % 25)), 0.5f + static_cast<float>(2 * (i / 25))},
            100 + i);
    for (int i = 0; i < 3; ++i)
        engine::FrameLoop::RunFrame(1.0f / 60);
    for (auto _ : state)
        engine::FrameLoop::RunFrame(1.0f / 60);
}
BENCHMARK(BM_CityFrame500Buildings)->Unit(benchmark::kMicrosecond);

}  // namespace
