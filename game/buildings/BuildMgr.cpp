/*
 * Keeps the buildings on the hex map: it adds, levels up, merges, repairs and removes them, and
 * answers whether a type may be built, judged by cell, resources, prerequisite levels and count.
 * Placed buildings are recorded by UID in allBuildings while Hex_MapMgr holds who stands on which
 * cell, so adding or removing one has to touch both. Init registers this object with InputMgr; a
 * press, drag and release then run through StartDragging, OnBuildPosChanged and StopDragging.
 * During a drag the building is off the grid and StartPos remembers its old cell. The drag ends
 * with the building merged, placed or put back, and ClearDraggingState then drops the shared drag
 * state.
 */
#include "game/buildings/BuildMgr.h"

#include <set>

#include "engine/assets/Templates.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/buildings/BuildingBase.h"
#include "game/buildings/BuildingProduce.h"
#include "game/buildings/GridMasks.h"
#include "game/buildings/PreBuildMgr.h"
#include "game/config/CsvBuildBaseConfig.h"
#include "game/config/CsvBuildCostConfig.h"
#include "game/config/CsvBuildFixConfig.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvMapInfoConfig.h"
#include "game/frame/HexGameStarter.h"
#include "game/frame/Link.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/DragOverlay.h"
#include "game/hexmap/EffectMgr.h"
#include "game/hexmap/GridEventRunner.h"
#include "game/hexmap/GridItemBase.h"
#include "game/hexmap/HexGrid.h"
#include "game/hexmap/HexMapStat.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/hexmap/InputMgr.h"
#include "game/hexmap/ResolutionMgr.h"
#include "game/presentation/SLG_Layers.h"
#include "game/presentation/Shake.h"
#include "game/resources/ResourceMgr.h"

