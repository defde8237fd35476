/*
 * Runs the building manager against a small world of tables, models and map cells, from placing a
 * building to dragging, merging, repairing and previewing it. The fixture writes the data first
 * and then starts the game, since the tests count from its starting resources and costs. Tests
 * place buildings through the manager, drive a drag or a preview by hand and read the outcome from
 * the building list, the map's record of actors, the resource counts and the log. Event effects
 * are seen through two map switches, for ground and for clouds, which a test turns off beforehand
 * so that finding one on proves the event ran.
 */
#include "game/buildings/BuildMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/EngineContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/buildings/BuildingBase.h"
#include "game/buildings/PreBuildMgr.h"
#include "game/events/GridEventMgr.h"
#include "game/frame/HexGameStarter.h"
#include "game/hexmap/DragOverlay.h"
#include "game/hexmap/HexGrid.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/presentation/SLG_Layers.h"
#include "game/resources/ResourceMgr.h"
#include "support/HexWorld.h"
#include "support/LogCapture.h"
#include "support/MapCamera.h"

namespace {

using engine::Int2;
using game::BuildingBase;
using game::BuildMgr;
using game::GridEventMgr;
using game::Hex_MapMgr;
using game::ResourceMgr;
using Mask = game::BuildMgr::MaskStatus;
using testing::ElementsAre;
using testing_support::HexWorld;
using testing_support::LogCapture;

// Clean open cells x -3..8, y -3..6, except (6, 0) under a cloud, (7, 0) half dirty and
// (8, 0), which takes only type 7. Types: 1 (1 cell, levels 1-2 costed, max 3), 3 (3 cells)
// and 7 (7 cells).
class BuildTest : public testing::Test {
protected:
    // Some tests reset the engine and build the world again, one of them by calling this directly,
    // so it must be able to run more than once on the same fixture.
    void SetUp() override {
        std::string map;
        for (int y = -3; y <= 6; ++y)
            for (int x = -3; x <= 8; ++x) {
                // The three special cells differ from the clean ones in one column each: the
                // fourth is 1 for half-dirty ground, the fifth is 0 under a cloud, and the sixth
                // names the only type allowed there.
                const bool cloud = x == 6 && y == 0, half = x == 7 && y == 0;
                map += std::to_string(x) + "," + std::to_string(y) + ",1," + (half ? "1" : "0") +
                       "," + (cloud ? "0" : "1") + "," + (x == 8 && y == 0 ? "7" : "") + ",\n";
            }
        world.Map(map);
        world.GridRes("1,,,,,,,,,,,,\n");
        // Every count checked later starts from these 100 of resource 1 and 10 of resource 2.
        Table("BuildConfig/游戏资源表_GameResCfg",
              "Index,ResName,InitialNum\na,b,c\nint,string,int\n", "1,Gold,100\n2,Wood,10\n");
        // MaxNumByLevel is 1:1 for each type, yet tests own several farms at once: AddBuilding
        // does not apply the cap. The farm's MaxLevel of 3 is above its last cost row on purpose,
        // so that a merge can run out of rows before it runs out of levels.
        Table("BuildConfig/建筑基础属性表_BuildBaseCfg",
              "Index,Name,UpLevelType,MaxLevel,CanBattle,CanDestory,ProductRes,MaxNumByLevel,"
              "GridCount,ResIcon,DamagedEvents\na,b,c,d,e,f,g,h,i,j,k\n"
              "int,string,int,int,bool,bool,bool,string,int,string,string\n",
              "1,Farm,0,3,0,0,0,1:1,1,,70001\n3,Tower,0,2,0,0,0,1:1,3,,\n7,Store,0,2,0,0,0,1:1,7,,"
              "\n");
        // In 1:10:5 the last number is what building takes: a confirmed farm brings resource 1
        // from 100 to 95.
        Table("BuildConfig/建筑建造信息表_BuildCostCfg",
              "Index,Level,RelyBuildings,BuildCostRes,RemoveGainRes,ResPath,Scale\n"
              "a,b,c,d,e,f,g\nint,int,string,string,string,string,int\n",
              "1,1,,1:10:5,,M/Farm1,10000\n1,2,,,,M/Farm2,10000\n3,1,,,,M/Tower,10000\n"
              "3,2,,,,M/Tower,10000\n7,1,,,,M/Store,10000\n7,2,,,,M/Store,10000\n");
        // Each cost is resource, amount needed, amount taken. For 1:50:30|2:10:2 the player must
        // hold 50 and 10 but pays 30 and 2, so a repair from the starting stock leaves 70 and 8.
        Table("BuildConfig/建筑修复信息表_BuildFixCfg",
              "Index,Level,RelyBuildings,UpLevelCostRes,ResPath,Events\na,b,c,d,e,f\n"
              "int,int,string,string,string,string\n",
              "1,1,,1:50:30|2:10:2,M/Broken,70002\n3,1,,,,\n");
        // Event 80001 places a damaged farm where it is fired. Event 80002 opens a preview of type
        // 3 instead, on guide cell (2, 2), and runs 70003 with it.
        Table("MapConfig/建筑事件表_BuildingEventCfg",
              "Index,BuildingID,Level,Damaged,IsPrebuild,GuideGrid,GuideEvents\na,b,c,d,e,f,g\n"
              "int,int,int,bool,bool,string,string\n",
              "80001,1,1,1,0,,\n80002,3,1,0,1,2|2,70003\n");
        // 70001 and 70003 both turn the map's ground switch on, and 70002 turns the cloud switch
        // on. They stand for the damaged, merge or guide, and repair events.
        world.PlayerEvents("70001,2:1\n70002,3:1\n70003,2:1\n");
        world.pkg.Write("M/BuildMat.json", R"({"shader": "Building_Unlitv1.2"})");
        // The tower alone has a child with a renderer and material, which the layer and shader
        // tests look for. The other models are bare named objects.
        world.Template("M/Tower", R"({"name": "Tower", "children": [{"name": "Body",
            "components": [{"kind": "MeshRenderer", "fields": {"material": "M/BuildMat"}}]}]})");
        for (const char* m : {"M/Farm1", "M/Farm2", "M/Store", "M/Broken"})
            world.Template(m, std::string("{\"name\": \"") + m + "\"}");
        world.Start([](game::HexGameStarter& s) { s.MergeEvents = {70003}; });
    }
    void Table(const std::string& path, const std::string& header, const std::string& rows) {
        world.pkg.Write("CsvConfig/" + path + ".csv", "note\n" + header + rows);
    }
    BuildMgr& Mgr() { return BuildMgr::GetInstance(); }
    // Returns the last building in the list, relying on new ones being appended. If the manager
    // refuses the placement while others exist, the result is an older building and not null.
    BuildingBase* Add(Int2 at, int type, int level = 1, bool damaged = false) {
        Mgr().AddBuilding(at, type, level, damaged);
        const auto all = Mgr().AllBuildings();
        return all.empty() ? nullptr : all.back();
    }
    // Drags `b` so that its anchor is `to` and releases.
    void Drop(BuildingBase* b, Int2 to, int corner = -1) {
        // The drag has to start before the position changes, since a refused drop puts the
        // building back where it stood at the start. StopDragging then decides between move, merge
        // and reset. A corner of -1 means the building stands on its anchor and not on a corner.
        Mgr().StartDragging(b);
        b->curGridIndex = corner;
        b->SetGridPos(to);
        Mgr().StopDragging();
    }

    HexWorld world;
};

