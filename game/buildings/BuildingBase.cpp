/*
 * Keeps one building's data, scene model and effects in step on the hex map. The type, level,
 * damage and preview flags choose the model path, scale, layer and height each time
 * UpdateBuildingGO rebuilds the model; SetBuildData and SetDamaged change no visuals by
 * themselves, so a rebuild has to follow them. Moving the building moves its own object, while the
 * model beneath it carries only the height. An animation borrows the model by reparenting it, and
 * OnTimelineEnd gives it back. A repair clears the damage flag at once but swaps the model later,
 * from a timer.
 */
#include "game/buildings/BuildingBase.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/assets/Templates.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/Director.h"
#include "game/buildings/BuildMgr.h"
#include "game/config/CsvBuildBaseConfig.h"
#include "game/config/CsvBuildCostConfig.h"
#include "game/config/CsvBuildFixConfig.h"
#include "game/config/CsvManager.h"
#include "game/frame/HexGameStarter.h"
#include "game/frame/Link.h"
#include "game/frame/TimerMgr.h"
#include "game/hexmap/GridEventRunner.h"
#include "game/hexmap/HexMapStat.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/hexmap/ResolutionMgr.h"
#include "game/presentation/SLG_Layers.h"
#include "game/ui/UIMgr.h"

namespace game {
namespace {
// Ids count per process; a reset process (a test, a runner session) starts again at 0.
const bool kResetRegistered =
    engine::EngineContext::OnReset(engine::ResetStage::Game, [] { BuildingBase::unique_id = 0; });
}  // namespace

using CsvHelper::CsvManager;
using CsvHelper::eCsvType;

namespace {

const CsvHelper::BuildCostData* CostEntry(int type, int level) {
    const auto* table =
        CsvManager::GetInstance().GetCsv<CsvHelper::CsvBuildCostConfig>(eCsvType::BuildCostConfig);
    const CsvHelper::CsvBuildCostData* group = table ? table->GetData(type) : nullptr;
    return group ? group->GetDataByLevel(level) : nullptr;
}

const CsvHelper::BuildFixData* FixEntry(int type, int level) {
    const auto* table =
        CsvManager::GetInstance().GetCsv<CsvHelper::CsvBuildFixConfig>(eCsvType::BuildFixConfig);
    return table ? table->GetData(type, level) : nullptr;
}

}  // namespace

BuildingBase::BuildingBase() {
    GridPos = {INT_MIN, INT_MIN};  // matches no cell: the first SetPlanePos is a change
}

int BuildingBase::GetGridCount() const {
    return m_BaseData ? m_BaseData->GridCount : 0;
}

// Each cell is worked out from the anchor cell, the cell count and the corner, so GridPos and
// curGridIndex must both be current. Without a base data row the count is 0 and the area is empty.
std::vector<engine::Int2> BuildingBase::GetArea() const {
    std::vector<engine::Int2> area;
    const int count = GetGridCount();
    for (int i = 0; i < count; ++i)
        area.push_back(Hex_MapMgr::GetAroundGridPos(GridPos, i, count, curGridIndex));
    return area;
}

void BuildingBase::OnRemove() {
    ActorBase::OnRemove();
    if (engine::SceneObject* fix = UIFixGO.Get()) engine::Destroy(fix);
}

// Only stores the data; the model is not rebuilt until UpdateBuildingGO runs. A null row reads as
// zero cells in GetGridCount.
void BuildingBase::SetBuildData(int buildId, int level) {
    BuildType = buildId;
    curLevel = level;
    const auto* table =
        CsvManager::GetInstance().GetCsv<CsvHelper::CsvBuildBaseConfig>(eCsvType::BuildBaseConfig);
    m_BaseData = table ? table->GetData(buildId) : nullptr;
    m_baseDataHold = CsvManager::GetInstance().Hold(eCsvType::BuildBaseConfig);
}

void BuildingBase::LevelUp() {
    ++curLevel;
    UpdateBuildingGO();
}

void BuildingBase::UpdateLevel(int level) {
    curLevel = level;
    UpdateBuildingGO();
}

// The preview flag decides layer, shader switch and height, all of them set during a rebuild, so
// changing the flag alone would leave the old look.
void BuildingBase::SetIsPreBuild(bool b) {
    isPreBuild = b;
    UpdateBuildingGO();
}

void BuildingBase::SetUID() {
    UID = unique_id++;
}

// Keeps the current corner and does not call OnGridPosChanged, unlike SetPlanePos.
void BuildingBase::SetGridPos(engine::Int2 gridPos) {
    GridPos = gridPos;
    UpdatePosition();
}

void BuildingBase::SetPlanePos(engine::Vec3 planePos) {
    const engine::Int2 cell = Hex_MapMgr::GetGridPosByPlanePos(planePos);
    const int corner = GetGridCount() == 3 ? Hex_MapMgr::GetNearestIndex(planePos, cell) : -1;
    if (cell == GridPos && corner == curGridIndex) return;
    GridPos = cell;
    curGridIndex = corner;
    if (OnGridPosChanged) {
        // The callback may replace or clear OnGridPosChanged, as Destroy does; the copy keeps the
        // running function alive. It sees the new cell and corner, but the object has not moved
        // yet.
        auto cb = OnGridPosChanged;
        cb(this);
    }
    UpdatePosition();
}

void BuildingBase::UpdatePosition() {
    // A 3-cell building stands where its three cells meet, as the map draws 3-cell actors.
    const int corner =
        GetGridCount() == 3 && curGridIndex >= 0 ? Hex_MapMgr::FootprintCorner(curGridIndex) : -1;
    sceneObject().SetPosition(Hex_MapMgr::GetGridVertexPos(GridPos, corner));
    UpdateBuildingGOPosition();
}

std::string BuildingBase::GetBuildingResPath() const {
    // A damaged building without a repair row, or with an empty path in it, falls back to the
    // normal model of its level.
    if (IsDamaged)
        if (const auto* fix = FixEntry(BuildType, curLevel); fix && !fix->ResPath.empty())
            return fix->ResPath;
    const auto* cost = CostEntry(BuildType, curLevel);
    return cost ? cost->ResPath : std::string();
}

engine::Vec3 BuildingBase::GetBuildingScale() const {
    const auto* cost = CostEntry(BuildType, curLevel);
    return cost ? cost->Scale : engine::Vec3{};
}

void BuildingBase::UpdateBuildingGO() {
    // The old model is removed before the new path is known, so an empty path or a failed copy
    // leaves the building with no model and buildGo null.
    if (engine::SceneObject* old = buildGo.Get()) engine::DestroyImmediate(old);
    buildGo = nullptr;
    const std::string path = GetBuildingResPath();
    sceneObject().SetLocalScale(GetBuildingScale());
    if (path.empty()) return;  // the cost table has already said so
    engine::SceneObject* model = engine::Templates::Instantiate(path, &sceneObject());
    if (!model) return;
    buildGo = model;
    UpdateBuildingGOPosition();
    ResolutionMgr::SetLayer(model, isPreBuild ? SLG_PreBuilding : SLG_Building, true);
    // The building shader highlights a preview through its switch.
    for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Material* own = r->activeMaterial();
        if (own && own->shader == "Building_Unlitv1.2")
            r->material()->SetFloat("_BuildSwitch", isPreBuild ? 1.0f : 0.0f);
    }
}

