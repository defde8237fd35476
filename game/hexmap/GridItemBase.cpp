#include "game/hexmap/GridItemBase.h"

#include "engine/assets/Templates.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/config/CsvGridItemConfig.h"
#include "game/events/GridEventMgr.h"
#include "game/frame/HexGameStarter.h"
#include "game/frame/TimerMgr.h"
#include "game/hexmap/Hex_MapMgr.h"

namespace game {

void GridItemBase::SetGridPos(engine::Int2 gridPos) {
    GridPos = gridPos;
    OnGridPosChanged();
}

void GridItemBase::OnGridPosChanged() {
    sceneObject().SetPosition(Hex_MapMgr::Grid2WorldPos(GridPos));
}

void GridItemBase::Pick() {
    if (picking) return;
    picking = true;
    if (config) {
        // The events keep the cell the item had when it was picked: the item may be gone
        // by the time they fire.
        const engine::Int2 at = GridPos;
        for (const auto& entry : config->EventParams) {
            const int eventId = entry.eventId;
            TimerMgr::GetInstance().RegisterUpdateEvent(entry.delayTime, [at, eventId] {
                GridEventMgr::GetInstance().DoEvent(at, eventId);
            });
        }
    }
    HexGameStarter* starter = HexGameStarter::GetInstance();
    if (!starter || starter->PrefabPickItem.empty()) return;
    engine::SceneObject* self = &sceneObject();
    engine::SceneObject* anim =
        engine::Templates::Instantiate(starter->PrefabPickItem.path, self->parent());
    if (!anim) return;
    goAnim = anim;
    anim->SetLocalPosition(self->localPosition());
    if (engine::SceneObject* carrier = anim->Find("Root")) {
        self->SetParent(carrier, false);
        self->SetLocalPosition({0, 0, 0});
    }
}

void GridItemBase::OnPickComplete() {
    Hex_MapMgr::GetInstance().RemoveActor(this);
}

void GridItemBase::OnRemove() {
    if (auto* anim = goAnim.Get()) engine::Destroy(anim);
}

}  // namespace game