TEST_F(BuildTest, CellStatusesForADraggedBuilding) {
    BuildingBase* farm = Add({0, 0}, 1);
    BuildingBase* damaged = Add({2, 0}, 1, 1, true);
    BuildingBase* tower = Add({4, 0}, 3);
    BuildingBase* level2 = Add({0, 3}, 1, 2);
    BuildingBase* dragged = Add({0, 5}, 1);
    (void)farm, (void)damaged, (void)tower, (void)level2;
    // The statuses are asked for without starting a drag, so the answer depends only on the cell
    // and on the building passed in, here a level 1 farm standing at (0, 5).
    struct Case {
        Int2 cell;
        Mask want;
    };
    const Case cases[] = {
        {{1, 1}, Mask::Green}, {{0, 0}, Mask::Blue},  // an equal building: merge
        {{2, 0}, Mask::Red},                          // equal but damaged
        {{4, 0}, Mask::Red},                          // another type
        {{0, 3}, Mask::Red},                          // another level
        {{6, 0}, Mask::Red},   {{7, 0}, Mask::Red},   // cloud, half-dirty ground
        {{8, 0}, Mask::Red},                          // kept for type 7
        {{20, 20}, Mask::Red},                        // off the map
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell);
        EXPECT_EQ(Mgr().GetGridStatus(c.cell, dragged), c.want);
    }
}