void BuildingBase::UpdateBuildingGOPosition() {
    engine::SceneObject* model = buildGo.Get();
    if (!model) return;
    const HexGameStarter* starter = HexGameStarter::GetInstance();
    const float h = isPreBuild ? (starter ? starter->PrebuildHeight : 0)
                               : Hex_MapMgr::GetInstance().GetGridHeight(GridPos);
    // Inside a running building animation the model follows the animation's root.
    if (model->parent() == &sceneObject()) model->SetLocalPosition({0, h, 0});
}

void BuildingBase::PlayBuildAnimation() {
    const HexGameStarter* starter = HexGameStarter::GetInstance();
    if (!starter) return;
    if (engine::SceneObject* model = buildGo.Get()) {
        const float h =
            isPreBuild ? starter->PrebuildHeight : Hex_MapMgr::GetInstance().GetGridHeight(GridPos);
        // The model starts at preview height and falls to the height UpdateBuildingGOPosition
        // would give it, so a refresh after landing causes no jump. For a preview both heights are
        // equal and the model stays where it is.
        model->SetLocalPosition({0, starter->PrebuildHeight, 0});
        engine::Tweens::MoveLocal(model, {0, h, 0}, starter->LandingDuration)
            .SetEase(engine::Ease::InQuint);
    }
    PlayFootprintEffect(starter->BuildingBuildEffect);
}

