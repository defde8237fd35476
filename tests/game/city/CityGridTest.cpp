/*
 * Checks the grid rules and the city's cell state. CityFootprint's arithmetic is tested alone with
 * tables; the remaining tests start a 6 by 4 city and let buildings register, move and go away.
 * They compare two pictures of the grid: Rows, the stored cell state, and OverlayRows, the colours
 * of the overlay, which may differ while a building is being placed. Both are strings with the
 * highest row first, so the last group is y = 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/city/BuildingPosSetter.h"
#include "game/city/CityFootprint.h"
#include "game/city/SLG_GameMgr.h"
#include "game/city/SceneEventListener2.h"
#include "support/CityWorld.h"
#include "support/LogCapture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::CityFootprint;
using game::SLG_GameMgr;
using CellType = SLG_GameMgr::CellType;
using testing_support::CityWorld;

TEST(CityFootprintTest, CoversTheBlockOfCellsAroundItsCentre) {
    struct Case {
        Vec2 center;
        int xs, ys, x0, y0;
    };
    // The first cell is the centre minus half the size on each axis: for 2 x 3 at (1, 2.5), 1 - 1
    // = 0 and 2.5 - 1.5 = 1.
    const Case cases[] = {
        {{4.5f, 4.5f}, 3, 3, 3, 3},    // 3 x 3 at (4.5, 4.5): 3..5
        {{4, 4}, 2, 2, 3, 3},          // 2 x 2 at (4, 4): 3..4
        {{0.5f, 0.5f}, 1, 1, 0, 0},    //
        {{-0.5f, 0.5f}, 1, 1, -1, 0},  // left of the grid: cell -1, not cell 0
        {{1, 2.5f}, 2, 3, 0, 1},
    };
    for (const Case& c : cases) {
        const CityFootprint f = CityFootprint::Of(c.center, c.xs, c.ys);
        EXPECT_EQ(f.x0, c.x0) << c.center.x;
        EXPECT_EQ(f.y0, c.y0) << c.center.y;
    }
}

TEST(CityFootprintTest, SnapsSavesAndOverlapsByTheGridRules) {
    struct Snap {
        int xs, ys;
        Vec2 set, stands;
    };
    // Each axis snaps by its own size: an odd size stands on a cell centre, an even one on a grid
    // line, both reached by rounding down. So 7.9 becomes 7 for size 2 and 7.5 for size 3.
    const Snap snaps[] = {
        {3, 2, {4.2f, 7.9f}, {4.5f, 7}},
        {2, 3, {4.2f, 7.9f}, {4, 7.5f}},
        {1, 1, {-0.2f, 0}, {-0.5f, 0.5f}},
        {2, 2, {5, 5}, {5, 5}},
    };
    for (const Snap& s : snaps)
        EXPECT_EQ(CityFootprint::Snap(s.set, s.xs, s.ys), s.stands) << s.xs << "x" << s.ys;
    EXPECT_EQ(CityFootprint::SavedPos({2.5f, 0, 3.5f}), (Vec2{2, 4}));  // halves to even
    EXPECT_EQ(CityFootprint::SavedPos({-1.5f, 0, 0.4f}), (Vec2{-2, 0}));
    struct Overlap {
        Vec2 a;
        int size_a;
        Vec2 b;
        int size_b;
        bool overlap;
    };
    const Overlap overlaps[] = {
        {{0.5f, 0.5f}, 1, {1.5f, 0.5f}, 1, false},  // one cell apart: 1 is not < 1
        {{4.5f, 4.5f}, 3, {6.5f, 4.5f}, 3, true},   // two cells apart: 2 < 3
        {{4.5f, 4.5f}, 3, {7.5f, 4.5f}, 3, false},
        {{4, 4}, 2, {5.5f, 4.5f}, 1, false},  // side by side: (2 + 1) div 2 = 1
        {{4, 4}, 2, {4.5f, 4.5f}, 1, true},
    };
    for (const Overlap& o : overlaps)
        EXPECT_EQ(CityFootprint::Overlap(o.a, o.size_a, o.size_a, o.b, o.size_b, o.size_b),
                  o.overlap)
            << o.a.x << " " << o.b.x;
}

class CityGridTest : public testing::Test {
protected:
    void SetUp() override { world.Start(6, 4); }
    CityWorld world;
};

TEST_F(CityGridTest, TheOverlayHasAQuadPerCellAndStartsHidden) {
    SLG_GameMgr& m = CityWorld::Mgr();
    ASSERT_EQ(m.VertexList.size(), 4u * 24);
    ASSERT_EQ(m.TriangleList.size(), 6u * 24);
    // Square 7 is (1, 1): corners 0.48 around (1, 1), bottom-left first, clockwise from above.
    EXPECT_EQ(m.VertexList[28], (Vec3{0.52f, 0, 0.52f}));
    EXPECT_EQ(m.VertexList[29], (Vec3{0.52f, 0, 1.48f}));
    EXPECT_EQ(m.VertexList[30], (Vec3{1.48f, 0, 1.48f}));
    EXPECT_EQ(m.VertexList[31], (Vec3{1.48f, 0, 0.52f}));
    // Square 7 has its four corners from 7 * 4 = 28 and its six indices from 7 * 6 = 42; they form
    // two triangles sharing the diagonal from 28 to 30.
    const std::vector<int> tri(m.TriangleList.begin() + 42, m.TriangleList.begin() + 48);
    EXPECT_EQ(tri, (std::vector<int>{28, 29, 30, 30, 31, 28}));
    EXPECT_FLOAT_EQ(m.m_vert_offset, 0.48f);
    EXPECT_EQ(m.UVList[28], SLG_GameMgr::valid_uvs[0]);
    EXPECT_FALSE(m.OverlayShown());
    const engine::SceneObject* cell = engine::SceneManager::Find("cell_root/cell");
    ASSERT_NE(cell, nullptr);
    // The squares are centred on whole coordinates, so the object is shifted half a cell to lie
    // over the cells, and raised 0.01 above the ground.
    EXPECT_EQ(cell->localPosition(), (Vec3{0.5f, 0.01f, 0.5f}));
    EXPECT_EQ(cell->parent()->parent(), world.buildingRoot->parent());  // beside the root
    EXPECT_EQ(cell->GetComponent<engine::MeshRenderer>()->mesh, m.m_mesh);
    // Every kind maps to its quarter; unknown kinds show the invalid one.
    EXPECT_EQ(&SLG_GameMgr::GetUvsByType(0), &SLG_GameMgr::none_uvs);
    EXPECT_EQ(&SLG_GameMgr::GetUvsByType(1), &SLG_GameMgr::normal_uvs);
    EXPECT_EQ(&SLG_GameMgr::GetUvsByType(7), &SLG_GameMgr::invalid_uvs);
}

TEST_F(CityGridTest, RegistrationTakesCellsAndUnregisteringFreesThem) {
    game::SceneEventListener2* a = world.Building("A", 1, {1, 1}, 2, 2);
    world.Building("B", 2, {4.5f, 2.5f}, 1, 1);
    // Here 1 is a free cell and 0 a taken one. A, 2 x 2 around (1, 1), takes x and y from 0 to 1;
    // B takes (4, 2), the fifth digit of the second group.
    EXPECT_EQ(CityWorld::Rows(), "111111/111101/001111/001111");
    SLG_GameMgr& m = CityWorld::Mgr();
    EXPECT_EQ(m.GetObjectById(1), &a->sceneObject());
    EXPECT_EQ(m.GetObjectById(1, "A"), &a->sceneObject());
    EXPECT_EQ(m.GetObjectById(1, "Nobody"), nullptr);
    EXPECT_EQ(m.GetObjectById(9), nullptr);
    // Destroying the building is enough to take it out of the registry and free its cells; B's
    // cell stays taken.
    engine::DestroyImmediate(&a->sceneObject());
    EXPECT_EQ(CityWorld::Rows(), "111111/111101/111111/111111");
    EXPECT_EQ(m.GetObjectById(1), nullptr);

    testing_support::LogCapture log;
    m.UnRegisterObject(42, world.buildingRoot);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "δע²áµÄ½¨Öþ:BuildingRoot");

    m.isEditorMode = true;  // listed, cells stay free
    game::SceneEventListener2* c = world.Building("C", 3, {0.5f, 0.5f});
    EXPECT_TRUE(m.IsRegistered(&c->sceneObject()));
    EXPECT_EQ(CityWorld::Rows(), "111111/111101/111111/111111");
}

TEST_F(CityGridTest, CellsOutsideTheGridAreAnErrorAndCannotBeBuiltOn) {
    testing_support::LogCapture log;
    // Three cells around 5.5 are 4, 5 and 6. Cell 6 is past the last column and is reported, yet 4
    // and 5 are still taken.
    game::SceneEventListener2* edge = world.Building("Edge", 1, {5.5f, 0.5f}, 3, 1);
    EXPECT_EQ(CityWorld::Rows(), "111111/111111/111111/111100");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "城市建筑的格子在地图外: Edge (6, 0)");
    game::SceneEventListener2* free =
        world.Building("Free", 2, {2.5f, 2.5f}, 1, 1, game::OperationType::建造);
    EXPECT_TRUE(CityWorld::Mgr().CheckCanBuild(*free));
    free->SetCenterPos({-0.5f, 2.5f});
    EXPECT_FALSE(CityWorld::Mgr().CheckCanBuild(*free));
    EXPECT_EQ(log.Errors().back(), "城市建筑的格子在地图外: Free (-1, 2)");
    const size_t errors = log.Errors().size();
    CityWorld::Mgr().SetBuildInfo(*free);  // asked again during a drag: said once
    EXPECT_FALSE(CityWorld::Mgr().CheckCanBuild(*free));
    EXPECT_EQ(log.Errors().size(), errors);
    free->SetCenterPos({5.5f, 0.5f});
    EXPECT_FALSE(CityWorld::Mgr().CheckCanBuild(*free));  // taken by Edge
    (void)edge;
}

TEST_F(CityGridTest, APlacementHighlightsTheCellsUnderItAndSendsOnlyChangedQuads) {
    SLG_GameMgr& m = CityWorld::Mgr();
    world.Building("Taken", 1, {2.5f, 1.5f});
    game::SceneEventListener2* moving =
        world.Building("New", 2, {1, 1}, 2, 2, game::OperationType::建造);
    m.StartShowGrid();
    EXPECT_TRUE(m.OverlayShown());
    EXPECT_EQ(CityWorld::OverlayRows(), "111111/111111/110111/111111");
    // Colours the footprint on the overlay, 2 where the cell is free and 3 where it is taken, and
    // leaves the stored state alone because the building isn't registered yet.
    m.SetBuildInfo(*moving);
    EXPECT_EQ(CityWorld::OverlayRows(), "111111/111111/220111/221111");
    // Empties the list of changed ranges, so that what is read below comes from the second move
    // alone.
    m.m_mesh->TakeChangedVertices();  // what the renderer has sent
    const uint64_t revision = m.m_mesh->revision;
    moving->SetCenterPos({2, 1});  // one cell right, half onto the taken cell
    m.SetBuildInfo(*moving);
    EXPECT_EQ(CityWorld::OverlayRows(), "111111/111111/123111/122111");
    // Cells 0 and 6 went back, 2 and 8 are new; 1 and 7 stay green and are not rewritten.
    EXPECT_EQ(m.m_mesh->revision, revision);  // no full upload
    using Range = std::pair<uint32_t, uint32_t>;
    // A range is the first and the past-last vertex, four for each cell: cell 6 is {24, 28}. The
    // order counts in the comparison, with restored cells before new ones.
    EXPECT_EQ(m.m_mesh->changedVertices(),
              (std::vector<Range>{{0, 4}, {24, 28}, {8, 12}, {32, 36}}));
    EXPECT_EQ(CityWorld::Rows(), "111111/111111/110111/111111");  // the state is untouched
    m.StopShowGrid();
    EXPECT_FALSE(m.OverlayShown());
}

TEST_F(CityGridTest, EditorViewMarksOverlapsInvalid) {
    SLG_GameMgr& m = CityWorld::Mgr();
    m.isEditorMode = true;
    // In editor mode registering takes no cells; ShowGridOnEditorMode fills the state from the
    // listed buildings. A and B both cover (1, 1), so it becomes 3, and Out covers x from -2 to
    // -1, wholly outside.
    world.Building("A", 1, {1, 1}, 2, 2);
    world.Building("B", 2, {1.5f, 1.5f}, 1, 1);
    world.Building("Out", 3, {-1, 0}, 2, 2);  // outside cells are skipped quietly
    m.ShowGridOnEditorMode();
    EXPECT_EQ(CityWorld::Rows(), "111111/111111/031111/001111");
    EXPECT_EQ(CityWorld::OverlayRows(), "111111/111111/031111/001111");
}

// A dragged building leaves the registry where it was registered: its own cells are
// freed, those of the building it was dropped on stay taken.
TEST_F(CityGridTest, ABuildingDestroyedAwayFromItsCellsFreesItsOwnCells) {
    game::SceneEventListener2* dragged = world.Building("Dragged", 1, {0.5f, 0.5f});
    world.Building("Target", 2, {3.5f, 0.5f});
    // SetCenterPos moves the building but not its registration, which still holds cell (0, 0).
    // Freeing by the current position would clear Target's (3, 0) instead.
    dragged->SetCenterPos({3.5f, 0.5f});
    engine::DestroyImmediate(&dragged->sceneObject());
    EXPECT_EQ(CityWorld::Rows(), "111111/111111/111111/111011");
}

TEST_F(CityGridTest, DecorationsSnapLikeBuildings) {
    // While the scope is open the component doesn't wake, so its size can be set first. Deleting
    // the scope at a chosen point wakes the component, and the snap then uses 3 x 2.
    engine::ObjectLifecycle::BuildScope* build = new engine::ObjectLifecycle::BuildScope;
    auto* setter = engine::SceneObject::Create("Tree")->AddComponent<game::BuildingPosSetter>();
    setter->CenterPos = {4.2f, 7.9f};
    setter->xSize = 3;
    setter->ySize = 2;
    delete build;  // wakes: snapped
    EXPECT_EQ(setter->CenterPos, (Vec2{4.5f, 7}));
    EXPECT_EQ(setter->sceneObject().localPosition(), (Vec3{4.5f, 0, 7}));
}

}  // namespace