TEST_F(BuildTest, DragEndsInMoveMergeOrReset) {
    struct Case {
        const char* name;
        int type;
        Int2 from;
        Int2 to;
        int corner;
        std::vector<std::string> want;  // type@x,y:level of every building after the drop
    };
    // Every case also has a farm at (0, 0) and a tower at (3, 0). In a merge the moved building
    // vanishes and the one it lands on gains a level, so the 1-cell merge leaves 1@0,0:2. A
    // refused drop lists the building at its old anchor. The 7-cell move shifts by one cell, so
    // its new footprint overlaps the old and its own cells must not block it. Cell (8, 6) is a
    // corner of the map, so a 7-cell footprint there hangs over the edge.
    const Case cases[] = {
        {"1-cell move", 1, {0, 3}, {1, 3}, -1, {"1@1,3:1", "1@0,0:1", "3@3,0:1"}},
        {"1-cell merge", 1, {0, 3}, {0, 0}, -1, {"1@0,0:2", "3@3,0:1"}},
        {"1-cell onto another type", 1, {0, 3}, {3, 0}, -1, {"1@0,3:1", "1@0,0:1", "3@3,0:1"}},
        {"1-cell onto a cloud", 1, {0, 3}, {6, 0}, -1, {"1@0,3:1", "1@0,0:1", "3@3,0:1"}},
        {"3-cell move to corner 1", 3, {3, 3}, {3, 4}, 1, {"1@0,0:1", "3@3,0:1", "3@3,4:1"}},
        {"3-cell merge", 3, {3, 3}, {3, 0}, -1, {"1@0,0:1", "3@3,0:2"}},
        {"7-cell move", 7, {2, 4}, {3, 4}, -1, {"1@0,0:1", "3@3,0:1", "7@3,4:1"}},
        {"7-cell over two buildings", 7, {2, 4}, {1, 0}, -1, {"1@0,0:1", "3@3,0:1", "7@2,4:1"}},
        {"7-cell off the map edge", 7, {2, 4}, {8, 6}, -1, {"1@0,0:1", "3@3,0:1", "7@2,4:1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has already set up a world once, and buildings from an earlier case would
        // change this one, so each case starts from a fresh engine and world.
        engine::EngineContext::Reset();
        SetUp();
        Add({0, 0}, 1);
        Add({3, 0}, 3);
        BuildingBase* moving = Add(c.from, c.type);
        Drop(moving, c.to, c.corner);
        engine::FrameLoop::RunFrame(1.0f / 60);
        std::vector<std::string> got;
        for (const BuildingBase* b : Mgr().AllBuildings())
            got.push_back(std::to_string(b->BuildType) + "@" + std::to_string(b->GridPos.x) + "," +
                          std::to_string(b->GridPos.y) + ":" + std::to_string(b->curLevel));
        // Both lists are sorted, because the order of the buildings after a merge or a move is not
        // part of what is tested.
        std::sort(got.begin(), got.end());
        auto want = c.want;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        EXPECT_FALSE(Mgr().BuildingDragging);
        // The map records every building on every footprint cell.
        for (const BuildingBase* b : Mgr().AllBuildings())
            for (Int2 cell : b->GetArea())
                EXPECT_EQ(Hex_MapMgr::GetInstance().GetActorByGridPos(cell), b) << cell;
    }
}

// Farms have cost rows for levels 1 and 2 only, so two level 1 farms merge and two level 2 farms
// do not, although the base table allows level 3.
TEST_F(BuildTest, MergesRiseToTheLastCostedLevelAndFireMergeEventsOnce) {
    LogCapture log;
    BuildingBase* a = Add({0, 0}, 1);
    Drop(Add({1, 0}, 1), {0, 0});  // level 2; merge events run (ground taps on)
    EXPECT_EQ(a->curLevel, 2);
    EXPECT_EQ(Mgr().GetBuildCurMaxLevel(1), 2);
    // The first merge turned this on. With it off again, the later merge at (2, 2) would show a
    // second run of the merge events.
    Hex_MapMgr::GetInstance().GroundEventEnable = false;
    BuildingBase* b = Add({1, 0}, 1, 2);
    Drop(b, {0, 0});  // level 3 has no cost row: refused, nothing changes
    EXPECT_EQ(a->curLevel, 2);
    EXPECT_EQ(b->GridPos, (Int2{1, 0}));
    EXPECT_EQ(Mgr().AllBuildings().size(), 2u);
    EXPECT_THAT(log.Errors(), testing::Contains("建筑1没有等级3的配置, 不能合成"));
    // A fresh pair is needed here, since the two farms above are both at level 2 and can merge no
    // further.
    BuildingBase* c = Add({2, 2}, 1);
    Drop(Add({3, 2}, 1), {2, 2});
    EXPECT_EQ(c->curLevel, 2);
    EXPECT_FALSE(Hex_MapMgr::GetInstance().GroundEventEnable);  // merge events were one-shot
}

TEST_F(BuildTest, RepairsRunTheirEventsBeforeTheCost) {
    BuildingBase* farm = Add({0, 0}, 1, 1, true);
    ResourceMgr& res = ResourceMgr::GetInstance();
    EXPECT_TRUE(Mgr().CheckResCanFix(farm));
    std::vector<int> goldWhenCloudsSwitched;
    // Turned off so that finding it on after the repair proves event 70002 ran.
    Hex_MapMgr::GetInstance().CloudEventEnable = false;
    LogCapture log;
    EXPECT_TRUE(Mgr().HandleFixDamagedBuilding(farm));
    EXPECT_FALSE(farm->IsDamaged);
    EXPECT_TRUE(Hex_MapMgr::GetInstance().CloudEventEnable);  // fix event 70002
    EXPECT_EQ(res.GetResCount(1), 70);
    EXPECT_EQ(res.GetResCount(2), 8);
    EXPECT_THAT(log.Warnings(), testing::Contains("条件修复了(0, 0)上的建筑"));
    // Short of gold (needs 50): refused, still damaged, nothing taken, nothing logged.
    res.AddRes(1, -30);
    BuildingBase* second = Add({2, 0}, 1, 1, true);
    log.messages.clear();
    // 70 less 30 leaves 40. That would cover the 30 a repair takes, but not the 50 it needs, so
    // the needed amount is the one that decides.
    EXPECT_FALSE(Mgr().HandleFixDamagedBuilding(second));
    EXPECT_TRUE(second->IsDamaged);
    EXPECT_EQ(res.GetResCount(1), 40);
    EXPECT_THAT(log.Warnings(), ElementsAre());
}

TEST_F(BuildTest, BuildingEventsAddOrPreview) {
    LogCapture log;
    GridEventMgr::GetInstance().DoEvent({1, 1}, 80001);  // a damaged farm
    ASSERT_EQ(Mgr().AllBuildings().size(), 1u);
    EXPECT_TRUE(Mgr().AllBuildings()[0]->IsDamaged);
    EXPECT_THAT(log.Warnings(), testing::Contains("在(1, 1)上添加建筑Farm"));
    // A tap on the damaged farm runs its damaged events (ground taps on).
    Hex_MapMgr::GetInstance().GroundEventEnable = false;
    // The farm's row names event 70001 as its damaged event, and the tap has to run it on a
    // building that came from an event and not from the player.
    EXPECT_TRUE(Mgr().HandleClickDamagedBuilding(Mgr().AllBuildings()[0]));
    EXPECT_TRUE(Hex_MapMgr::GetInstance().GroundEventEnable);
    // A footprint off the map adds nothing.
    log.messages.clear();
    // (8, 6) is on the map but some of the seven cells around it are not. The whole placement is
    // refused with one error, and no part of the footprint is registered.
    Mgr().AddBuilding({8, 6}, 7, 1, false);
    EXPECT_EQ(Mgr().AllBuildings().size(), 1u);
    EXPECT_EQ(log.Errors().size(), 1u);
    // The guided preview happens once, on its guide cell, then unguided.
    game::PreBuildMgr& pre = game::PreBuildMgr::GetInstance();
    Hex_MapMgr::GetInstance().GroundEventEnable = false;
    // The event is fired at (0, 0), yet the preview appears at (2, 2): the guide cell in the
    // event's row wins over the cell passed in.
    GridEventMgr::GetInstance().DoEvent({0, 0}, 80002);
    ASSERT_TRUE(pre.curPreBuild);
    EXPECT_EQ(pre.curPreBuild->GridPos, (Int2{2, 2}));
    EXPECT_TRUE(Hex_MapMgr::GetInstance().GroundEventEnable);  // guide event 70003
    // Refusing drops the preview. The one building still listed is the damaged farm from the first
    // event.
    pre.ConfirmToBuild(false);
    EXPECT_FALSE(pre.isPreBuild);
    EXPECT_EQ(Mgr().AllBuildings().size(), 1u);  // refused: nothing registered
}

TEST_F(BuildTest, PreviewRingSearchAndConfirm) {
    game::PreBuildMgr& pre = game::PreBuildMgr::GetInstance();
    // The cell at the screen centre, found as the preview finds it.
    pre.PreBuild(1, 1);
    ASSERT_TRUE(pre.curPreBuild);
    const Int2 centre = pre.curPreBuild->GridPos;
    // The first preview only serves to learn which cell is the centre. It has to be answered
    // before another can open, since a second PreBuild is ignored while one is up.
    pre.ConfirmToBuild(false);
    engine::FrameLoop::RunFrame(1.0f / 60);
    Add(centre, 1);  // blocks the centre: ring 1 tries (0, 1) first
    pre.PreBuild(1, 1);
    ASSERT_TRUE(pre.curPreBuild);
    EXPECT_EQ(pre.curPreBuild->GridPos, (centre + Int2{0, 1}));
    // This request for a tower is dropped without replacing the farm preview, so the type stays 1
    // and the confirmation below builds a farm.
    pre.PreBuild(3, 1);  // one preview at a time
    EXPECT_EQ(pre.curPreBuild->BuildType, 1);
    pre.ConfirmToBuild(true);
    EXPECT_EQ(Mgr().AllBuildings().size(), 2u);
    // Only the confirmed farm is paid for. The one added directly and the preview that was refused
    // took nothing, or the count would be below 95.
    EXPECT_EQ(ResourceMgr::GetInstance().GetResCount(1), 95);  // cost 5 taken
    EXPECT_EQ(Hex_MapMgr::GetInstance().GetActorByGridPos(centre + Int2{0, 1}),
              Mgr().AllBuildings().back());
}

TEST_F(BuildTest, PreviewModelsAreRaisedOnTheirLayerWithTheShaderSwitch) {
    game::PreBuildMgr& pre = game::PreBuildMgr::GetInstance();
    pre.PreBuildOnGrid(3, 1, {0, 0});
    ASSERT_TRUE(pre.curPreBuild);
    // Reads the model through the preview at each call, so it must not be used once the preview
    // has been answered.
    auto model = [&] { return pre.curPreBuild->buildGo.Get(); };
    auto* renderer = model()->GetComponentInChildren<engine::MeshRenderer>();
    EXPECT_EQ(renderer->activeMaterial()->GetFloat("_BuildSwitch", -1), 1);
    EXPECT_EQ(model()->Find("Body")->layer(), 20);
    // Kept before confirming because the building outlives the preview: the same object becomes
    // the placed building, and only its layer and shader switch change.
    BuildingBase* placed = pre.curPreBuild.Get();
    pre.ConfirmToBuild(true);
    // Looked up again through the building, so the check holds even if confirming replaces the
    // model or its material.
    renderer = placed->buildGo->GetComponentInChildren<engine::MeshRenderer>();
    EXPECT_EQ(renderer->activeMaterial()->GetFloat("_BuildSwitch", -1), 0);
    EXPECT_EQ(placed->buildGo->layer(), 18);
}

// The build, merge and repair effects grow with the footprint they play over (the
// template's own scale kept): one cell; three cells, the building standing on their shared
// corner or on its anchor's centre; seven cells.
TEST_F(BuildTest, EffectsAreSizedToTheFootprint) {
    // The uneven scale tells multiplying from overwriting: at a factor of 2 the effect must
    // measure 2 by 1, not 2 by 2.
    world.Template("M/Fx", R"({"name": "Fx", "scale": [1, 0.5, 1]})");
    game::HexGameStarter& starter = *game::HexGameStarter::GetInstance();
    starter.BuildingBuildEffect = starter.BuildingMergeEffect =
        starter.BuildingFixEffect = {"M/Fx"};
    const float sqrt3 = std::sqrt(3.0f);
    // The factor follows the number of cells covered: 1 for one cell, 2 for three, and 1 + sqrt3,
    // about 2.73, for seven. Three cells give 2 whether the building stands on a corner or on its
    // anchor.
    const struct {
        const char* what;
        int type;
        Int2 at;
        int corner;
        float scale;
    } cases[] = {
        {"one cell", 1, {0, 0}, -1, 1},
        {"three cells at a corner", 3, {3, 0}, 0, 2},
        {"three cells from the anchor", 3, {0, 4}, -1, 2},
        {"seven cells", 7, {4, 3}, -1, 1 + sqrt3},
    };
    const struct {
        const char* what;
        void (BuildingBase::*play)();
    } effects[] = {
        {"build", &BuildingBase::PlayBuildAnimation},
        {"merge", &BuildingBase::PlayMergeAnimation},
        {"repair", &BuildingBase::HandleFix},
    };
    // Buildings of earlier cases stay on the map, so each case uses an anchor of its own.
    for (const auto& c : cases) {
        BuildingBase* b = Add(c.at, c.type);
        ASSERT_NE(b, nullptr) << c.what;
        // The corner is set first, because UpdatePosition is what moves the building to match it.
        // The effect's position is compared with the result.
        b->curGridIndex = c.corner;
        b->UpdatePosition();
        for (const auto& e : effects) {
            SCOPED_TRACE(std::string(c.what) + ", " + e.what);
            (b->*e.play)();
            engine::SceneObject* fx = engine::SceneManager::Find("Fx(Clone)");
            ASSERT_NE(fx, nullptr);
            EXPECT_NEAR(fx->localScale().x, c.scale, 1e-4);
            EXPECT_NEAR(fx->localScale().y, 0.5f * c.scale, 1e-4);
            EXPECT_NEAR((fx->position() - b->sceneObject().position()).Length(), 0, 1e-4);
            // The next effect has the same name and is found by it, so this one must be gone at
            // once and not at the end of the frame.
            engine::DestroyImmediate(fx);
        }
    }
}

}  // namespace

namespace {

// While dragged, a building (and the drag's masks) is drawn by a camera of its own after the
// map, with the depth cleared: over the buildings and clouds it passes. So is a preview.
TEST_F(BuildTest, ADraggedBuildingIsDrawnOverWhatItPasses) {
    // The fixture's world has no map camera. The engine is reset and the world started again, with
    // the camera made during the start, while the tables and models already written to the package
    // stay in use.
    engine::EngineContext::Reset();
    engine::Camera* main = nullptr;
    world.Start([&](game::HexGameStarter&) { main = testing_support::MakeMapCamera(); });
    BuildingBase* tower = Add({0, 0}, 3);
    engine::SceneObject* body = tower->buildGo->Find("Body");
    ASSERT_NE(body, nullptr);
    Mgr().StartDragging(tower);
    tower->SetGridPos({1, 2});
    // Moving the building by code does not stand in for this call, which tells the manager of the
    // new position before the masks are looked at.
    Mgr().OnBuildPosChanged(tower);
    const engine::Camera* overlay = game::DragOverlay::OverlayCamera();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->sceneObject().activeInHierarchy());
    // Clearing depth alone keeps the picture the map camera has drawn and lets the dragged
    // building cover it whatever its distance.
    EXPECT_EQ(overlay->clearFlags, engine::Camera::Clear::DepthOnly);
    // The two cameras must split the layers. If the map camera also saw the drag layer, the
    // building would be drawn twice, once among the things it passes.
    EXPECT_EQ(overlay->cullingMask,
              (1u << game::DragOverlay::kLayer) | (1u << game::SLG_PreBuilding));
    EXPECT_GT(overlay->depth, main->depth);
    EXPECT_FALSE(main->SeesLayer(game::DragOverlay::kLayer));
    EXPECT_EQ(body->layer(), game::DragOverlay::kLayer);
    EXPECT_EQ(Mgr().GridMasks[0].maskGo->layer(), game::DragOverlay::kLayer);
    Mgr().StopDragging();
    // Ending the drag has to give the model its normal layer back, or it would vanish: the overlay
    // is switched off and the map camera does not see the drag layer.
    EXPECT_EQ(body->layer(), game::SLG_Building);
    EXPECT_FALSE(overlay->sceneObject().activeInHierarchy());
    // A placement preview (on its own layer) is drawn by it too, until it is answered.
    game::PreBuildMgr::GetInstance().PreBuildOnGrid(3, 1, {4, 2});
    // The same overlay camera is reused. It is switched on and off between drags and previews and
    // not made anew, so the pointer taken during the drag still holds.
    EXPECT_TRUE(overlay->sceneObject().activeInHierarchy());
    EXPECT_FALSE(main->SeesLayer(game::SLG_PreBuilding));
    game::PreBuildMgr::GetInstance().ConfirmToBuild(false);
    EXPECT_FALSE(overlay->sceneObject().activeInHierarchy());
}

}  // namespace
