#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Math.h"
#include "game/config/TableHold.h"
#include "game/hexmap/ActorBase.h"

namespace CsvHelper {
struct CsvBuildBaseData;
}

namespace game {

/// One building on the hex map: its type, level and damage, its model, its footprint and
/// the cell (and, for 3-cell buildings, the corner) it stands on.
class BuildingBase : public ActorBase {
public:
    BuildingBase();

    inline static int unique_id = 0;  // next building id of the process
    int BuildType = 0;
    int curLevel = 0;
    bool IsDamaged = false;
    int UID = 0;
    const CsvHelper::CsvBuildBaseData* m_BaseData = nullptr;
    CsvHelper::TableHold m_baseDataHold;  // keeps m_BaseData's table
    bool isPreBuild = false;
    engine::Ref<engine::SceneObject> buildGo;
    engine::Ref<engine::SceneObject> UIFixGO;
    std::function<void(BuildingBase*)> OnGridPosChanged;
    int curGridIndex = -1;  // corner of a 3-cell building, -1 otherwise
    engine::Ref<engine::SceneObject> AnimationGO;

    int GetGridCount() const override;
    std::vector<engine::Int2> GetArea() const override;
    void OnRemove() override;

    void SetBuildData(int buildId, int level);
    void LevelUp();
    void UpdateLevel(int level);
    void SetIsPreBuild(bool b);
    void SetDamaged(bool b) { IsDamaged = b; }
    void SetUID();
    void SetGridPos(engine::Int2 gridPos);
    void SetGridPosChangedCallBack(std::function<void(BuildingBase*)> cb) {
        OnGridPosChanged = std::move(cb);
    }
    /// Jumps to the cell (and corner) under a ground point; tells OnGridPosChanged when
    /// either changed.
    void SetPlanePos(engine::Vec3 planePos);
    void UpdatePosition();
    void UpdateBuildingGO();
    void UpdateBuildingGOPosition();
    std::string GetBuildingResPath() const;
    engine::Vec3 GetBuildingScale() const;
    const CsvHelper::CsvBuildBaseData* GetBuildingBaseData() const { return m_BaseData; }

    void PlayBuildAnimation();
    void PlayMergeAnimation();
    /// How much wider than one cell the building's footprint is: from the footprint's middle
    /// to its far edge, in cell radii (1 for one cell, 2 for three, 1 + sqrt 3 for seven).
    float FootprintScale() const;
    void PlayBuildingAnimation(const engine::TemplateRef& templ);
    void OnTimelineEnd();
    void TryShowFixUI();
    void HandleFix();
    void DispatchFixEvents();
    void FixDelayComplete();
    /// Drops the model and the callback; the building's own object stays.
    void Destroy();

private:
    /// A copy of an effect template at the building, scaled to its footprint.
    void PlayFootprintEffect(const engine::TemplateRef& effect) const;

    int m_fixTimer = -1;
};

}  // namespace game
