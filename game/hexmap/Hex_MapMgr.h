#pragma once

#include <array>
#include <climits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/config/CellStatus.h"
#include "game/frame/BaseSingleton.h"
#include "game/frame/GameEvent.h"

namespace CsvHelper {
struct CsvGridItemData;
}  // namespace CsvHelper

namespace game {

class ActorBase;
class HexGrid;

/// One cell of a 3-cell placement and whether a building may stand there.
struct BuildGridData {
    BuildGridData(int x, int y, bool can) : posX(x), posY(y), canBuild(can) {}
    int posX = 0;
    int posY = 0;
    bool canBuild = false;
};

/// The hex map: the lattice (pointy-top hexagons on the ground plane y = 0, axial
/// coordinates, cell (0, 0) on the origin), every cell built from the map table, and the
/// actor recorded on each cell. Taps on cells arrive on the bus as ClickEvent.
class Hex_MapMgr : public game::BaseSingleton<Hex_MapMgr> {
public:
    void Init() override;
    /// Builds every cell of the map table, in table order.
    void InitMapData();
    void StatisticGridPos(engine::Int2 pos);

    /// Null outside the bounds or where the map table has no row.
    HexGrid* GetGridByGridId(engine::Int2 gridPos) const;
    ActorBase* GetActorByGridPos(engine::Int2 gridPos) const;

    /// The cell centre; for an offset, the matching world direction.
    static engine::Vec3 Grid2WorldPos(engine::Int2 gridPos);
    /// The cell whose hexagon holds the ground point (x and z are used). A point on a
    /// vertical edge belongs to the cell east of it, on a slanted edge to the cell north.
    static engine::Int2 GetGridPosByPlanePos(engine::Vec3 planePos);
    engine::Int2 GetIndexByScreenPos(engine::Vec2 screenPos) const;
    /// The cell centre plus corner `index` (0 north, counter-clockwise); the centre for an
    /// index outside 0..5.
    static engine::Vec3 GetGridVertexPos(engine::Int2 gridPos, int index);
    /// The corner of the cell nearest to the ground point.
    static int GetNearestIndex(engine::Vec3 planePos, engine::Int2 gridPos);
    /// Footprint cell `gridIndex` of a `gridCount`-cell actor anchored at gridPos standing
    /// at corner `vertexIndex`; the anchor for any index outside the footprint.
    static engine::Int2 GetAroundGridPos(engine::Int2 gridPos, int gridIndex, int gridCount,
                                         int vertexIndex);
    /// The corner a 3-cell actor is drawn at: the one where its three cells meet.
    static int FootprintCorner(int vertexIndex);

    bool CheckCanBuildTarget(engine::Int2 gridPos, int buildingId) const;
    /// Refills and returns the one shared list.
    const std::vector<BuildGridData>& GetBuildInfoByVertex(engine::Int2 gridPos, int vertexIndex,
                                                           int buildingId);
    float GetGridHeight(engine::Int2 gridPos) const;

    /// ClickEvent listener; the payload is the tapped cell.
    void OnClickGrid(const engine::Int2& pos);
    void OnGridGroundStateChanged(HexGrid* grid, CsvHelper::eGroundStatus oldStatus,
                                  CsvHelper::eGroundStatus newStatus);
    /// Shakes the clouds of the six neighbours away from the cell.
    void OnGridCloudDissolve(engine::Int2 gridPos);

    /// Puts an item on a free cell; an occupied cell keeps its occupant.
    void LoadItem(engine::Int2 gridPos, const CsvHelper::CsvGridItemData* csvGridItemData);
    /// Records the actor on every footprint cell; refuses (error line, nothing changed) a
    /// footprint with a cell that is not on the map.
    void AddActorToGrid(ActorBase* actor);
    /// Empties every footprint cell, whatever is recorded there.
    void RemoveActorFromGrid(ActorBase* actor);
    void RemoveActor(ActorBase* actor);

    /// Every distinct occupant, in order of the first cell (row-major) it is recorded on.
    std::vector<ActorBase*> AllActors() const;

    int minX = INT_MAX;
    int maxX = INT_MIN;
    int minY = INT_MAX;
    int maxY = INT_MIN;
    bool GroundEventEnable = true;
    bool CloudEventEnable = true;

    static constexpr std::array<engine::Int2, 7> Build7Offsets = {
        {{0, 0}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}}};
    static constexpr std::array<engine::Int2, 3> Build3Offsets1 = {{{0, 0}, {1, 0}, {0, 1}}};
    static constexpr std::array<engine::Int2, 3> Build3Offsets2 = {{{0, 0}, {-1, 1}, {0, 1}}};

private:
    friend class game::BaseSingleton<Hex_MapMgr>;
    Hex_MapMgr() = default;

    // Array slot of a cell, or -1 outside the bounds.
    long long Slot(engine::Int2 pos) const;
    bool OnMap(engine::Int2 pos) const { return GetGridByGridId(pos) != nullptr; }

    int m_width = 0;
    int m_height = 0;
    // [x - minX + (y - minY) * width]: the cell and the occupant at (x, y).
    std::vector<engine::Ref<HexGrid>> GridMap;
    std::vector<engine::Ref<ActorBase>> ActorMap;
    std::vector<BuildGridData> BuildDataList;
    bool m_listening = false;
};

}  // namespace game