void BuildingBase::PlayMergeAnimation() {
    const HexGameStarter* starter = HexGameStarter::GetInstance();
    if (!starter) return;
    PlayFootprintEffect(starter->BuildingMergeEffect);
    PlayBuildingAnimation(starter->BuildingMergeAnimation);
}

float BuildingBase::FootprintScale() const {
    // Measured from the footprint's own middle: a 3-cell building standing on its anchor's
    // centre covers the same ground as one standing on the corner.
    const std::vector<engine::Int2> area = GetArea();
    if (area.empty()) return 1;
    engine::Vec3 centre{0, 0, 0};
    for (engine::Int2 cell : area)
        centre = centre + Hex_MapMgr::Grid2WorldPos(cell);
    centre = centre * (1.0f / static_cast<float>(area.size()));
    float farthest = 0;
    for (engine::Int2 cell : area) {
        const engine::Vec3 d = Hex_MapMgr::Grid2WorldPos(cell) - centre;
        farthest = std::max(farthest, std::hypot(d.x, d.z));
    }
    // For one cell farthest is 0, giving 1. With a radius of 10, three cells around a shared
    // corner have centres 10 from it: (10 + 10) / 10 = 2.
    const float radius = HexGameStarter::OuterRadius;
    return radius > 0 ? (farthest + radius) / radius : 1;
}

void BuildingBase::PlayFootprintEffect(const engine::TemplateRef& effect) const {
    if (effect.empty()) return;
    engine::SceneObject* copy =
        engine::Templates::Instantiate(effect, nullptr, sceneObject().position());
    if (copy) copy->SetLocalScale(copy->localScale() * FootprintScale());
}

void BuildingBase::PlayBuildingAnimation(const engine::TemplateRef& templ) {
    engine::SceneObject* model = buildGo.Get();
    if (templ.empty() || !model) return;
    engine::SceneObject* copy = engine::Templates::Instantiate(templ.path, nullptr);
    if (!copy) {
        engine::Log::Error("实例化失败: " + templ.path);
        return;
    }
    // The model is hung under this node, so a template lacking it cannot be used; the copy is
    // dropped before any building state changes.
    engine::SceneObject* root = copy->Find("Root");
    if (!root) {
        engine::Log::Error("建筑动画模板里没有名为Root的物体: " + templ.path);
        engine::DestroyImmediate(copy);
        return;
    }
    // One animation at a time: a running one gives its model back first.
    if (AnimationGO) OnTimelineEnd();
    AnimationGO = copy;
    copy->SetParent(&sceneObject(), false);
    // The model's position is read after any earlier animation has ended, since under the old root
    // it would be relative to that root. The copy takes over the height and the model sits at zero
    // inside it.
    copy->SetLocalPosition(model->localPosition());
    model->SetParent(root, false);
    model->SetLocalPosition({0, 0, 0});
    engine::Director* player = copy->GetComponentInChildren<engine::Director>(true);
    // With no director nothing would report the end, so the model is given back at once.
    if (!player) {
        OnTimelineEnd();
        return;
    }
    // The callback can outlive the building, so it holds a reference it can test instead of a bare
    // pointer. It is added before Play so that the end cannot be missed.
    const engine::Ref<BuildingBase> self(this);
    player->AddStopped([self](engine::Director&) {
        if (BuildingBase* b = self.Get()) b->OnTimelineEnd();
    });
    player->Play();
}

