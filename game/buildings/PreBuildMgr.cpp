/*
 * Runs one placement preview at a time: it spawns a building near the screen centre, moves it with
 * the finger, and at the end makes it part of the map or destroys it. PreBuild opens the preview
 * and hooks OnBuildPosChanged to the building, which recolours the masks and switches the confirm
 * button. The touch handlers share buildIsSelected: a press on the preview sets it and the release
 * clears it. ConfirmToBuild closes the preview and resets the shared state, unless a confirmed
 * place no longer fits. Init registers this object for touches, so it has to run before the
 * handlers can be reached.
 */
#include "game/buildings/PreBuildMgr.h"

#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/buildings/BuildMgr.h"
#include "game/buildings/BuildingBase.h"
#include "game/buildings/GridMasks.h"
#include "game/frame/HexGameStarter.h"
#include "game/frame/Link.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/DragOverlay.h"
#include "game/hexmap/GridEventRunner.h"
#include "game/hexmap/HexMapStat.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/hexmap/InputMgr.h"
#include "game/hexmap/ResolutionMgr.h"
#include "game/resources/ResourceMgr.h"
#include "game/ui/CommonBuildingUI.h"
#include "game/ui/UIMgr.h"

namespace game {

using engine::Int2;

namespace {

constexpr const char* kMainPanel = "UIPrefab/PanelMain";

engine::Vec3 TouchedGround(const engine::PointerEventData& e) {
    return ResolutionMgr::GetInstance().ScreenPos2PlanePos(e.position);
}

}  // namespace

void PreBuildMgr::Init() {
    isPreBuild = false;
    buildIsSelected = true;
    curPreBuild = nullptr;
    GridMasks.clear();
    MaskRoot = nullptr;
    MaskMatList.clear();  // loaded with the masks, at the first preview
    buildUI = nullptr;
    InputMgr::SetPreviewConsumer(this);
}

// Searches outward from the cell under the middle of the screen, up to 9 steps away, and stops at
// the first cell that passes.
void PreBuildMgr::PreBuild(int buildId, int level) {
    const engine::Int2 screen = engine::Input::screenSize();
    const Int2 centre = Hex_MapMgr::GetGridPosByPlanePos(
        ResolutionMgr::GetInstance().ScreenPos2PlanePos({screen.x / 2.0f, screen.y / 2.0f}));
    // Square rings of the axial coordinates; only the anchor cell is tested.
    for (int i = 0; i <= 9; ++i) {
        for (int j = 0; j <= i; ++j) {
            // Mirroring (j, i) with j <= i covers the whole edge of the ring: i = 2, j = 1 gives
            // (1, 2), (-1, 2), (1, -2), (-1, -2) and the same four swapped. At j = 0 and j = i
            // some cells repeat, which costs only a second check.
            const Int2 tries[] = {{j, i}, {-j, i}, {j, -i}, {-j, -i},
                                  {i, j}, {i, -j}, {-i, j}, {-i, -j}};
            for (const Int2 d : tries)
                if (prebuild(centre + d, buildId, level)) return;
        }
    }
    // No cell in the rings passed: the preview opens at the centre all the same, and the player
    // has to drag it to a free place before ConfirmToBuild accepts it.
    PreBuildOnGrid(buildId, level, centre);
}

// True means that the cell passed the check, which is what ends the search in PreBuild.
bool PreBuildMgr::prebuild(Int2 gridPos, int buildingId, int level) {
    if (!Hex_MapMgr::GetInstance().CheckCanBuildTarget(gridPos, buildingId)) return false;
    PreBuildOnGrid(buildingId, level, gridPos);
    return true;
}

void PreBuildMgr::PreBuildOnGrid(int buildId, int level, Int2 gridPos) {
    PreBuild(buildId, level, Hex_MapMgr::Grid2WorldPos(gridPos));
}

void PreBuildMgr::PreBuild(int buildId, int level, engine::Vec3 pos) {
    // A request during an open preview is dropped; otherwise curPreBuild would be overwritten and
    // the first building left without an owner.
    if (isPreBuild) return;
    isPreBuild = true;
    // Only a press on the preview selects it: a drag running as it appears (a timed event)
    // keeps its moves and its release.
    buildIsSelected = false;
    HexGameStarter* starter = HexGameStarter::GetInstance();
    auto* object =
        engine::SceneObject::Create("PreloadBuilding", starter ? starter->GridRoot.Get() : nullptr);
    auto* building = object->AddComponent<BuildingBase>();
    curPreBuild = building;
    // OnBuildPosChanged reads the type and the grid count, so the data is set before the callback,
    // and the callback before the position, so that a cell change during SetPlanePos already finds
    // both.
    building->SetBuildData(buildId, level);
    building->SetGridPosChangedCallBack([this](BuildingBase* b) { OnBuildPosChanged(b); });
    building->SetPlanePos(pos);
    building->SetIsPreBuild(true);
    DragOverlay::Begin(nullptr);  // the preview's layer is drawn over the map
    UIMgr::GetInstance().ClosePanel(kMainPanel);
}

void PreBuildMgr::InitGridMask() {
    // The order matters: OnBuildPosChanged takes entry 0 for a free cell and entry 1 for a blocked
    // one. The materials are kept when the masks are built again.
    if (MaskMatList.empty())
        for (const char* path : {"GridRes/GridMask/GreenMat", "GridRes/GridMask/RedMat"})
            MaskMatList.push_back(engine::Materials::Load(path));
    std::vector<MadeMask> made;
    MaskRoot = MakeGridMasks(MaskHeight, made);
    ResolutionMgr::SetLayer(MaskRoot.Get(), DragOverlay::kLayer, true);  // with the preview
    GridMasks.clear();
    for (const MadeMask& m : made)
        GridMasks.push_back({m.maskGo, m.render});
}

void PreBuildMgr::HideAllMask() {
    for (auto& m : GridMasks)
        if (engine::SceneObject* go = m.maskGo.Get()) go->SetActive(false);
}

// Lays one mask on each cell of the building and allows the confirm only if all the tested cells
// are free. It walks the masks, not the cells, so that those left over from a larger building get
// hidden: with 3 cells, masks 0 to 2 are placed and the rest switched off.
void PreBuildMgr::OnBuildPosChanged(BuildingBase* building) {
    // Built at first use, and again once MaskRoot no longer points to an object.
    if (GridMasks.empty() || !MaskRoot) InitGridMask();
    bool ok = true;
    const int count = building->GetGridCount();
    for (int i = 0; i < static_cast<int>(GridMasks.size()); ++i) {
        engine::SceneObject* go = GridMasks[size_t(i)].maskGo.Get();
        if (!go) continue;
        if (i >= count) {
            go->SetActive(false);
            continue;
        }
        const Int2 cell =
            Hex_MapMgr::GetAroundGridPos(building->GridPos, i, count, building->curGridIndex);
        go->SetActive(true);
        go->SetLocalPosition(Hex_MapMgr::Grid2WorldPos(cell));
        const bool can = Hex_MapMgr::GetInstance().CheckCanBuildTarget(cell, building->BuildType);
        ok = ok && can;
        GridMasks[size_t(i)].status = can ? MaskStatus::Green : MaskStatus::Red;
        if (engine::MeshRenderer* r = GridMasks[size_t(i)].render.Get())
            r->sharedMaterial = MaskMatList[can ? 0 : 1];
    }
    // One bar serves the whole preview; ConfirmToBuild drops the reference, so the next preview
    // loads its own.
    if (!buildUI)
        buildUI = UIMgr::GetInstance().LoadBuildComfirmUI(
            &building->sceneObject(), [this](bool confirm) { ConfirmToBuild(confirm); });
    if (CommonBuildingUI* ui = buildUI.Get()) ui->SetConfirmBtnEnabe(ok);
}

// Only the first hit decides the selection, and a press that hits nothing leaves it as it was. The
// result depends on the preview being open, not on the press having found it.
bool PreBuildMgr::HandleClickDownEvent(engine::PointerEventData& e, RayHits hits) {
    if (hits.empty()) return isPreBuild;
    BuildingBase* hit = BuildMgr::GetBuildBaseInParent(hits[0].object());
    buildIsSelected = hit && hit == curPreBuild.Get();
    // Keeps the grabbed point under the finger: a preview at x = 10 pressed at 10.4 stores -0.4,
    // and a drag to 12.4 then puts it at 12. Without the offset its origin would jump to the
    // finger.
    if (buildIsSelected && curPreBuild)
        basePlaneOffset = curPreBuild->sceneObject().position() - TouchedGround(e);
    return isPreBuild;
}

bool PreBuildMgr::HandleDragEvent(engine::PointerEventData& e) {
    BuildingBase* preview = curPreBuild.Get();
    if (!isPreBuild || !buildIsSelected || !preview) return false;
    preview->SetPlanePos(TouchedGround(e) + basePlaneOffset);
    return true;
}

bool PreBuildMgr::HandleClickUpEvent(engine::PointerEventData&) {
    if (!isPreBuild || !buildIsSelected) return false;
    buildIsSelected = false;
    return true;
}

// Ends the hold as HandleClickUpEvent does, but needs no pointer event; true only if the preview
// was held.
bool PreBuildMgr::ReleaseSelected() {
    if (!isPreBuild || !buildIsSelected) return false;
    buildIsSelected = false;
    return true;
}

// Tests every cell the building covers, unlike the search in PreBuild, which tests the anchor
// alone.
bool PreBuildMgr::FitsWhereItIs(const BuildingBase& building) {
    const int count = building.GetGridCount();
    for (int i = 0; i < count; ++i)
        if (!Hex_MapMgr::GetInstance().CheckCanBuildTarget(
                Hex_MapMgr::GetAroundGridPos(building.GridPos, i, count, building.curGridIndex),
                building.BuildType))
            return false;
    return true;
}

void PreBuildMgr::ConfirmToBuild(bool confirm) {
    BuildingBase* building = curPreBuild.Get();
    // The preview may have been dragged between 确定 and the answer (a confirm animation):
    // where it no longer fits, it stays a preview with a new bar, its confirm disabled.
    if (building && confirm && !FitsWhereItIs(*building)) {
        engine::Log::Warning("预建造的建筑不能放在(" + std::to_string(building->GridPos.x) + ", " +
                             std::to_string(building->GridPos.y) + "), 没有建造");
        // With the reference cleared, OnBuildPosChanged loads a new bar. The return skips the
        // reset below, so the preview stays open and can still be dragged.
        buildUI = nullptr;  // the answering bar removes itself
        OnBuildPosChanged(building);
        return;
    }
    if (building && confirm) {
        building->SetIsPreBuild(false);
        // From here on the building is an ordinary one, and its moves must not bring the masks
        // back.
        building->SetGridPosChangedCallBack(nullptr);
        building->PlayBuildAnimation();
        BuildMgr::GetInstance().AddBuildingRecord(building);
        ResourceMgr::GetInstance().CostBuildRes(building->BuildType, building->curLevel);
        Hex_MapMgr::GetInstance().AddActorToGrid(building);
        if (HexGameStarter* starter = HexGameStarter::GetInstance()) {
            // The list is moved out and emptied before any event runs, so an event that adds to
            // BuildEvents neither disturbs this loop nor gets its entry cleared.
            const auto events = std::move(starter->BuildEvents);
            starter->BuildEvents.clear();
            const Int2 cell = building->GridPos;
            for (int id : events)
                Link<GridEventRunner>::Get().DoEvent(cell, id);
        }
        HexMapStat::OnBuildBuilding(building->BuildType, building->GridPos);
    } else if (building) {
        building->Destroy();
        engine::Destroy(&building->sceneObject());  // a refused preview leaves nothing behind
    }
    // Also reached when the preview building is already gone, so that the panel, the masks and the
    // flags still return to normal.
    UIMgr::GetInstance().OpenPanel(kMainPanel);
    HideAllMask();
    // Pairs with the Begin in PreBuild, hence only when a preview was open.
    if (isPreBuild) DragOverlay::End(nullptr, 0);
    curPreBuild = nullptr;
    isPreBuild = false;
    buildIsSelected = false;
    buildUI = nullptr;
}

}  // namespace game
