/*
 * Holds one map cell's ground and cloud state and shows the models that match it. InitFromGridData
 * takes the state from a map record, and the Reload methods turn each status into a template path
 * through the resource row of the cell's type. Later changes store the new status first, because
 * the reloads read it from the members. Ground that gets cleaner can play a timeline, and its new
 * model then waits for OnGroundTimelineEnd; other changes swap the model at once.
 */
#include "game/hexmap/HexGrid.h"

#include "engine/anim/Tween.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/Director.h"
#include "game/config/CsvGridResConfig.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvMapInfoConfig.h"
#include "game/frame/HexGameStarter.h"
#include "game/frame/TimerMgr.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/HexMapStat.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/hexmap/PlayerMgr.h"
#include "game/hexmap/ResolutionMgr.h"
#include "game/presentation/SLG_Layers.h"

namespace game {
namespace {

// A path of a resource row by state value; states outside the row read as no model.
template <size_t N>
const std::string& PathAt(const std::array<std::string, N>& paths, int state) {
    // Static because a reference to it is returned. With three paths, states 0 to 2 pick one,
    // while -1 and 3 give this empty string.
    static const std::string none;
    return state >= 0 && static_cast<size_t>(state) < N ? paths[static_cast<size_t>(state)] : none;
}

}  // namespace

void HexGrid::InitFromGridData(const CsvHelper::CsvMapData& mapData) {
    ConfigData = &mapData;
    // ConfigData is a plain pointer into the map table, so the hold keeps that table alive with
    // the cell.
    m_configHold = CsvHelper::CsvManager::GetInstance().Hold(CsvHelper::eCsvType::MapInfoConfig);
    GridPos = {mapData.PosX, mapData.PosY};
    // Comes before LoadResource because it draws GroundOffset, which sets the height of the ground
    // model.
    OnGridPosChanged();
    CloudStatus = mapData.CloudStatus;
    GroundStatus = mapData.GroundStatus;
    GridType = mapData.GridType;
    PlayingAnimation = false;
    LoadResource();
}

void HexGrid::NormalizeGridPos() {
    // Going from position to cell and back snaps the object to its cell; it also draws a new
    // GroundOffset.
    GridPos = HexGameStarter::NormalizePos(sceneObject().position());
    OnGridPosChanged();
}

float HexGrid::OffsetForDraw(float v) const {
    // The tests run from the top band down, so the first match wins. If randomMax were 1 and
    // randomFactor 0.1, 0.95 would give 0.1, 0.85 give 0.051, 0.75 give -0.05, 0.65 give -0.1, and
    // 0.3 give 0.
    if (v > randomMax - randomFactor) return 0.1f;
    if (v > randomMax - 2 * randomFactor) return 0.051f;
    if (v > randomMax - 3 * randomFactor) return -0.05f;
    if (v > randomMax - 4 * randomFactor) return -0.1f;
    return 0;
}

void HexGrid::OnGridPosChanged() {
    sceneObject().SetPosition(Hex_MapMgr::Grid2WorldPos(GridPos));
    // From the one seeded source, so one seed always gives the same map. The closed range
    // [0, randomMax]: the top value has the same weight as any other of the 2^24 steps.
    const float v = static_cast<float>(engine::Random::NextU64() % ((1u << 24) + 1)) /
                    static_cast<float>(1u << 24) * randomMax;
    // A float holds every integer up to 2^24 exactly, so no step is lost before scaling; a draw of
    // 2^23 gives half of randomMax.
    GroundOffset = OffsetForDraw(v);
}

const CsvHelper::CsvGridData* HexGrid::ResourceRow() const {
    const auto* table = CsvHelper::CsvManager::GetInstance().GetCsv<CsvHelper::CsvGridResConfig>(
        CsvHelper::eCsvType::GridResConfig);
    // Callers treat a null row like an empty path, which removes the model.
    return table ? table->GetData(GridType) : nullptr;
}

engine::Vec3 HexGrid::CalcCloudLocalPos() const {
    const engine::Vec3 f = CameraMgr::GetInstance().CamForward;
    // Slides back along the view direction until y equals CloudHeight, so the orthographic camera
    // still sees the cloud over its cell. A forward of (0, -0.8, 0.6) and a height of 4 give a
    // factor of -5 and (0, 4, -3). The forward's y must not be 0.
    return f * (CloudHeight / f.y);
}

void HexGrid::PlayShakeCloud(engine::Vec3 direction) {
    engine::SceneObject* root = CloudRoot.Get();
    if (!root) return;
    // A shake still running is dropped and the root put back at rest, so two shakes never pull on
    // it together.
    shakeSeq.Kill();
    const engine::Vec3 base = CalcCloudLocalPos();
    root->SetLocalPosition(base);
    shakeSeq = engine::Tweens::NewSequence(root);
    // The direction's length does not matter: the cloud goes out 0.2 units in 0.08 and returns in
    // 0.12.
    shakeSeq.Append(engine::Tweens::MoveLocal(root, base + direction.Normalized() * 0.2f, 0.08f))
        .Append(engine::Tweens::MoveLocal(root, base, 0.12f));
}

void HexGrid::ChangeGroundStatus(int targetStatus) {
    const eGroundStatus old = GroundStatus;
    const auto target = static_cast<eGroundStatus>(targetStatus);
    if (target == old) return;
    GroundStatus = target;
    Hex_MapMgr& map = Hex_MapMgr::GetInstance();
    HexGameStarter* starter = HexGameStarter::GetInstance();
    static const engine::TemplateRef none;
    // A higher status is dirtier and shows without an animation.
    if (target > old) {
        ReloadGround();
    } else if (target == eGroundStatus::HalfDirty) {
        PlayGroundDirtyAnimation(starter ? starter->PrefabWashGrid : none);
    } else if (target == eGroundStatus::Normal) {
        PlayGroundDirtyAnimation(starter ? starter->PrefabClearGrid : none);
        HexMapStat::TrackFacebookEvent(TovoGame::StatEvent::GREENING_X_Y, GridPos);
    } else {
        // Below Normal: no state the tables know; the model follows like a dirtier one.
        ReloadGround();
    }
    // The map gets the real old and new status here. A timeline's end reports again with both
    // equal; if the animation cannot start, that report comes before this one.
    map.OnGridGroundStateChanged(this, old, target);
}

void HexGrid::ChangeCloudStatus(int targetStatus) {
    const auto target = static_cast<eCloudStatus>(targetStatus);
    // NoMask is final here: a cleared cell takes no cloud back, so OnMaskClear cannot run twice
    // through this method.
    if (target == CloudStatus || CloudStatus == eCloudStatus::NoMask) return;
    CloudStatus = target;
    ReloadCloud();
    if (target == eCloudStatus::NoMask) OnMaskClear();
}

void HexGrid::OnMaskClear() {
    HexMapStat::TrackFacebookEvent(TovoGame::StatEvent::CLOUD_CLEAR_X_Y, GridPos);
    PlayerMgr::GetInstance().OnMaskClear(GridPos);
}

void HexGrid::PlayGroundDirtyAnimation(const engine::TemplateRef& animation) {
    if (animation.empty()) {
        ReloadGround();
        return;
    }
    // The old ground model stays in place while this is set, as ReloadGround runs only at the end.
    PlayingAnimation = true;
    engine::SceneObject* copy = engine::Templates::Instantiate(animation.path, &sceneObject());
    if (!copy) {
        // The loader named the path. Nothing could ever end the animation: the cell would
        // ignore taps for good, so the new ground shows at once instead.
        OnGroundTimelineEnd(nullptr);
        return;
    }
    // The same offset as the ground model, so the height does not jump when the two are swapped.
    copy->SetLocalPosition({0, GroundOffset, 0});
    WatchTimeline(copy);
}

void HexGrid::WatchTimeline(engine::SceneObject* copy) {
    engine::Director* director = copy->GetComponentInChildren<engine::Director>(true);
    if (!director) {
        // Nothing would ever end it and the cell would ignore taps for good.
        engine::Log::Error("HexGrid " + GridPos.ToString() + ": animation " + copy->name() +
                           " has no timeline player to end it; the new ground shows at once");
        OnGroundTimelineEnd(copy);
        return;
    }
    // Either callback may outlive the cell or the copy, so both are held as references and
    // checked. The first call starts destroying the copy, which makes the second do nothing.
    const engine::Ref<HexGrid> self(this);
    const engine::Ref<engine::SceneObject> copyRef(copy);
    // Whichever comes first ends it, once.
    const auto end = [self, copyRef] {
        engine::SceneObject* c = copyRef.Get();
        if (HexGrid* grid = self.Get(); grid && c && !c->IsDestroying())
            grid->OnGroundTimelineEnd(c);  // the whole copy goes, not only the player's object
    };
    director->AddStopped([end](engine::Director&) { end(); });
    // A player that holds or loops never stops: the animation ends at its duration instead.
    if (director->wrapMode != engine::Director::WrapMode::None)
        TimerMgr::GetInstance().RegisterUpdateEvent(director->duration, end);
}

void HexGrid::OnGroundTimelineEnd(engine::SceneObject* player) {
    // Cleared before the map is told, so its handlers find the cell idle.
    PlayingAnimation = false;
    if (player) engine::Destroy(player);
    Hex_MapMgr::GetInstance().OnGridGroundStateChanged(this, GroundStatus, GroundStatus);
    // Uses the status of this moment, so a change made during the animation shows its latest
    // model.
    ReloadGround();
}

void HexGrid::LoadResource() {
    if (!ConfigData) return;
    ReloadGround();
    ReloadCloud();
}

void HexGrid::ReloadGround() {
    const CsvHelper::CsvGridData* row = ResourceRow();
    static const std::string none;
    const std::string& path =
        row ? PathAt(row->GroundResArr, static_cast<int>(GroundStatus)) : none;
    // Statuses that share a path keep the model they have.
    if (path == curGroundRes) return;
    if (auto* old = GroundGo.Get()) engine::Destroy(old);
    GroundGo.Reset();
    // Stored before loading, so a template that fails is not tried again until the path changes.
    curGroundRes = engine::SharedName::Intern(path);
    if (path.empty()) return;
    engine::SceneObject* model = engine::Templates::Instantiate(path, &sceneObject());
    if (!model) return;
    model->SetLocalPosition({0, GroundOffset, 0});
    ResolutionMgr::SetLayer(model, SLG_Grid, true);
    GroundGo = model;
}

void HexGrid::ReloadCloud() {
    const CsvHelper::CsvGridData* row = ResourceRow();
    static const std::string none;
    const std::string& path = row ? PathAt(row->CloudResArr, static_cast<int>(CloudStatus)) : none;
    if (path == curCloudRes) return;
    // Made only once a cloud path is needed, so a cell that never had one has no root and
    // PlayShakeCloud skips it. The root carries the height offset and the shake, and stays when
    // models change.
    if (!CloudRoot) {
        static const engine::SharedName name = engine::SharedName::Intern("CloudRoot");
        engine::SceneObject* root = engine::SceneObject::Create(name, &sceneObject());
        root->SetLocalPosition(CalcCloudLocalPos());
        CloudRoot = root;
    }
    if (auto* old = CloudGo.Get()) engine::Destroy(old);
    CloudGo.Reset();
    curCloudRes = engine::SharedName::Intern(path);
    if (path.empty()) return;
    engine::SceneObject* model = engine::Templates::Instantiate(path, CloudRoot.Get());
    if (!model) return;
    // Zero because the root already holds the offset towards the camera.
    model->SetLocalPosition({0, 0, 0});
    CloudGo = model;
}

}  // namespace game
