// Micro-benchmarks of the building managers on a synthetic 40 x 40 map with stand-in
// templates (empty models and masks, no renderer): one drag step of a 7-cell building (a cell
// change, seven masks redrawn), confirming a placement, and a frame of 400 farms that produce
// or do not. The building drag on the default package, rendered, is hexmap_bench's.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/core/EngineContext.h"
#include "game/buildings/BuildMgr.h"
#include "game/buildings/BuildingBase.h"
#include "game/buildings/PreBuildMgr.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "support/HexWorld.h"

namespace {

using engine::Int2;

// 40 x 40 clean open cells, a 7-cell store and a 1-cell farm type.
struct World {
    World() {
        std::string map;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                map += std::to_string(x) + "," + std::to_string(y) + ",1,0,1,,\n";
        world.Map(map);
        world.GridRes("1,,,,,,,,,,,,\n");
        Table("BuildConfig/游戏资源表_GameResCfg",
              "Index,ResName,InitialNum\na,b,c\nint,string,int\n", "1,Gold,1000000000\n");
        Table("BuildConfig/建筑基础属性表_BuildBaseCfg",
              "Index,Name,UpLevelType,MaxLevel,CanBattle,CanDestory,ProductRes,MaxNumByLevel,"
              "GridCount,ResIcon,DamagedEvents\na,b,c,d,e,f,g,h,i,j,k\n"
              "int,string,int,int,bool,bool,bool,string,int,string,string\n",
              "1,Farm,0,3,0,0,0,1:1,1,,\n7,Store,0,2,0,0,0,1:1,7,,\n"
              "2,Field,0,1,0,0,1,1:1,1,,\n");
        Table("BuildConfig/建筑建造信息表_BuildCostCfg",
              "Index,Level,RelyBuildings,BuildCostRes,RemoveGainRes,ResPath,Scale\n"
              "a,b,c,d,e,f,g\nint,int,string,string,string,string,int\n",
              "1,1,,1:1:1,,M/Farm,10000\n7,1,,,,M/Store,10000\n2,1,,,,M/Farm,10000\n");
        Table("BuildConfig/建筑资源产出表_BuildResProduceCfg",
              "BuildId,Level,ProductResInfo\na,b,c\nint,int,string\n", "2,1,1:100:5\n");
        world.Template("M/Farm", R"({"name": "Farm"})");
        world.Template("M/Store", R"({"name": "Store"})");
        world.Template("GridRes/GridMask/GridMask", R"({"name": "GridMask"})");
        world.Template("UIPrefab/PanelMain", R"({"name": "PanelMain"})");
        world.Template("UIPrefab/Building_Btn_Build", R"({"name": "Bar", "components": [
            {"kind": "CommonBuildingUI"}]})");
        for (const char* m : {"GreenMat", "RedMat", "BlueMat"})
            world.pkg.Write(std::string("GridRes/GridMask/") + m + ".json",
                            R"({"shader": "Unlit/Color"})");
        world.Start();
    }
    ~World() { engine::EngineContext::Reset(); }
    void Table(const std::string& path, const std::string& header, const std::string& rows) {
        world.pkg.Write("CsvConfig/" + path + ".csv", "note\n" + header + rows);
    }
    testing_support::HexWorld world;
};

void BM_DragStepSevenMasks(benchmark::State& state) {
    World w;
    game::BuildMgr& mgr = game::BuildMgr::GetInstance();
    mgr.AddBuilding({10, 10}, 7, 1, false);
    game::BuildingBase* store = mgr.AllBuildings().back();
    mgr.StartDragging(store);
    // Steps through a 20 x 20 block row by row: i = 25 gives (15, 11), and i = 400 is back at (10,
    // 10). The block stays ten cells from each map edge.
    int i = 0;
    for (auto _ : state) {
        // Every step crosses into the next cell: the masks are redrawn each time.
        const Int2 cell{10 + (i % 20), 10 + (i / 20) % 20};
        ++i;
        store->SetPlanePos(game::Hex_MapMgr::Grid2WorldPos(cell));
    }
    mgr.ResetBuildingDragging();
}
BENCHMARK(BM_DragStepSevenMasks)->Unit(benchmark::kMicrosecond);

void BM_ConfirmPlacement(benchmark::State& state) {
    World w;
    game::PreBuildMgr& pre = game::PreBuildMgr::GetInstance();
    int i = 0;
    for (auto _ : state) {
        // Choosing the cell and setting up the pre-build are untimed; only ConfirmToBuild is
        // measured.
        state.PauseTiming();
        const Int2 cell{i % 40, (i / 40) % 40};
        ++i;
        // An occupied cell is skipped. The timer has to be resumed first, because the next
        // iteration pauses it again.
        if (game::Hex_MapMgr::GetInstance().GetActorByGridPos(cell)) {
            state.ResumeTiming();
            continue;
        }
        pre.PreBuildOnGrid(1, 1, cell);
        state.ResumeTiming();
        pre.ConfirmToBuild(true);
    }
}
// The count is fixed below the map's 1,600 cells, so the cell walk does not wrap within one run.
BENCHMARK(BM_ConfirmPlacement)->Unit(benchmark::kMicrosecond)->Iterations(1500);

// One frame of the hex game with 400 farms standing: type 1 makes nothing, type 2 makes 5
// gold every 10 s (its bubbles are up after the first 10 s of the warm-up).
void BM_FrameWith400Farms(benchmark::State& state) {
    World w;
    game::BuildMgr& mgr = game::BuildMgr::GetInstance();
    const int type = static_cast<int>(state.range(0));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            mgr.AddBuilding({x * 2, y * 2}, type, 1, false);
    for (int i = 0; i < 700; ++i)
        engine::FrameLoop::RunFrame(1.0f / 60);
    for (auto _ : state)
        engine::FrameLoop::RunFrame(1.0f / 60);
}
BENCHMARK(BM_FrameWith400Farms)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
