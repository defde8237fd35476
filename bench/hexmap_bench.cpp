// The hex map at scale: building it, one grid event over a large area, point to cell, and a
// frame of the hex game with nothing happening.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/app/EngineComponents.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/config/CsvManager.h"
#include "game/events/GridEventMgr.h"
#include "game/frame/GameComponents.h"
#include "game/frame/HexGameStarter.h"
#include "game/frame/ProcessState.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "tests/support/HexWorld.h"

namespace {

using engine::Int2;
using game::Hex_MapMgr;

// A square map of side × side cells around (0, 0): half dirty ground under event clouds,
// one cell type with a model per state, event 10001 dirtying and 10002 washing the first
// 1,000 cells of the map, 10003 shaking their clouds.
std::unique_ptr<testing_support::TempPackage> MakePackage(int side) {
    auto pkg = std::make_unique<testing_support::TempPackage>();
    testing_support::WriteTableHeaders(*pkg);
    // Log lines go to a subscriber that drops them, as a game without a console would.
    static const int quiet = engine::Log::Subscribe([](const engine::LogMessage&) {});
    (void)quiet;
    std::string map =
        "note\nPosX,PosY,GridType,GridStatus,CloudStatus,SpecificBuildType,ItemPath\n"
        "a,b,c,d,e,f,g\nint,int,int,int,int,string,string\n";
    std::string area = "1,";
    int inArea = 0;
    for (int y = -side / 2; y < side - side / 2; ++y)
        for (int x = -side / 2; x < side - side / 2; ++x) {
            map += std::to_string(x) + "," + std::to_string(y) + ",1,1,2,,\n";
            if (inArea++ < 1000)
                area += (inArea > 1 ? "|" : "") + std::to_string(x) + ":" + std::to_string(y);
        }
    pkg->Write("CsvConfig/MapConfig/地图表_MapInfoCfg.csv", map);
    pkg->Write("CsvConfig/MapConfig/地块属性表_GridResCfg.csv",
               "note\nIndex,GroundNormalRes,GroundHalfDirtyRes,GroundFullDirtyRes,CloudRes1,"
               "CloudRes2,CloudRes3,CloudRes4,CloudRes5,GroundNormalEvents,GroundHalfEvents,"
               "GroundFullEvents,CloudEvents\na,b,c,d,e,f,g,h,i,j,k,l,m\n"
               "int,string,string,string,string,string,string,string,string,string,string,"
               "string,string\n1,G/N,G/H,G/F,C/F,,C/E,C/E,C/E,,10002,10002,10001\n");
    pkg->Write("CsvConfig/MapConfig/格子区域表_MapAreaCfg.csv",
               "note\nIndex,Grids\na,b\nint,string\n" + area + "\n");
    pkg->Write("CsvConfig/MapConfig/格子事件表_GridEventCfg.csv",
               "note\nIndex,UseLocalPos,Grids,EventData\na,b,c,d\nint,bool,string,string\n"
               "10001,0,1,2:2\n10002,0,1,2:1\n10003,0,1,3:0\n10004,1,1,1:1\n");
    for (const char* path : {"G/N", "G/H", "G/F", "C/F", "C/E"})
        pkg->Write(std::string(path) + ".json", std::string("{\"name\": \"") + path + "\"}");
    return pkg;
}

// The hex-game scene: the tables are read, every cell built and the start events run.
void StartGame(testing_support::TempPackage& pkg) {
    pkg.MakeCurrent();
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    engine::SceneManager::NewScene("Scenes/HexGame");
    {
        engine::ObjectLifecycle::BuildScope build;
        auto* gridRoot = engine::SceneObject::Create("GridRoot");
        auto* starter =
            engine::SceneObject::Create("GameStarter")->AddComponent<game::HexGameStarter>();
        starter->GridRoot = gridRoot;
        starter->StartEvents = {10004};
    }
    engine::FrameLoop::RunFrame(1.0f / 60);
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

void BM_SceneReady(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    auto pkg = MakePackage(side);
    size_t perCell = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        StartGame(*pkg);
        state.PauseTiming();
        perCell = (HeapInUse() - before) / static_cast<size_t>(side * side);
        game::ProcessState::Reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = side * side;
    state.counters["heap bytes/cell"] = static_cast<double>(perCell);
}
BENCHMARK(BM_SceneReady)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond);

// Only the cells: the tables are already read.
void BM_BuildCells(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    auto pkg = MakePackage(side);
    for (auto _ : state) {
        state.PauseTiming();
        pkg->MakeCurrent();
        CsvHelper::CsvManager::GetInstance().Init();
        engine::SceneManager::NewScene("Scenes/HexGame");
        state.ResumeTiming();
        Hex_MapMgr::GetInstance().InitMapData();
        state.PauseTiming();
        game::ProcessState::Reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = side * side;
}
BENCHMARK(BM_BuildCells)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond);

// One grid event over an area of 1,000 cells: every ground model is replaced, or every
// cloud starts a shake.
void BM_GridEventOverArea(benchmark::State& state) {
    auto pkg = MakePackage(100);
    StartGame(*pkg);
    auto& events = game::GridEventMgr::GetInstance();
    const bool shake = state.range(0) == 1;
    bool dirty = false;
    for (auto _ : state) {
        if (shake) {
            events.DoEvent({0, 0}, 10003);
        } else {
            events.DoEvent({0, 0}, dirty ? 10002 : 10001);
            dirty = !dirty;
        }
        state.PauseTiming();
        engine::FrameLoop::RunFrame(1.0f / 60);  // frees the replaced models
        state.ResumeTiming();
    }
    state.SetLabel(shake ? "shake" : "ground model swap");
    state.SetItemsProcessed(state.iterations() * 1000);
    game::ProcessState::Reset();
}
BENCHMARK(BM_GridEventOverArea)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PointToCell(benchmark::State& state) {
    engine::Random::Seed(3);
    std::vector<engine::Vec3> points(4096);
    for (auto& p : points)
        p = {engine::Random::Range(-500.0f, 500.0f), 0, engine::Random::Range(-500.0f, 500.0f)};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Hex_MapMgr::GetGridPosByPlanePos(points[i]));
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointToCell);

// A frame of the hex game at 10,000 cells with nothing happening.
void BM_HexFrame(benchmark::State& state) {
    auto pkg = MakePackage(100);
    StartGame(*pkg);
    for (auto _ : state)
        engine::FrameLoop::RunFrame(1.0f / 60);
    const Hex_MapMgr& map = Hex_MapMgr::GetInstance();
    int cells = 0;
    for (int y = map.minY; y <= map.maxY; ++y)
        for (int x = map.minX; x <= map.maxX; ++x)
            cells += map.GetGridByGridId({x, y}) != nullptr;
    state.counters["cells"] = cells;
    game::ProcessState::Reset();
}
BENCHMARK(BM_HexFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
