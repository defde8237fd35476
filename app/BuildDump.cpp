/*
 * Builds JSON snapshots of the placed buildings, the building being dragged, the visible grid
 * masks and the placement preview. Each section function reads the game's manager singletons when
 * it is called and returns a new tree, so nothing is kept between calls. Where there is no drag or
 * preview, the section is a JSON null rather than an empty table.
 */
#include "app/BuildDump.h"

#include "app/DumpValue.h"
#include "engine/scene/SceneObject.h"
#include "game/buildings/BuildMgr.h"
#include "game/buildings/BuildingBase.h"
#include "game/buildings/BuildingProduce.h"
#include "game/buildings/PreBuildMgr.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/ui/CommonBuildingUI.h"

namespace app {

using engine::json::Node;
using engine::json::NodePtr;

namespace {

NodePtr Pos(engine::Int2 p) {
    return Node::NewArray({Node::NewInt(p.x), Node::NewInt(p.y)});
}

// A template so that the mask containers of both managers can pass through the same code; an
// element needs only a `maskGo` handle and a `status`.
template <class Masks>
void AddMasks(const NodePtr& out, const Masks& masks, engine::Vec3 rootOffset) {
    (void)rootOffset;
    static constexpr const char* kNames[] = {"green", "red", "blue"};
    for (const auto& m : masks) {
        const engine::SceneObject* go = m.maskGo.Get();
        // Masks whose object is gone or inactive are left out, so the array can be shorter than
        // the container and its indices do not match.
        if (!go || !go->activeSelf()) continue;
        const auto entry = Node::NewTable();
        entry->Set("pos", Pos(game::Hex_MapMgr::GetGridPosByPlanePos(go->localPosition())));
        // The status is used as an index, so it must convert to 0, 1 or 2; 1 gives "red".
        entry->Set("status", Node::NewString(kNames[static_cast<int>(m.status)]));
        out->Add(entry);
    }
}

}  // namespace

NodePtr BuildingsSection() {
    const auto section = Node::NewArray();
    for (const game::BuildingBase* b : game::BuildMgr::GetInstance().AllBuildings()) {
        const auto entry = Node::NewTable();
        entry->Set("uid", Node::NewInt(b->UID));
        entry->Set("type", Node::NewInt(b->BuildType));
        entry->Set("level", Node::NewInt(b->curLevel));
        entry->Set("damaged", b->IsDamaged);
        entry->Set("pos", Pos(b->GridPos));
        entry->Set("corner", Node::NewInt(b->curGridIndex));
        const engine::SceneObject* fix = b->UIFixGO.Get();
        // "none" means the handle yields no object, while "hidden" means the object exists but is
        // inactive.
        entry->Set("fixButton", Node::NewString(!fix                ? "none"
                                                : fix->activeSelf() ? "shown"
                                                                    : "hidden"));
        const auto ready = Node::NewTable();
        // Table keys are strings, so an amount of 20 for type 3 becomes "3": 20. A building
        // without the component keeps an empty table.
        if (const auto* produce = b->GetComponent<game::BuildingProduce>())
            for (const auto& [type, amount] : produce->Ready())
                ready->Set(std::to_string(type), Node::NewInt(amount));
        entry->Set("ready", ready);
        section->Add(entry);
    }
    return section;
}

NodePtr DragSection() {
    const game::BuildingBase* b = game::BuildMgr::GetInstance().BuildingDragging.Get();
    if (!b) return Node::NewNull();
    const auto entry = Node::NewTable();
    entry->Set("uid", Node::NewInt(b->UID));
    entry->Set("pos", Pos(b->GridPos));
    entry->Set("corner", Node::NewInt(b->curGridIndex));
    return entry;
}

NodePtr MasksSection() {
    const auto section = Node::NewArray();
    // Both calls append to one array, the building manager's masks first; the entries do not say
    // which manager they came from.
    AddMasks(section, game::BuildMgr::GetInstance().GridMasks, {});
    AddMasks(section, game::PreBuildMgr::GetInstance().GridMasks, {});
    return section;
}

NodePtr PreviewSection() {
    const game::PreBuildMgr& pre = game::PreBuildMgr::GetInstance();
    const game::BuildingBase* b = pre.curPreBuild.Get();
    // The flag and a living building are both required, because either can be missing without the
    // other.
    if (!pre.isPreBuild || !b) return Node::NewNull();
    const auto entry = Node::NewTable();
    entry->Set("type", Node::NewInt(b->BuildType));
    entry->Set("level", Node::NewInt(b->curLevel));
    entry->Set("pos", Pos(b->GridPos));
    entry->Set("corner", Node::NewInt(b->curGridIndex));
    const game::CommonBuildingUI* ui = pre.buildUI.Get();
    entry->Set("confirmEnabled", ui && ui->ConfirmEnabled());
    return entry;
}

}  // namespace app
