// Per-frame cost of tweens, and the per-touch cost of mapping a screen point to the ground.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/Tween.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/EngineContext.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/ResolutionMgr.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// A frame of a scene of N objects, each moved by one long-running tween (N = 0: the
// same objects with no tween, the floor).
void BM_FrameWithRunningTweens(benchmark::State& state) {
    const int tweens = static_cast<int>(state.range(0));
    engine::SceneManager::NewScene("Bench");
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < 1000; ++i)
        objects.push_back(engine::SceneObject::Create("o"));
    for (int i = 0; i < tweens; ++i)
        engine::Tweens::MoveLocal(objects[static_cast<size_t>(i % 1000)],
                                  {static_cast<float>(i), 1, 2}, 1e9f);
    engine::FrameLoop::RunFrame(1.0f / 60);  // tweens begin in the frame after they were made
    for (auto _ : state)
        engine::FrameLoop::RunFrame(1.0f / 60);
    state.counters["tweens"] = static_cast<double>(engine::Tweens::ActiveCount());
    engine::EngineContext::Reset();
}
BENCHMARK(BM_FrameWithRunningTweens)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

engine::Camera* MapCamera() {
    engine::Input::SetScreenSize({1280, 720});
    engine::SceneManager::NewScene("Bench");
    auto* o = engine::SceneObject::Create("Main Camera");
    o->tag = "MainCamera";
    o->SetLocalEulerAngles({50, 30, 0});
    o->SetPosition({0, 20, -16.782f});
    auto* cam = o->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 12;
    return cam;
}

// Screen point to world ray through the camera, per call.
void BM_ScreenPointToRay(benchmark::State& state) {
    const engine::Camera* cam = MapCamera();
    float x = 0;
    for (auto _ : state) {
        x = x > 1280 ? 0 : x + 1;
        benchmark::DoNotOptimize(cam->ScreenPointToRay({x, 300}));
    }
    engine::EngineContext::Reset();
}
BENCHMARK(BM_ScreenPointToRay);

// What a touch costs the game: the ray and its ground point (ResolutionMgr), per call.
void BM_ScreenPos2PlanePos(benchmark::State& state) {
    MapCamera();
    game::CameraMgr::GetInstance().mainCam = engine::Camera::main();
    const auto& res = game::ResolutionMgr::GetInstance();
    float x = 0;
    for (auto _ : state) {
        x = x > 1280 ? 0 : x + 1;
        benchmark::DoNotOptimize(res.ScreenPos2PlanePos({x, 300}));
    }
    engine::EngineContext::Reset();
}
BENCHMARK(BM_ScreenPos2PlanePos);

// One press's two layer-masked casts into 10 slots over N box colliders, half on the cast layer.
void BM_RaycastNonAlloc(benchmark::State& state) {
    const engine::Camera* cam = MapCamera();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* o = engine::SceneObject::Create("b");
        o->SetPosition(
            {static_cast<float>(i % 40) * 4.8f - 96, 0, static_cast<float>(i / 40) * 4.2f - 40});
        o->SetLayer(i % 2 ? 18 : 20);
        o->AddComponent<engine::BoxCollider>()->size = {3, 2, 3};
    }
    std::vector<engine::RaycastHit> hits(10);
    const engine::Ray ray = cam->ScreenPointToRay({640, 360});
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Physics::RaycastNonAlloc(ray, hits, 100, 1u << 18));
    engine::EngineContext::Reset();
}
BENCHMARK(BM_RaycastNonAlloc)->Arg(100)->Arg(1000);

}  // namespace
