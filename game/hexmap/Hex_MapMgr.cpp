/*
 * Builds the hex map from the map table, converts between cells and ground points, and answers and
 * acts on what stands where. Init first measures the table's bounds, then sizes two parallel
 * arrays, one of cells and one of occupants, which share the index that Slot computes. Lookups go
 * through Slot, so a position outside the bounds ends as null rather than as a bad index. Taps
 * arrive as ClickEvent and go to the item on the cell, or else to the events of its ground or
 * cloud. Placing and removing actors changes the occupant array alone.
 */
#include "game/hexmap/Hex_MapMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>
#include <unordered_set>

#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/config/CsvGridItemConfig.h"
#include "game/config/CsvGridResConfig.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvMapInfoConfig.h"
#include "game/frame/GameMsgMgr.h"
#include "game/frame/HexGameStarter.h"
#include "game/frame/Link.h"
#include "game/hexmap/ActorBase.h"
#include "game/hexmap/GridEventRunner.h"
#include "game/hexmap/GridItemBase.h"
#include "game/hexmap/GroundStatusListener.h"
#include "game/hexmap/HexGrid.h"
#include "game/hexmap/HexMapStat.h"
#include "game/hexmap/ResolutionMgr.h"

namespace game {
namespace {

using CsvHelper::eCloudStatus;
using CsvHelper::eGroundStatus;
using engine::Int2;
using engine::Vec3;

// A map wider than this is a content fault (coordinates far apart), not a level.
constexpr long long kMaxCells = 1LL << 24;

float R() {
    return HexGameStarter::OuterRadius;
}
float r() {
    return HexGameStarter::InnerRadius;
}

// Rounds towards minus infinity, where C++ division rounds towards zero. FloorDiv(-1, 3) has q = 0
// and remainder -1 with differing signs, so it gives -1; without this, rows and columns below zero
// would be off by one.
long long FloorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// A floor of a plane coordinate as a whole number, within a range where the lattice's
// sums cannot overflow (points beyond every int cell map to the last one).
long long FloorIn(double v) {
    constexpr double kLimit = 1e12;
    // Has to come before the clamp, which lets NaN through, and converting NaN to an integer is
    // undefined.
    if (std::isnan(v)) return 0;
    return static_cast<long long>(std::floor(std::clamp(v, -kLimit, kLimit)));
}

int ClampToInt(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

engine::SceneObject* GridRoot() {
    HexGameStarter* starter = HexGameStarter::GetInstance();
    return starter ? starter->GridRoot.Get() : nullptr;
}

void RunEvents(const std::vector<int>& ids, Int2 pos) {
    for (int id : ids)
        Link<GridEventRunner>::Get().DoEvent(pos, id);
}

}  // namespace

void Hex_MapMgr::Init() {
    BuildDataList.clear();
    BuildDataList.reserve(7);
    InitMapData();
    // Init may run again, but a second subscription would handle each tap twice.
    if (!m_listening) {
        GameMsgMgr::GetInstance().AddListener<GameEvent::ClickEvent>(
            FGEventDelegate<GameEvent::ClickEvent>::Of<&Hex_MapMgr::OnClickGrid>(this));
        m_listening = true;
    }
}

void Hex_MapMgr::StatisticGridPos(Int2 pos) {
    if (pos.x < minX) minX = pos.x;
    if (pos.x > maxX) maxX = pos.x;
    if (pos.y < minY) minY = pos.y;
    if (pos.y > maxY) maxY = pos.y;
}

void Hex_MapMgr::InitMapData() {
    const auto* table = CsvHelper::CsvManager::GetInstance().GetCsv<CsvHelper::CsvMapInfoConfig>(
        CsvHelper::eCsvType::MapInfoConfig);
    if (table)
        for (const auto& [key, row] : table->GetAllData())
            StatisticGridPos({row.PosX, row.PosY});
    // With no rows counted the bounds keep their start values, INT_MAX and INT_MIN, so this test
    // also catches an empty or absent table.
    if (maxX < minX || maxY < minY) {
        engine::Log::Error("地图数据有问题!!!!!!!!!!!!!!!!!!!!!!!");
        return;
    }
    // Widened before subtracting, since the distance between two int coordinates may not fit an
    // int. The + 1 counts both ends: -2 to 2 is 5 columns.
    const long long width = static_cast<long long>(maxX) - minX + 1;
    const long long height = static_cast<long long>(maxY) - minY + 1;
    if (width * height > kMaxCells) {
        engine::Log::Error("地图数据有问题!!!!!!!!!!!!!!!!!!!!!!! " + std::to_string(width) +
                           " x " + std::to_string(height) + " cells is more than a map may span");
        return;
    }
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    // The arrays cover the whole bounding rectangle, so a position without a table row keeps an
    // empty reference and reads as no cell.
    GridMap.assign(static_cast<size_t>(width * height), {});
    ActorMap.assign(static_cast<size_t>(width * height), {});

    engine::SceneObject* root = GridRoot();
    for (const auto& [key, row] : table->GetAllData()) {
        engine::SceneObject* object = engine::SceneObject::Create(
            "Grid(" + std::to_string(row.PosX) + "," + std::to_string(row.PosY) + ")", root);
        object->SetLocalScale(Vec3::One());
        auto* grid = object->AddComponent<HexGrid>();
        grid->InitFromGridData(row);
        GridMap[static_cast<size_t>(Slot(grid->GridPos))] = grid;
    }
}

// Row-major index. With minX = -2, minY = -1 and a width of 5, cell (1, 0) gives 3 + 1 * 5 = 8.
// The GridMap.empty() test matters after a refused table, when the bounds are set but the arrays
// were never sized.
long long Hex_MapMgr::Slot(Int2 pos) const {
    if (pos.x < minX || pos.x > maxX || pos.y < minY || pos.y > maxY || GridMap.empty()) return -1;
    return (static_cast<long long>(pos.x) - minX) +
           (static_cast<long long>(pos.y) - minY) * m_width;
}

HexGrid* Hex_MapMgr::GetGridByGridId(Int2 gridPos) const {
    const long long slot = Slot(gridPos);
    return slot < 0 ? nullptr : GridMap[static_cast<size_t>(slot)].Get();
}

ActorBase* Hex_MapMgr::GetActorByGridPos(Int2 gridPos) const {
    const long long slot = Slot(gridPos);
    return slot < 0 ? nullptr : ActorMap[static_cast<size_t>(slot)].Get();
}

// One step in x moves 2r east; one step in y moves r east and 1.5R north. So (1, 0) lies at (2r,
// 0, 0) and (-1, 1) at (-r, 0, 1.5R). The mapping has no constant term, which is why it also turns
// offsets into directions.
Vec3 Hex_MapMgr::Grid2WorldPos(Int2 gridPos) {
    // In double: 2x + y of far cells does not fit an int.
    return {r() * static_cast<float>(2.0 * gridPos.x + gridPos.y), 0,
            1.5f * R() * static_cast<float>(gridPos.y)};
}

// Finds the row from horizontal bands and the column from vertical strips, then corrects points in
// the slanted zone between two rows. Bands 3 * row - 1 and 3 * row form the straight-sided middle
// of a row, where the first estimate is final. The third band holds the zig-zag edges, and there
// the point may belong to the row above.
Int2 Hex_MapMgr::GetGridPosByPlanePos(Vec3 planePos) {
    // In double, so the band and strip floors agree with the float centres far from 0.
    const double outer = R();
    const double inner = r();
    const double x = planePos.x;
    const double z = planePos.z;
    // A point no cell can hold (what a camera of NaN size casts) gives a cell far off any
    // map; points merely far away map to the last cells below.
    constexpr int kFar = 100000000;
    if (std::isnan(x) || std::isnan(z)) return {-kFar, -kFar};
    const long long band = FloorIn(2 * z / outer);  // bands of height R/2
    long long row = FloorDiv(band + 1, 3);
    const long long part = band + 1 - 3 * row;
    const long long k = FloorIn(x / inner);  // strips of width r
    // A cell spans the strips 2 * column + row - 1 and 2 * column + row, so both must give the
    // same column. In row 0, k = -1 and k = 0 both give 0.
    long long column = FloorDiv(k - row + 1, 2);
    // With R = 1, the point (0.8, 0.7) is in band 1, so row = 0, part = 2, k = 0 and t = 0.2. Its
    // u of 0.8 reaches (0.5 - 0.2) * 1.73 = 0.52, so it moves up to cell (0, 1). At x = 0 the same
    // height stays in (0, 0), below its north corner.
    if (part == 2) {
        // The zig-zag between this row and the next.
        const double u = x - static_cast<double>(k) * inner;
        const double t = z - (1.5 * outer * static_cast<double>(row) + outer / 2);
        // An even difference is the east half of the lower cell, whose edge falls eastwards; an
        // odd one is the west half, whose edge rises eastwards. Going up from the west half also
        // lowers the column, because the north-west neighbour is (-1, 1).
        if ((k - row) % 2 == 0) {
            if (u >= (outer / 2 - t) * HexGameStarter::Sqrt3) ++row;
        } else if (u <= t * HexGameStarter::Sqrt3) {
            ++row;
            --column;
        }
    }
    return {ClampToInt(column), ClampToInt(row)};
}

Int2 Hex_MapMgr::GetIndexByScreenPos(engine::Vec2 screenPos) const {
    return GetGridPosByPlanePos(ResolutionMgr::GetInstance().ScreenPos2PlanePos(screenPos));
}

Vec3 Hex_MapMgr::GetGridVertexPos(Int2 gridPos, int index) {
    const Vec3 centre = Grid2WorldPos(gridPos);
    const float halfR = R() / 2;
    switch (index) {
        case 0:
            return centre + Vec3{0, 0, R()};
        case 1:
            return centre + Vec3{-r(), 0, halfR};
        case 2:
            return centre + Vec3{-r(), 0, -halfR};
        case 3:
            return centre + Vec3{0, 0, -R()};
        case 4:
            return centre + Vec3{r(), 0, -halfR};
        case 5:
            return centre + Vec3{r(), 0, halfR};
        default:
            return centre;
    }
}

// Splits the plane around the centre into six 60 degree sectors, one for each corner. The border
// between corner 0 and its neighbours rises at 60 degrees, whose tangent is Sqrt3: an offset of x
// 1, z 2 gives 0, while x 1, z 1 gives 5. The exact centre falls through to 2.
int Hex_MapMgr::GetNearestIndex(Vec3 planePos, Int2 gridPos) {
    const Vec3 d = planePos - Grid2WorldPos(gridPos);
    const float slope = HexGameStarter::Sqrt3 * std::fabs(d.x);
    if (d.z > 0) {
        if (d.z > slope) return 0;
        return d.x > 0 ? 5 : 1;
    }
    if (-d.z > slope) return 3;
    return d.x > 0 ? 4 : 2;
}

Int2 Hex_MapMgr::GetAroundGridPos(Int2 gridPos, int gridIndex, int gridCount, int vertexIndex) {
    if (gridCount == 7) {
        if (gridIndex < 0 || gridIndex >= 7) return gridPos;
        return gridPos + Build7Offsets[static_cast<size_t>(gridIndex)];
    }
    if (gridCount == 3) {
        // The three cells meeting at the anchor's corner 0, or else at its corner 3.
        static constexpr Int2 kAtCorner0[3] = {{0, 0}, {0, 1}, {-1, 1}};
        static constexpr Int2 kAtCorner3[3] = {{0, 0}, {0, -1}, {1, -1}};
        if (gridIndex < 0 || gridIndex >= 3) return gridPos;
        const bool corner0 = FootprintCorner(vertexIndex) == 0;
        return gridPos + (corner0 ? kAtCorner0 : kAtCorner3)[gridIndex];
    }
    return gridPos;
}

// Corners 0, 2 and 4 share one triangle orientation and become 0; anything else, including an
// index out of range, becomes 3.
int Hex_MapMgr::FootprintCorner(int vertexIndex) {
    return vertexIndex == 0 || vertexIndex == 2 || vertexIndex == 4 ? 0 : 3;
}

// True only for an uncloudy cell with Normal ground and no actor on it, whose map row permits the
// type. buildingId is compared with building types.
bool Hex_MapMgr::CheckCanBuildTarget(Int2 gridPos, int buildingId) const {
    const HexGrid* grid = GetGridByGridId(gridPos);
    if (!grid) return false;
    if (grid->CloudStatus != eCloudStatus::NoMask || grid->GroundStatus != eGroundStatus::Normal)
        return false;
    if (GetActorByGridPos(gridPos)) return false;
    // The building registry's rule: the map row's SpecificBuildType is empty or holds the type.
    if (!grid->ConfigData) return true;
    const auto& allowed = grid->ConfigData->SpecificBuildType;
    if (allowed.empty()) return true;
    for (int type : allowed)
        if (type == buildingId) return true;
    return false;
}

const std::vector<BuildGridData>& Hex_MapMgr::GetBuildInfoByVertex(Int2 gridPos, int vertexIndex,
                                                                   int buildingId) {
    BuildDataList.clear();
    // Odd corners, negative ones included, take the anchor with its east and north-east
    // neighbours; even ones take its north-west and north-east neighbours.
    const auto& offsets = vertexIndex % 2 != 0 ? Build3Offsets1 : Build3Offsets2;
    for (Int2 offset : offsets) {
        const Int2 pos = gridPos + offset;
        BuildDataList.emplace_back(pos.x, pos.y, CheckCanBuildTarget(pos, buildingId));
    }
    return BuildDataList;
}

float Hex_MapMgr::GetGridHeight(Int2 gridPos) const {
    const HexGrid* grid = GetGridByGridId(gridPos);
    return grid ? grid->GroundOffset : 0.0f;
}

void Hex_MapMgr::OnClickGrid(const Int2& pos) {
    HexGrid* grid = GetGridByGridId(pos);
    if (!grid) return;
    // An item takes the tap whatever the cloud, the ground or a running animation. A null occupant
    // or another kind of actor makes the cast null, and the tap goes on to the cell.
    if (auto* item = dynamic_cast<GridItemBase*>(GetActorByGridPos(pos))) {
        item->Pick();
        return;
    }
    if (grid->PlayingAnimation) return;
    const CsvHelper::CsvGridData* row = grid->ResourceRow();
    const Int2 at = grid->GridPos;
    if (grid->CloudStatus == eCloudStatus::NoMask) {
        if (!GroundEventEnable || !row) return;
        if (grid->GroundStatus == eGroundStatus::HalfDirty) {
            RunEvents(row->GroundHalfEvents, at);
        } else if (grid->GroundStatus == eGroundStatus::FullDirty) {
            RunEvents(row->GroundFullEvents, at);
        }
    } else if (grid->CloudStatus == eCloudStatus::HalfMask_Event && CloudEventEnable) {
        // A cell type without a resource row runs no events, yet the click is still tracked.
        if (row) RunEvents(row->CloudEvents, at);
        HexMapStat::TrackFacebookEvent(TovoGame::StatEvent::CLOUD_CLICK_X_Y, at);
    }
}

void Hex_MapMgr::OnGridGroundStateChanged(HexGrid* grid, eGroundStatus oldStatus,
                                          eGroundStatus newStatus) {
    Link<GroundStatusListener>::Get().OnGridGroundStatusChanged(grid, oldStatus, newStatus);
}

void Hex_MapMgr::OnGridCloudDissolve(Int2 gridPos) {
    // Starts at 1 because offset 0 is the cell itself. The offset's world position doubles as the
    // push direction, away from the dissolving cell.
    for (size_t i = 1; i < Build7Offsets.size(); ++i)
        if (HexGrid* neighbour = GetGridByGridId(gridPos + Build7Offsets[i]))
            neighbour->PlayShakeCloud(Grid2WorldPos(Build7Offsets[i]));
}

void Hex_MapMgr::LoadItem(Int2 gridPos, const CsvHelper::CsvGridItemData* data) {
    if (!data || GetActorByGridPos(gridPos)) return;
    engine::SceneObject* copy = engine::Templates::Instantiate(data->ResPath, GridRoot());
    if (!copy) return;  // the template loader named the path
    auto* item = copy->AddComponent<GridItemBase>();
    // The row pointer goes in together with a hold on its table. Configuration and position are
    // set before AddActorToGrid, which asks the actor for its footprint.
    item->SetConfig(data,
                    CsvHelper::CsvManager::GetInstance().Hold(CsvHelper::eCsvType::GridItemConfig));
    item->SetGridPos(gridPos);
    AddActorToGrid(item);
    // AddActorToGrid returns nothing, so looking the item up again is how a refusal is noticed.
    if (GetActorByGridPos(gridPos) != item) engine::Destroy(copy);  // refused: not on the map
}

void Hex_MapMgr::AddActorToGrid(ActorBase* actor) {
    if (!actor) return;
    const std::vector<Int2> area = actor->GetArea();
    // All cells are checked before the first is written, so a refusal leaves no half-placed actor.
    // A gap inside the bounds refuses too. The second pass overwrites earlier occupants without
    // telling them.
    for (Int2 pos : area) {
        if (!OnMap(pos)) {
            engine::Log::Error("AddActorToGrid: cell " + pos.ToString() + " of " +
                               actor->sceneObject().name() + " is not on the map; not placed");
            return;
        }
    }
    for (Int2 pos : area)
        ActorMap[static_cast<size_t>(Slot(pos))] = actor;
}

void Hex_MapMgr::RemoveActorFromGrid(ActorBase* actor) {
    if (!actor) return;
    // Only its own cells: another actor may have been placed over it since (a building
    // landing where a picked item is still carried away).
    for (Int2 pos : actor->GetArea()) {
        const long long slot = Slot(pos);
        if (slot >= 0 && ActorMap[static_cast<size_t>(slot)].Get() == actor)
            ActorMap[static_cast<size_t>(slot)].Reset();
    }
}

void Hex_MapMgr::RemoveActor(ActorBase* actor) {
    if (!actor) return;
    RemoveActorFromGrid(actor);
    actor->OnRemove();
}

std::vector<ActorBase*> Hex_MapMgr::AllActors() const {
    std::vector<ActorBase*> out;
    std::unordered_set<const ActorBase*> seen;
    // A multi-cell actor sits in several slots, and the set lets just its first one through. Empty
    // slots are skipped.
    for (const auto& ref : ActorMap)
        if (ActorBase* actor = ref.Get(); actor && seen.insert(actor).second) out.push_back(actor);
    return out;
}

}  // namespace game