void BuildingBase::OnTimelineEnd() {
    engine::SceneObject* anim = AnimationGO.Get();
    if (!anim) return;
    // The model leaves the copy before the copy is destroyed, or it would go with it as a child.
    // Back under the building, it passes the parent test in UpdateBuildingGOPosition and gets its
    // height again.
    if (engine::SceneObject* model = buildGo.Get()) model->SetParent(&sceneObject(), false);
    AnimationGO = nullptr;
    engine::Destroy(anim);
    UpdateBuildingGOPosition();
}

// Can be called again whenever damage, operability or the global switch may have changed: an
// existing button is reused and only shown or hidden.
void BuildingBase::TryShowFixUI() {
    BuildMgr& mgr = BuildMgr::GetInstance();
    if (mgr.DamagedEventEnable && IsDamaged && mgr.CheckBuildingOperability(this)) {
        if (engine::SceneObject* fix = UIFixGO.Get()) {
            fix->SetActive(true);
            return;
        }
        engine::SceneObject* target = buildGo ? buildGo->Find("Root") : nullptr;
        const engine::Ref<BuildingBase> self(this);
        UIFixGO = UIMgr::GetInstance().LoadSingleBtn(
            "UIPrefab/Btn_fix_common", target ? target : &sceneObject(), [self] {
                BuildingBase* b = self.Get();
                return b && BuildMgr::GetInstance().HandleFixDamagedBuilding(b);
            });
        return;
    }
    if (engine::SceneObject* fix = UIFixGO.Get()) fix->SetActive(false);
}

// The damage flag falls before the events run, so whatever they trigger already sees a repaired
// building. The damaged model stays visible until the timer calls FixDelayComplete, which rebuilds
// it.
void BuildingBase::HandleFix() {
    IsDamaged = false;
    // A repair from a grid event leaves the button up; a click on it then would pay again.
    if (engine::SceneObject* fix = UIFixGO.Get()) fix->SetActive(false);
    DispatchFixEvents();
    HexMapStat::OnFixBuilding(BuildType);
    const HexGameStarter* starter = HexGameStarter::GetInstance();
    if (starter) PlayFootprintEffect(starter->BuildingFixEffect);
    // On a game-time timer; a building gone by then is not touched.
    const engine::Ref<BuildingBase> self(this);
    // Drops a pending swap, so that at most one timer is waiting for this building.
    TimerMgr::GetInstance().UnRegisterUpdateEvent(m_fixTimer);
    m_fixTimer =
        TimerMgr::GetInstance().RegisterUpdateEvent(starter ? starter->FixDelay : 0, [self] {
            if (BuildingBase* b = self.Get()) b->FixDelayComplete();
        });
}

void BuildingBase::DispatchFixEvents() {
    const auto* fix = FixEntry(BuildType, curLevel);
    if (!fix) return;
    // Events and cell are copied because an event may change or remove this building; the loop
    // then touches no member.
    const auto events = fix->Events;
    const engine::Int2 cell = GridPos;
    for (int id : events)
        Link<GridEventRunner>::Get().DoEvent(cell, id);
}

void BuildingBase::FixDelayComplete() {
    m_fixTimer = -1;
    UpdateBuildingGO();
}

void BuildingBase::Destroy() {
    if (engine::SceneObject* model = buildGo.Get()) engine::Destroy(model);
    buildGo = nullptr;
    OnGridPosChanged = nullptr;
}

}  // namespace game
