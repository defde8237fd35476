/*
 * Puts the scene's player marker on a hex cell or on the border between two cells. Init takes the
 * marker from HexGameStarter, so it has to run before the other methods; without a marker they
 * return and change nothing. OnMaskClear reads cell states and occupants from Hex_MapMgr but
 * changes only the marker.
 */
#include "game/hexmap/PlayerMgr.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/HexGameStarter.h"
#include "game/hexmap/HexGrid.h"
#include "game/hexmap/Hex_MapMgr.h"

namespace game {

void PlayerMgr::Init() {
    HexGameStarter* starter = HexGameStarter::GetInstance();
    player = starter ? starter->Player.Get() : nullptr;
}

void PlayerMgr::MoveToGrid(engine::Int2 gridPos, int rotation) {
    engine::SceneObject* marker = player.Get();
    if (!marker) return;
    marker->SetPosition(Hex_MapMgr::Grid2WorldPos(gridPos));
    marker->SetLocalEulerAngles({0, static_cast<float>(rotation), 0});
}

void PlayerMgr::SetVisible(bool visible) {
    if (engine::SceneObject* marker = player.Get()) marker->SetActive(visible);
}

void PlayerMgr::OnMaskClear(engine::Int2 gridPos) {
    engine::SceneObject* marker = player.Get();
    if (!marker) return;
    Hex_MapMgr& map = Hex_MapMgr::GetInstance();
    // Starts at 1 because Build7Offsets[0] is the cell itself; the first neighbour in table order
    // that qualifies ends the search.
    for (size_t i = 1; i < Hex_MapMgr::Build7Offsets.size(); ++i) {
        const engine::Int2 at = gridPos + Hex_MapMgr::Build7Offsets[i];
        const HexGrid* n = map.GetGridByGridId(at);
        using CsvHelper::eGroundStatus;
        if (!n || n->CloudStatus != CsvHelper::eCloudStatus::NoMask ||
            (n->GroundStatus != eGroundStatus::Normal &&
             n->GroundStatus != eGroundStatus::HalfDirty) ||
            map.GetActorByGridPos(at))
            continue;
        const engine::Vec3 target = Hex_MapMgr::Grid2WorldPos(gridPos);
        const engine::Vec3 from = Hex_MapMgr::Grid2WorldPos(at);
        marker->SetPosition((target + from) * 0.5f);
        const engine::Vec3 facing = target - from;
        // x goes before z in atan2, so yaw 0 faces +z and a target straight along +x gives 90
        // degrees.
        marker->SetRotation(
            engine::Quat::Euler({0, std::atan2(facing.x, facing.z) * engine::kRad2Deg, 0}));
        if (auto* animator = marker->GetComponentInChildren<engine::Animator>(true))
            animator->Play("shoot");
        return;
    }
}

}  // namespace game
