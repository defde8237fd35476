// The fight: a logic frame of 200 soldiers fighting (their logic and the crowd; no renderer),
// path queries and the navigation build, on the default package's terrain with its real unit
// templates.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/EngineComponents.h"
#include "engine/app/FrameLoop.h"
#include "engine/assets/Package.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/fight/Unit.h"
#include "game/frame/GameComponents.h"

namespace {

using namespace engine;

// Each benchmark here calls this before it makes its scene. The package is opened only when none
// is current, while both registrations run on every call.
void UseDefaultPackage() {
    if (!Package::Current())
        Package::SetCurrent(Package::Open(std::string(GREENHEX_SOURCE_DIR) + "/content"));
    RegisterEngineComponents();
    game::RegisterGameComponents();
}

SceneObject* Terrain() {
    auto* t = SceneObject::Create("Terrain");
    t->AddComponent<MeshRenderer>()->mesh = Meshes::Load("Art/Meshes/FightTerrain");
    t->AddComponent<NavMeshSurface>();
    return t;
}

// One soldier as the default scene makes it: agent, animator with the attack states and
// their Damage events, collider.
game::Unit* Soldier(bool local, Vec3 at) {
    // The same builder serves both sides: the flag picks the name, the tag and the unit template,
    // and the rest is identical.
    auto* o = SceneObject::Create(local ? "Local" : "Foreigner");
    o->tag = local ? "Locals" : "Foreigners";
    o->SetLocalPosition(at);
    o->AddComponent<NavMeshAgent>()->radius = 0.35f;
    auto* animator = o->AddComponent<Animator>();
    // The three states differ only in name, so "hit" carries the Damage event too, and each one
    // goes on to "idle".
    for (const char* name : {"attack", "attack2", "hit"}) {
        AnimatorState s;
        s.name = name;
        s.length = 0.6f;
        s.next = "idle";
        s.events.push_back({"Damage", "", 0, 0, 0.5f});
        animator->states.push_back(s);
    }
    AnimatorState idle;
    idle.name = "idle";
    idle.loop = true;
    animator->states.push_back(idle);
    AnimatorState death;
    death.name = "death";
    animator->states.push_back(death);
    // Each trigger is paired with the name of a state, and every name used here has been pushed
    // above, so a renamed state must be changed here as well.
    animator->triggers = {{"DoAttack", "attack"},
                          {"DoAttack1", "attack2"},
                          {"Hit", "hit"},
                          {"InterruptAttack", "idle"},
                          {"DoDeath", "death"}};
    o->AddComponent<BoxCollider>();
    // The scope lives until the function returns, so templatePath is already set on the new Unit
    // when it closes.
    ObjectLifecycle::BuildScope scope;
    auto* u = o->AddComponent<game::Unit>();
    u->templatePath = local ? "Units/Soldier" : "Units/Raider";
    return u;
}

// 100 against 100 in two blocks close enough to engage at once; the frame is measured while
// they fight (with health enough that nobody dies during the run).
void BM_FightFrame200Agents(benchmark::State& state) {
    UseDefaultPackage();
    Random::Seed(1);
    SceneManager::NewScene("Fight");
    Terrain();
    std::vector<game::Unit*> units;
    for (int i = 0; i < 100; ++i) {
        // Twenty columns by five rows a side. For i = 47 the column is 7 and the row 2, so x is
        // -2.5 and the pair stand at z -12 and -7. Row 4 brings the front lines to z -10 and -9,
        // one unit apart.
        const float x = -9.5f + static_cast<float>(i % 20);
        const float row = static_cast<float>(i / 20);
        units.push_back(Soldier(true, {x, 0, -14 + row}));
        units.push_back(Soldier(false, {x, 0, -5 - row}));
    }
    // One frame runs before template_ is written, so nothing that frame loads into it can replace
    // the raised health.
    FrameLoop::RunFrame(1.0f / 60);
    for (auto* u : units)
        u->template_.health = 1000000;  // nobody dies while it is measured
    // 240 steps of 1/60 are four simulated seconds, run outside the timing so the blocks can meet
    // first.
    for (int i = 0; i < 240; ++i)
        FrameLoop::RunFrame(1.0f / 60);
    // Counted once, before the timed loop: busy_units is a snapshot of how many of the 200 were
    // not Guarding when timing began.
    int fighting = 0;
    for (auto* u : units)
        fighting += u->state != game::Unit::UnitState::Guarding;
    for (auto _ : state)
        FrameLoop::RunFrame(1.0f / 60);
    state.counters["busy_units"] = fighting;
    engine::EngineContext::Reset();
}
BENCHMARK(BM_FightFrame200Agents)->Unit(benchmark::kMicrosecond);

void BM_PathQueryOnDefaultTerrain(benchmark::State& state) {
    UseDefaultPackage();
    SceneManager::NewScene("Paths");
    Terrain();
    // Done ahead of the timed loop so that the build is not counted with the queries.
    NavWorld::EnsureBuilt();
    Random::Seed(2);
    std::vector<Vec3> points;
    // A braced list is evaluated left to right, so x takes the first draw and z the second, and
    // the fixed seed repeats the same points.
    for (int i = 0; i < 1024; ++i)
        points.push_back({Random::Range(-19.0f, 19.0f), 0, Random::Range(-19.0f, 19.0f)});
    std::vector<Vec3> corners;
    size_t i = 0;
    for (auto _ : state) {
        // Start and end are never the same entry: their indices differ by 6i + 3, which is odd and
        // so no multiple of 1024. At i = 200 the path runs from point 200 to 1403 % 1024 = 379.
        NavWorld::FindPath(points[i % 1024], points[(i * 7 + 3) % 1024], corners);
        benchmark::DoNotOptimize(corners.data());
        ++i;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    engine::EngineContext::Reset();
}
BENCHMARK(BM_PathQueryOnDefaultTerrain);

void BM_BuildDefaultTerrainNavMesh(benchmark::State& state) {
    UseDefaultPackage();
    SceneManager::NewScene("Build");
    const SceneObject* terrain = Terrain();
    NavBuildInput input;
    // The geometry is gathered once, so the loop times only the build from it.
    terrain->GetComponent<NavMeshSurface>()->AppendGeometry(input);
    for (auto _ : state) {
        // Both the message and the result are local to the iteration, so releasing the built data
        // is part of the measured time.
        std::string error;
        auto data = NavWorld::Build(input, error);
        benchmark::DoNotOptimize(data.get());
    }
    engine::EngineContext::Reset();
}
BENCHMARK(BM_BuildDefaultTerrainNavMesh)->Unit(benchmark::kMillisecond);

}  // namespace
