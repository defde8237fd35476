/*
 * Captures the city as one JSON table: grid size, cell contents, the optional overlay, the
 * buildings and the open widgets. The ground decides whether there is a city to report, the
 * manager supplies the grid data, and scene searches supply the buildings and widgets. Objects
 * already being destroyed are treated as gone throughout.
 */
#include "app/CityDump.h"

#include "app/DumpValue.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/city/SLG_GameMgr.h"
#include "game/city/SLG_Ground.h"
#include "game/city/SceneEventListener2.h"
#include "game/ui/CommonBuildingUI.h"

namespace app {

using engine::json::Node;
using engine::json::NodePtr;

NodePtr CitySection() {
    const game::SLG_Ground* ground = game::SLG_Ground::instance.Get();
    if (!ground || ground->sceneObject().IsDestroying()) return Node::NewNull();
    const game::SLG_GameMgr& mgr = game::SLG_GameMgr::GetInstance();
    const NodePtr city = Node::NewTable();
    const NodePtr size = Node::NewArray();
    size->Add(Node::NewInt(mgr.m_width));
    size->Add(Node::NewInt(mgr.m_height));
    city->Set("size", size);
    std::string cells;
    cells.reserve(mgr.CellData.size());
    // One character per cell, in the order of `CellData`: a cell value of 2 appends '2'. Only
    // values 0 to 9 come out as digits.
    for (const auto c : mgr.CellData)
        cells += static_cast<char>('0' + static_cast<int>(c));
    city->Set("cells", Node::NewString(cells));
    // When shown, the overlay string has one character per cell, so index i refers to the same
    // cell as in `cells`. Null tells a hidden overlay from one filled with zeros.
    if (mgr.OverlayShown()) {
        std::string overlay;
        overlay.reserve(mgr.CellData.size());
        for (size_t i = 0; i < mgr.CellData.size(); ++i)
            overlay += static_cast<char>('0' + mgr.OverlayKind(static_cast<int>(i)));
        city->Set("overlay", Node::NewString(overlay));
    } else {
        city->Set("overlay", Node::NewNull());
    }
    const NodePtr buildings = Node::NewArray();
    for (const auto* l : engine::SceneManager::FindObjectsOfType<game::SceneEventListener2>(true)) {
        if (l->sceneObject().IsDestroying()) continue;
        const NodePtr b = Node::NewTable();
        b->Set("id", Node::NewInt(l->BuildingId));
        b->Set("name", Node::NewString(l->sceneObject().name()));
        const NodePtr center = Node::NewArray();
        // The centre is written with `DumpNumber` and the size below as integers.
        center->Add(DumpNumber(l->CenterPos.x));
        center->Add(DumpNumber(l->CenterPos.y));
        b->Set("center", center);
        const NodePtr footprint = Node::NewArray();
        footprint->Add(Node::NewInt(l->xSize));
        footprint->Add(Node::NewInt(l->ySize));
        b->Set("size", footprint);
        b->Set("operation", Node::NewInt(static_cast<int>(l->curOperation)));
        // The listeners come from the scene, not from the manager, so a building standing there
        // without being registered is still listed, with false here.
        b->Set("registered", Node::NewBool(mgr.IsRegistered(&l->sceneObject())));
        buildings->Add(b);
    }
    city->Set("buildings", buildings);
    const NodePtr widgets = Node::NewArray();
    for (const auto* w : engine::SceneManager::FindObjectsOfType<game::CommonBuildingUI>(true))
        if (!w->sceneObject().IsDestroying())
            widgets->Add(Node::NewString(w->sceneObject().name()));
    city->Set("widgets", widgets);
    return city;
}

}  // namespace app