namespace game {

using CsvHelper::CsvManager;
using CsvHelper::eCloudStatus;
using CsvHelper::eCsvType;
using CsvHelper::eGroundStatus;
using engine::Int2;

namespace {

// The order matters: OnBuildPosChanged uses the numeric value of a MaskStatus as the index into
// the list loaded from these paths.
constexpr const char* kMaskMats[] = {"GridRes/GridMask/GreenMat", "GridRes/GridMask/RedMat",
                                     "GridRes/GridMask/BlueMat"};

// Finds the cost row of a type at a level, or null when the table, the type or the level has none.
// With quiet set it looks the level up directly in CostDatas, for callers such as HasLevel and
// RemoveBuilding, to whom an absent row is an ordinary answer; the checks before building go
// through GetDataByLevel.
const CsvHelper::BuildCostData* CostEntry(int type, int level, bool quiet) {
    const auto* table =
        CsvManager::GetInstance().GetCsv<CsvHelper::CsvBuildCostConfig>(eCsvType::BuildCostConfig);
    if (!table) return nullptr;
    const CsvHelper::CsvBuildCostData* group = table->GetData(type);
    if (quiet) return group ? group->CostDatas.Find(level) : nullptr;
    return group ? group->GetDataByLevel(level) : nullptr;
}

const CsvHelper::BuildFixData* FixEntry(int type, int level) {
    const auto* table =
        CsvManager::GetInstance().GetCsv<CsvHelper::CsvBuildFixConfig>(eCsvType::BuildFixConfig);
    return table ? table->GetData(type, level) : nullptr;
}

// Whether the type has a cost row (its model) at the level.
bool HasLevel(int type, int level) {
    return CostEntry(type, level, true) != nullptr;
}

engine::Vec3 TouchedGround(const engine::PointerEventData& e) {
    return ResolutionMgr::GetInstance().ScreenPos2PlanePos(e.position);
}

}  // namespace

// Starts from an empty state: every type in the base table gets zeroed properties, and records,
// masks and drag state are dropped. Only the references are cleared here, no building object is
// destroyed. A type without a base row gets no entry, which GetBuildTypeProperty later reports as
// an error.
void BuildMgr::Init() {
    DamagedEventEnable = true;
    allBuildingTypeProperties.clear();
    if (const auto* table = CsvManager::GetInstance().GetCsv<CsvHelper::CsvBuildBaseConfig>(
            eCsvType::BuildBaseConfig))
        for (const auto& [key, row] : table->GetAllData())
            allBuildingTypeProperties.emplace(key, BuildingTypeProperty(0, 0, 0));
    allBuildings.clear();
    GridMasks.clear();
    MaskRoot = nullptr;
    MaskMatList.clear();  // loaded with the masks, at the first drag
    BuildingDragging = nullptr;
    StartPos = {0, 0};
    InputMgr::SetBuildingConsumer(this);
}

// The pointer leads into allBuildingTypeProperties, so it must not be kept across Init, which
// clears that map. Null means the id has no base row.
BuildMgr::BuildingTypeProperty* BuildMgr::GetBuildTypeProperty(int buildId) {
    const auto it = allBuildingTypeProperties.find(buildId);
    if (it == allBuildingTypeProperties.end()) {
        engine::Log::Error("获取建筑物数据失败:" + std::to_string(buildId));
        return nullptr;
    }
    return &it->second;
}

// An unknown type gives -1, below the 0 that a known type starts with, so it fails any
// prerequisite of level 0 or more in CheckRelyCanBuild.
int BuildMgr::GetBuildCurMaxLevel(int buildId) {
    const BuildingTypeProperty* p = GetBuildTypeProperty(buildId);
    return p ? p->curMaxLevel : -1;
}

// An empty SpecificBuildType list leaves the cell open to every type; a filled one admits only the
// types it names. A cell off the map or without config data admits none.
bool BuildMgr::CheckGridCanBuild(Int2 gridPos, int buildId) const {
    const HexGrid* grid = Hex_MapMgr::GetInstance().GetGridByGridId(gridPos);
    if (!grid || !grid->ConfigData) return false;
    const auto& allowed = grid->ConfigData->SpecificBuildType;
    if (allowed.empty()) return true;
    for (int type : allowed)
        if (type == buildId) return true;
    return false;
}

// Looks at the state of the cell, not at who stands on it: an occupied cell can still be clear.
// GetGridStatus and StopDragging look up the occupant separately, because a matching building
// there means a merge, not a refusal.
bool BuildMgr::CheckGridClear(Int2 gridPos, int buildingId) const {
    const HexGrid* grid = Hex_MapMgr::GetInstance().GetGridByGridId(gridPos);
    return grid && !grid->PlayingAnimation && grid->CloudStatus == eCloudStatus::NoMask &&
           grid->GroundStatus == eGroundStatus::Normal && CheckGridCanBuild(gridPos, buildingId);
}

// One blocked cell is enough to block the whole building. For example, a building over three
// cells, one of them still under cloud, can be neither clicked nor dragged.
bool BuildMgr::CheckBuildingOperability(const BuildingBase* building) const {
    if (!building) return false;
    for (const Int2 cell : building->GetArea())
        if (!CheckGridClear(cell, building->BuildType)) return false;
    return true;
}

// The two must be different objects, since the same pointer given twice would pass. A drag meets
// this because StartDragging takes the building off the grid, so it is not found as its own
// occupant. Whether a next level exists is not tested here; MergeBuilding and GetGridStatus do
// that.
bool BuildMgr::CheckMerge(const BuildingBase* b1, const BuildingBase* b2) const {
    return b1 && b2 && b1->BuildType == b2->BuildType && b1->curLevel == b2->curLevel &&
           !b1->IsDamaged && !b2->IsDamaged;
}

// Judges one cell only, while a drop is decided over the whole footprint. Two cells may both be
// blue over two different buildings, and StopDragging still sends the dragged one back.
BuildMgr::MaskStatus BuildMgr::GetGridStatus(Int2 gridPos, const BuildingBase* check) const {
    if (!check || !CheckGridClear(gridPos, check->BuildType)) return MaskStatus::Red;
    ActorBase* occupant = Hex_MapMgr::GetInstance().GetActorByGridPos(gridPos);
    if (!occupant) return MaskStatus::Green;
    const auto* other = dynamic_cast<const BuildingBase*>(occupant);
    // Blue only where the drop would merge: the next level needs its cost row.
    return other && CheckMerge(other, check) && HasLevel(other->BuildType, other->curLevel + 1)
               ? MaskStatus::Blue
               : MaskStatus::Red;
}

// Compares the stock with requireNum, whereas HandleFixDamagedBuilding deducts costNum, so the
// amount needed and the amount paid can differ. A true result also guarantees that the fix row
// exists, which that method relies on.
bool BuildMgr::CheckResCanFix(const BuildingBase* building) const {
    if (!building) return false;
    if (building->curLevel > CsvManager::GetInstance().GetBuildMaxLevel(building->BuildType))
        return false;
    const CsvHelper::BuildFixData* fix = FixEntry(building->BuildType, building->curLevel);
    if (!fix) return false;
    const ResourceMgr& res = ResourceMgr::GetInstance();
    for (const auto& cost : fix->FixCostRes)
        if (res.GetResCount(cost.resType) < cost.requireNum) return false;
    return true;
}

// Only tests the stock against requireNum and spends nothing. Cell, prerequisites and count have
// their own checks.
bool BuildMgr::CheckResCanBuild(int buildId, int level) const {
    if (level > CsvManager::GetInstance().GetBuildMaxLevel(buildId)) return false;
    const CsvHelper::BuildCostData* cost = CostEntry(buildId, level, false);
    if (!cost) return false;
    for (const auto& c : cost->BuildCostRes)
        if (ResourceMgr::GetInstance().GetResCount(c.resType) < c.requireNum) return false;
    return true;
}

// Each prerequisite is met by the highest level recorded for its type. If level 2 is required and
// the record stands at 1, the answer is false.
bool BuildMgr::CheckRelyCanBuild(int buildId, int level) {
    if (level > CsvManager::GetInstance().GetBuildMaxLevel(buildId)) return false;
    const CsvHelper::BuildCostData* cost = CostEntry(buildId, level, false);
    if (!cost) return false;
    for (const auto& rely : cost->RelyBuildings)
        if (GetBuildCurMaxLevel(rely.buildingId) < rely.level) return false;
    return true;
}

// Type, level and cell are set before GetArea is asked for the footprint. The object joins the
// grid and the records only after every cell has passed, so a refusal has nothing to undo but the
// object itself.
void BuildMgr::AddBuilding(Int2 gridPos, int buildId, int level, bool damaged) {
    HexGameStarter* starter = HexGameStarter::GetInstance();
    engine::SceneObject* parent = starter ? starter->GridRoot.Get() : nullptr;
    auto* object = engine::SceneObject::Create("Building", parent);
    auto* building = object->AddComponent<BuildingBase>();
    building->SetBuildData(buildId, level);
    building->IsDamaged = damaged;
    building->GridPos = gridPos;
    // Every footprint cell must be on the map and hold no item lying there (covered, it
    // could never be picked); otherwise nothing is added. An item being picked is leaving.
    for (const Int2 cell : building->GetArea()) {
        const Hex_MapMgr& map = Hex_MapMgr::GetInstance();
        const auto* item = dynamic_cast<const GridItemBase*>(map.GetActorByGridPos(cell));
        const char* why = !map.GetGridByGridId(cell) ? "不在地图上"
                          : item && !item->Picking() ? "上有物品"
                                                     : nullptr;
        if (!why) continue;
        engine::Log::Error("建筑" + std::to_string(buildId) + "的格子(" + std::to_string(cell.x) +
                           ", " + std::to_string(cell.y) + ")" + why + ", 没有添加");
        // The loop must end here, since the building whose area is being walked is destroyed with
        // its object.
        engine::DestroyImmediate(object);
        return;
    }
    building->UpdatePosition();
    building->isPreBuild = false;
    building->UpdateBuildingGO();
    Hex_MapMgr::GetInstance().AddActorToGrid(building);
    building->TryShowFixUI();
    AddBuildingRecord(building);
    const std::string name = building->m_BaseData ? building->m_BaseData->Name : std::string();
    engine::Log::Warning("在(" + std::to_string(gridPos.x) + ", " + std::to_string(gridPos.y) +
                         ")上添加建筑" + name);
}

// SetUID has to run first because the UID is the key of the record. A BuildingProduce is added
// only where the object has none, so an existing one keeps what it holds.
void BuildMgr::AddBuildingRecord(BuildingBase* building) {
    building->SetUID();
    allBuildings[building->UID] = building;
    if (!building->GetComponent<BuildingProduce>())
        building->sceneObject().AddComponent<BuildingProduce>();
}

// The record goes first, while the UID can still be read; the building should not be used after
// OnRemove. The grid is the caller's concern: RemoveBuilding frees the cells beforehand, and a
// dragged building was already lifted off by StartDragging.
void BuildMgr::DestroyBuilding(BuildingBase* building) {
    allBuildings.erase(building->UID);
    building->OnRemove();
}

// The level is raised before the record is updated, so curLevel is already the new one. The record
// never falls: with a best of 4, taking another building from 2 to 3 leaves it at 4.
void BuildMgr::LevelUpBuilding(BuildingBase* building) {
    building->LevelUp();
    if (BuildingTypeProperty* p = GetBuildTypeProperty(building->BuildType))
        p->curMaxLevel = std::max(p->curMaxLevel, building->curLevel);
}

// building1 stays and gains a level; building2 hands over its produce and is destroyed. On false
// neither has changed, which lets StopDragging put the dragged one back.
bool BuildMgr::MergeBuilding(BuildingBase* building1, BuildingBase* building2) {
    if (!CheckMerge(building1, building2)) return false;
    // The next level needs its own cost row (its model); without one nothing changes.
    const int next = building1->curLevel + 1;
    if (!HasLevel(building1->BuildType, next)) {
        engine::Log::Error("建筑" + std::to_string(building1->BuildType) + "没有等级" +
                           std::to_string(next) + "的配置, 不能合成");
        return false;
    }
    LevelUpBuilding(building1);
    building1->PlayMergeAnimation();
    auto* kept = building1->GetComponent<BuildingProduce>();
    // The produce must be taken over before building2 is destroyed, or it would be lost with it.
    if (auto* gone = building2->GetComponent<BuildingProduce>(); kept && gone) kept->Take(*gone);
    DestroyBuilding(building2);
    HexMapStat::OnMergeBuilding(building1->BuildType);
    HexGameStarter* starter = HexGameStarter::GetInstance();
    if (starter) {
        // The list is taken out and emptied before any event runs, so these ids fire for this
        // merge only, and an event that fills MergeEvents again does not disturb the loop. The
        // cell is copied too, so the loop does not depend on building1 still being there.
        const auto events = std::move(starter->MergeEvents);
        starter->MergeEvents.clear();
        const Int2 cell = building1->GridPos;
        for (int id : events)
            Link<GridEventRunner>::Get().DoEvent(cell, id);
    }
    return true;
}

// Walks up from the hit object, itself included, because a ray may hit a child such as the model.
// Null means no ancestor is a building.
BuildingBase* BuildMgr::GetBuildBaseInParent(engine::SceneObject* node) {
    for (; node; node = node->parent())
        if (auto* b = node->GetComponent<BuildingBase>()) return b;
    return nullptr;
}

// True says only that the request was passed on; the outcome of PreBuild is not reported. The same
// holds for PreBuildTargetOnGrid.
bool BuildMgr::PreBuildTarget(int buildId, int level) {
    PreBuildMgr::GetInstance().PreBuild(buildId, level);
    return true;
}

bool BuildMgr::PreBuildTargetOnGrid(int buildId, int level, Int2 gridPos) {
    PreBuildMgr::GetInstance().PreBuildOnGrid(buildId, level, gridPos);
    return true;
}

// Counts the click as handled even if the type has no damaged events. The events and the cell are
// copied first, so the loop reads nothing from the building while events run.
bool BuildMgr::HandleClickDamagedBuilding(BuildingBase* building) {
    if (!DamagedEventEnable || !CheckBuildingOperability(building)) return false;
    const std::vector<int> events =
        building->m_BaseData ? building->m_BaseData->DamagedEvents : std::vector<int>{};
    const Int2 cell = building->GridPos;
    for (int id : events)
        Link<GridEventRunner>::Get().DoEvent(cell, id);
    return true;
}

bool BuildMgr::HandleFixDamagedBuilding(BuildingBase* building) {
    if (!CheckResCanFix(building)) return false;
    // Already repaired (by the button, then a tip panel's repair event): nothing to pay for.
    if (!building->IsDamaged) {
        engine::Log::Warning("条件修复(" + std::to_string(building->GridPos.x) + ", " +
                             std::to_string(building->GridPos.y) + ")上的建筑: 本来就是好的");
        return false;
    }
    // CheckResCanFix has just found this row, so it cannot be null here. Costs and cell are copied
    // before HandleFix changes the building, and payment follows as negative amounts.
    const auto costs = FixEntry(building->BuildType, building->curLevel)->FixCostRes;
    const Int2 cell = building->GridPos;
    building->HandleFix();
    engine::Log::Warning("条件修复了(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                         ")上的建筑");
    for (const auto& cost : costs)
        ResourceMgr::GetInstance().AddRes(cost.resType, -cost.costNum);
    return true;
}

// Turning the events on lets every building decide again whether to show its repair UI. Turning
// them off does not touch UI already shown.
void BuildMgr::SetDamagedEventEnable(bool b) {
    DamagedEventEnable = b;
    if (!b) return;
    for (BuildingBase* building : AllBuildings())
        building->TryShowFixUI();
}

// Only the two single steps have an animation: full to half dirty washes, half dirty to normal
// clears. A jump straight from full dirty to normal refreshes the repair UI and plays nothing.
void BuildMgr::OnGridGroundStatusChanged(HexGrid* grid, eGroundStatus oldStatus,
                                         eGroundStatus newStatus) {
    if (!grid) return;
    auto* building =
        dynamic_cast<BuildingBase*>(Hex_MapMgr::GetInstance().GetActorByGridPos(grid->GridPos));
    if (!building) return;
    building->TryShowFixUI();
    const HexGameStarter* starter = HexGameStarter::GetInstance();
    if (!starter) return;
    if (oldStatus == eGroundStatus::FullDirty && newStatus == eGroundStatus::HalfDirty)
        building->PlayBuildingAnimation(starter->PrefabWashBuilding);
    else if (oldStatus == eGroundStatus::HalfDirty && newStatus == eGroundStatus::Normal)
        building->PlayBuildingAnimation(starter->PrefabClearBuilding);
}

// Only the first hit counts, so a building behind something else is not picked. A damaged building
// runs its events instead of being dragged.
bool BuildMgr::HandleClickDownEvent(engine::PointerEventData& e, RayHits hits) {
    if (hits.empty()) return false;
    BuildingBase* building = GetBuildBaseInParent(hits[0].object());
    if (!building || !CheckBuildingOperability(building)) return false;
    if (building->IsDamaged) return HandleClickDamagedBuilding(building);
    // An effect holding it puts it back on the cell it had: it cannot be moved meanwhile.
    if (EffectMgr::GetInstance().Carries(&building->sceneObject())) return false;
    StartDragging(building);
    // Keeps the distance between the building and the touched point, so it does not jump under the
    // pointer. With the building at x = 10 and the touch at 10.5 the offset is -0.5; dragging to
    // 14 puts it at 13.5.
    basePlaneOffset = building->sceneObject().position() - TouchedGround(e);
    return true;
}

bool BuildMgr::HandleDragEvent(engine::PointerEventData& e) {
    BuildingBase* building = BuildingDragging.Get();
    if (!building) return false;
    building->SetPlanePos(TouchedGround(e) + basePlaneOffset);
    return true;
}

bool BuildMgr::HandleClickUpEvent(engine::PointerEventData&) {
    if (!BuildingDragging) return false;
    StopDragging();
    return true;
}

// The building leaves the grid first, so its own cells read as free during the drag. StartPos and
// m_startCorner are saved together because ResetBuildingDragging needs both to restore the place.
void BuildMgr::StartDragging(BuildingBase* building) {
    Hex_MapMgr::GetInstance().RemoveActorFromGrid(building);
    building->SetGridPosChangedCallBack([this](BuildingBase* b) { OnBuildPosChanged(b); });
    BuildingDragging = building;
    StartPos = building->GridPos;
    m_startCorner = building->curGridIndex;
    DragOverlay::Begin(building->buildGo.Get());  // above what it passes over
}

// Decides the drop from the whole footprint. A single cell that is not clear sends the building
// back; otherwise the different occupants are counted. None means it is placed, one means a merge
// is tried, and more than one sends it back.
void BuildMgr::StopDragging() {
    BuildingBase* dragged = BuildingDragging.Get();
    if (!dragged) return;
    std::vector<ActorBase*> occupants;
    for (const Int2 cell : dragged->GetArea()) {
        if (!CheckGridClear(cell, dragged->BuildType)) {
            ResetBuildingDragging();
            return;
        }
        ActorBase* o = Hex_MapMgr::GetInstance().GetActorByGridPos(cell);
        // An occupant covering several cells counts once. If two of three cells lie on building A,
        // the list holds only A and a merge is tried; with A and B under them it holds two and the
        // drop is refused.
        if (o && std::find(occupants.begin(), occupants.end(), o) == occupants.end())
            occupants.push_back(o);
    }
    if (occupants.size() > 1) {
        ResetBuildingDragging();
        return;
    }
    if (occupants.size() == 1) {
        auto* target = dynamic_cast<BuildingBase*>(occupants[0]);
        // The callback is removed before the merge, which destroys the dragged building when it
        // succeeds. On success the building standing on the map is the one kept.
        dragged->SetGridPosChangedCallBack(nullptr);
        if (!target || !MergeBuilding(target, dragged)) {
            ResetBuildingDragging();
            return;
        }
    } else {
        dragged->SetGridPosChangedCallBack(nullptr);
        Hex_MapMgr::GetInstance().AddActorToGrid(dragged);
        Shake::Play(dragged->buildGo.Get());  // the drop was refused
    }
    ClearDraggingState();
}

// Cell and corner are restored before UpdatePosition and AddActorToGrid, which work from them.
// Clearing comes last, so masks shown by a position change on the way back are hidden again.
void BuildMgr::ResetBuildingDragging() {
    BuildingBase* dragged = BuildingDragging.Get();
    if (dragged) {
        dragged->GridPos = StartPos;
        dragged->curGridIndex = m_startCorner;
        dragged->UpdatePosition();
        dragged->SetGridPosChangedCallBack(nullptr);
        Hex_MapMgr::GetInstance().AddActorToGrid(dragged);
    }
    ClearDraggingState();
}

// After a merge the dragged building may already be gone, hence the null passed to
// DragOverlay::End. Masks are hidden, not destroyed, so the next drag can use them again.
void BuildMgr::ClearDraggingState() {
    BuildingBase* dragged = BuildingDragging.Get();
    DragOverlay::End(dragged ? dragged->buildGo.Get() : nullptr, SLG_Building);
    HideAllMask();
    BuildingDragging = nullptr;
    StartPos = {0, 0};
}

// Materials are loaded once and kept until Init clears the list; the mask objects are made anew on
// each call.
void BuildMgr::InitGridMask() {
    if (MaskMatList.empty())
        for (const char* path : kMaskMats)
            MaskMatList.push_back(engine::Materials::Load(path));
    std::vector<MadeMask> made;
    MaskRoot = MakeGridMasks(0.5f, made);
    ResolutionMgr::SetLayer(MaskRoot.Get(), DragOverlay::kLayer, true);  // drawn with the drag
    GridMasks.clear();
    for (const MadeMask& m : made)
        GridMasks.push_back({m.maskGo, m.render});
}

void BuildMgr::HideAllMask() {
    for (auto& m : GridMasks)
        if (engine::SceneObject* go = m.maskGo.Get()) go->SetActive(false);
}

// Runs through the callback set in StartDragging and lays one mask on each footprint cell. The
// masks are made at the first need, or again when their root is gone.
void BuildMgr::OnBuildPosChanged(BuildingBase* building) {
    if (GridMasks.empty() || !MaskRoot) InitGridMask();
    const std::vector<Int2> area = building->GetArea();
    for (size_t i = 0; i < GridMasks.size(); ++i) {
        engine::SceneObject* go = GridMasks[i].maskGo.Get();
        if (!go) continue;
        // Masks beyond the footprint are switched off, since a larger building dragged earlier may
        // have used them.
        if (i >= area.size()) {
            go->SetActive(false);
            continue;
        }
        go->SetActive(true);
        go->SetLocalPosition(Hex_MapMgr::Grid2WorldPos(area[i]));
        const MaskStatus status = GetGridStatus(area[i], building);
        GridMasks[i].status = status;
        if (engine::MeshRenderer* r = GridMasks[i].render.Get())
            r->sharedMaterial = MaskMatList[static_cast<size_t>(status)];
    }
}

// The cap depends on the highest level standing of this type, taken as 1 when there is none. A
// result of -1 means no cap, whether from an absent row, an empty list or an entry of 0 or less.
int BuildMgr::GetBuildMaxNum(int buildId) const {
    const auto* table =
        CsvManager::GetInstance().GetCsv<CsvHelper::CsvBuildBaseConfig>(eCsvType::BuildBaseConfig);
    const auto* row = table ? table->GetAllData().Find(buildId) : nullptr;
    if (!row || row->MaxNumByLevel.empty()) return -1;
    int level = 1;
    for (const BuildingBase* b : AllBuildings())
        if (b->BuildType == buildId) level = std::max(level, b->curLevel);
    const auto& caps = row->MaxNumByLevel;
    // Levels count from 1 and the list from 0; levels past its end use the last entry. With caps
    // {2, 3}, level 1 gives 2, while levels 2 and 5 both give 3.
    const int max = caps[std::min(caps.size(), static_cast<size_t>(level)) - 1];
    return max > 0 ? max : -1;
}

int BuildMgr::GetBuildNum(int buildId) const {
    int count = 0;
    for (const BuildingBase* b : AllBuildings())
        count += b->BuildType == buildId ? 1 : 0;
    return count;
}

// Asks whether one more fits, hence the strict comparison: with a cap of 3, two standing allow
// another and three do not. A negative cap allows any number.
bool BuildMgr::CheckNumCanBuild(int buildId) const {
    const int max = GetBuildMaxNum(buildId);
    return max < 0 || GetBuildNum(buildId) < max;
}

// With gain set, the player gets the finished produce and the RemoveGainRes of the current level.
// This has to come before DestroyBuilding, as both are read from the building.
void BuildMgr::RemoveBuilding(BuildingBase* building, bool gain) {
    if (!building) return;
    // A building removed in mid-drag is first put back on its old cell, which also clears overlay,
    // masks and drag state; after that it is removed like any other.
    if (BuildingDragging.Get() == building) ResetBuildingDragging();
    if (gain) {
        if (const auto* produce = building->GetComponent<BuildingProduce>())
            for (const auto& [type, amount] : produce->Ready())
                ResourceMgr::GetInstance().AddRes(type, amount);
        if (const auto* cost = CostEntry(building->BuildType, building->curLevel, true))
            for (const auto& item : cost->RemoveGainRes)
                ResourceMgr::GetInstance().AddRes(item.resType, item.gainNum);
    }
    Hex_MapMgr::GetInstance().RemoveActorFromGrid(building);
    engine::Log::Warning("移除了(" + std::to_string(building->GridPos.x) + ", " +
                         std::to_string(building->GridPos.y) + ")上的建筑");
    DestroyBuilding(building);
}

// Returns a copy without the entries whose building no longer exists, so callers may add or erase
// records while looping. The pointers are for immediate use, not for keeping.
std::vector<BuildingBase*> BuildMgr::AllBuildings() const {
    std::vector<BuildingBase*> out;
    for (const auto& [uid, ref] : allBuildings)
        if (BuildingBase* b = ref.Get()) out.push_back(b);
    return out;
}

}  // namespace game
