#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "game/config/CellStatus.h"
#include "game/frame/BaseSingleton.h"
#include "game/presentation/TouchConsumer.h"

namespace engine {
class SceneObject;
class MeshRenderer;
}  // namespace engine

namespace game {

class BuildingBase;
class HexGrid;

/// The building registry: placing, dragging, merging and repairing.
class BuildMgr : public game::BaseSingleton<BuildMgr>, public TouchConsumer {
public:
    // End is one past the last colour, so its value, 3, equals the number of colours; a new colour
    // has to go before it.
    enum class MaskStatus { Green = 0, Red = 1, Blue = 2, End = 3 };
    struct GridMaskData {
        engine::Ref<engine::SceneObject> maskGo;
        engine::Ref<engine::MeshRenderer> render;
        MaskStatus status = MaskStatus::Green;  // what it shows now
    };
    struct BuildingTypeProperty {
        // Declaring this constructor removes the default one, so allBuildingTypeProperties[id]
        // does not compile: entries go in through emplace or insert and are looked up with find.
        BuildingTypeProperty(int maxBuild, int maxCombine, int curMax)
            : maxBuildLevel(maxBuild), maxCombineLevel(maxCombine), curMaxLevel(curMax) {}
        int maxBuildLevel = 0;
        int maxCombineLevel = 0;
        int curMaxLevel = 0;
    };

    // Read each time a building runs TryShowFixUI. Writing the field alone leaves buttons already
    // on screen as they are until that method runs again.
    bool DamagedEventEnable = true;
    engine::Ref<engine::SceneObject> MaskRoot;
    std::vector<GridMaskData> GridMasks;
    std::vector<std::shared_ptr<const engine::Material>> MaskMatList;
    engine::Ref<BuildingBase> BuildingDragging;
    engine::Int2 StartPos;
    engine::Vec3 basePlaneOffset;
    std::map<int, BuildingTypeProperty> allBuildingTypeProperties;
    /// Every registered building by UID (ids only grow, so this is registry order).
    std::map<int, engine::Ref<BuildingBase>> allBuildings;
    // Separate from BuildingBase::unique_id, which SetUID draws from, so a number from here is not
    // a building's UID.
    int curAllocateId = 0;

    void Init() override;
    BuildingTypeProperty* GetBuildTypeProperty(int buildId);
    int GetBuildCurMaxLevel(int buildId);

    bool CheckGridCanBuild(engine::Int2 gridPos, int buildId) const;
    bool CheckGridClear(engine::Int2 gridPos, int buildingId) const;
    bool CheckBuildingOperability(const BuildingBase* building) const;
    bool CheckMerge(const BuildingBase* building1, const BuildingBase* building2) const;
    MaskStatus GetGridStatus(engine::Int2 gridPos, const BuildingBase* checkBuilding) const;
    bool CheckResCanFix(const BuildingBase* building) const;
    bool CheckCanFix(const BuildingBase* building) const { return CheckResCanFix(building); }
    bool CheckResCanBuild(int buildId, int level) const;
    bool CheckRelyCanBuild(int buildId, int level);
    bool CheckCanBuild(int, int) const { return true; }

    void AddBuilding(engine::Int2 gridPos, int buildId, int level, bool damaged);
    void AddBuildingRecord(BuildingBase* building);
    void DestroyBuilding(BuildingBase* building);
    void LevelUpBuilding(BuildingBase* building);
    bool MergeBuilding(BuildingBase* building1, BuildingBase* building2);
    // Returns the value before the increment: the first call gives 0, the next 1, and nothing here
    // hands a number out twice.
    int AllocateBuildId() { return curAllocateId++; }
    static BuildingBase* GetBuildBaseInParent(engine::SceneObject* node);
    void ConfirmToDemolish(bool) {}

    bool PreBuildTarget(int buildId, int level);
    bool PreBuildTargetOnGrid(int buildId, int level, engine::Int2 gridPos);

    bool HandleClickDamagedBuilding(BuildingBase* building);
    bool HandleFixDamagedBuilding(BuildingBase* building);
    void SetDamagedEventEnable(bool b);
    void OnGridGroundStatusChanged(HexGrid* grid, CsvHelper::eGroundStatus oldStatus,
                                   CsvHelper::eGroundStatus newStatus);

    bool HandleClickDownEvent(engine::PointerEventData& e, RayHits hits) override;
    bool HandleDragEvent(engine::PointerEventData& e) override;
    bool HandleClickUpEvent(engine::PointerEventData& e) override;
    void StartDragging(BuildingBase* building);
    void StopDragging();
    void ResetBuildingDragging();
    void ClearDraggingState();
    void OnBuildPosChanged(BuildingBase* building);
    void InitGridMask();
    void HideAllMask();

    /// How many buildings of a type the player may own: the `MaxNumByLevel` entry of the
    /// highest level among the type's registered buildings (level 1 while there is none;
    /// the last entry for a level past the end); -1 for no limit (no entries, or an entry
    /// of 0 or less).
    int GetBuildMaxNum(int buildId) const;
    /// Registered buildings of a type, damaged ones included.
    int GetBuildNum(int buildId) const;
    bool CheckNumCanBuild(int buildId) const;
    /// Takes a standing building off the map and out of the registry; with `gain` the
    /// player gets the `RemoveGainRes` of its type and level, and what it held for
    /// collecting.
    void RemoveBuilding(BuildingBase* building, bool gain);

    /// The registered buildings, in registry order (the dump's order).
    std::vector<BuildingBase*> AllBuildings() const;

private:
    friend class game::BaseSingleton<BuildMgr>;
    BuildMgr() = default;

    // Uses -1 for no corner, like BuildingBase::curGridIndex. A cell alone does not fix where a
    // 3-cell building stands; the corner is needed too.
    int m_startCorner = -1;  // corner of the dragged building when the drag began
};

}  // namespace game
