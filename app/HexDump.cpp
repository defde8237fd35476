/*
 * Builds JSON trees that describe the state of the running hex map. Each section reads the game's
 * manager singletons, copies what it needs into new nodes and leaves the game unchanged. The
 * sections do not depend on one another and can be built in any order. Where there is nothing to
 * show, the lists come out empty and the player section is null.
 */
#include "app/HexDump.h"

#include "app/DumpValue.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/buildings/BuildMgr.h"
#include "game/config/CsvGridItemConfig.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvMapInfoConfig.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/GridItemBase.h"
#include "game/hexmap/HexGrid.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/hexmap/PlayerMgr.h"

namespace app {
namespace {

using engine::json::Node;
using engine::json::NodePtr;

// A vector as a list of three numbers in the order x, y, z.
NodePtr Point(engine::Vec3 v) {
    return Node::NewArray({DumpNumber(v.x), DumpNumber(v.y), DumpNumber(v.z)});
}

}  // namespace

// Walks the rows of the map table instead of the map itself, so the cells come out in the table's
// order. Without the table the list is empty.
NodePtr CellsSection() {
    const NodePtr cells = Node::NewArray();
    const auto* table = CsvHelper::CsvManager::GetInstance().GetCsv<CsvHelper::CsvMapInfoConfig>(
        CsvHelper::eCsvType::MapInfoConfig);
    if (!table) return cells;
    const game::Hex_MapMgr& map = game::Hex_MapMgr::GetInstance();
    for (const auto& [key, row] : table->GetAllData()) {
        const game::HexGrid* grid = map.GetGridByGridId({row.PosX, row.PosY});
        // A row whose position has no cell in the map is left out, so the list can be shorter than
        // the table.
        if (!grid) continue;
        const NodePtr cell = Node::NewTable();
        cell->Set("pos", DumpCell(grid->GridPos));
        cell->Set("type", Node::NewInt(grid->GridType));
        cell->Set("ground", Node::NewInt(static_cast<int>(grid->GroundStatus)));
        cell->Set("cloud", Node::NewInt(static_cast<int>(grid->CloudStatus)));
        cell->Set("playingAnimation", Node::NewBool(grid->PlayingAnimation));
        cell->Set("groundRes", Node::NewString(grid->curGroundRes.str()));
        cell->Set("cloudRes", Node::NewString(grid->curCloudRes.str()));
        cell->Set("offset", DumpNumber(grid->GroundOffset));
        cells->Add(cell);
    }
    return cells;
}

NodePtr ActorsSection() {
    const NodePtr actors = Node::NewArray();
    for (const game::ActorBase* actor : game::Hex_MapMgr::GetInstance().AllActors()) {
        const NodePtr a = Node::NewTable();
        // The kind rests on this cast alone: an actor that is not a GridItemBase is written as a
        // building.
        const bool item = dynamic_cast<const game::GridItemBase*>(actor) != nullptr;
        a->Set("kind", Node::NewString(item ? "item" : "building"));
        a->Set("pos", DumpCell(actor->GridPos));
        const NodePtr area = Node::NewArray();
        for (engine::Int2 pos : actor->GetArea())
            area->Add(DumpCell(pos));
        a->Set("area", area);
        actors->Add(a);
    }
    return actors;
}

// Goes over the same actors as ActorsSection but keeps only the grid items, in the same order,
// with details that other actors lack.
NodePtr ItemsSection() {
    const NodePtr items = Node::NewArray();
    for (const game::ActorBase* actor : game::Hex_MapMgr::GetInstance().AllActors()) {
        const auto* item = dynamic_cast<const game::GridItemBase*>(actor);
        if (!item) continue;
        const NodePtr i = Node::NewTable();
        // An item without a config row is still listed, with id 0.
        i->Set("id", Node::NewInt(item->Config() ? item->Config()->Index : 0));
        i->Set("pos", DumpCell(item->GridPos));
        i->Set("picking", Node::NewBool(item->Picking()));
        items->Add(i);
    }
    return items;
}

NodePtr PlayerSection() {
    const NodePtr player = Node::NewTable();
    const engine::SceneObject* marker = game::PlayerMgr::GetInstance().Player();
    // Null tells "no player on the map" apart from a player with empty values; the table made
    // above is dropped.
    if (!marker) return Node::NewNull();
    player->Set("pos", Point(marker->position()));
    float yaw = marker->rotation().EulerAngles().y;
    // Negative angles are moved up by a full turn, so -90 is written as 270 and one heading does
    // not appear under two signs.
    if (yaw < 0) yaw += 360;
    player->Set("rotationY", DumpNumber(yaw));
    player->Set("visible", Node::NewBool(marker->activeSelf()));
    const auto* animator = marker->GetComponentInChildren<engine::Animator>(true);
    // A marker without an animator gives an empty state, so the key is present either way.
    player->Set("state", Node::NewString(animator ? animator->currentState() : ""));
    return player;
}

// Gathers flags that live in three managers into one flat table.
NodePtr SwitchesSection() {
    const game::Hex_MapMgr& map = game::Hex_MapMgr::GetInstance();
    const NodePtr switches = Node::NewTable();
    switches->Set("groundEvents", Node::NewBool(map.GroundEventEnable));
    switches->Set("cloudEvents", Node::NewBool(map.CloudEventEnable));
    switches->Set("damagedEvents", Node::NewBool(game::BuildMgr::GetInstance().DamagedEventEnable));
    switches->Set("cameraDrag", Node::NewBool(game::CameraMgr::GetInstance().DragEnable));
    return switches;
}

}  // namespace app
