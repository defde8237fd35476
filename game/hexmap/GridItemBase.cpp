#include "game/hexmap/GridItemBase.h"

#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/Director.h"
#include "game/config/CsvGridItemConfig.h"
#include "game/frame/HexGameStarter.h"
#include "game/frame/Link.h"
#include "game/frame/TimerMgr.h"
#include "game/hexmap/GridEventRunner.h"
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
                Link<GridEventRunner>::Get().DoEvent(at, eventId);
            });
        }
    }
    HexGameStarter* starter = HexGameStarter::GetInstance();
    engine::SceneObject* self = &sceneObject();
    engine::SceneObject* anim =
        starter && !starter->PrefabPickItem.empty()
            ? engine::Templates::Instantiate(starter->PrefabPickItem.path, self->parent())
            : nullptr;
    if (!anim) {
        // No pick animation to carry it: picked up at once.
        OnPickComplete();
        return;
    }
    goAnim = anim;
    anim->SetLocalPosition(self->localPosition());
    engine::Director* director = anim->GetComponent<engine::Director>();
    engine::SceneObject* carrier = anim->Find("Root");
    if (!director || !carrier) {
        // Nothing would end it, and the item would sit on its cell for good.
        engine::Log::Error("GridItemBase " + GridPos.ToString() + ": pick animation " +
                           anim->name() +
                           " needs a timeline player on its root and a child "
                           "named \"Root\"; the item is picked up at once");
        engine::Destroy(anim);
        goAnim.Reset();
        OnPickComplete();
        return;
    }
    const engine::Ref<GridItemBase> item(this);
    director->AddStopped([item](engine::Director&) {
        if (GridItemBase* picked = item.Get()) picked->OnPickComplete();
    });
    self->SetParent(carrier, false);
    self->SetLocalPosition({0, 0, 0});
    director->Play();
}

void GridItemBase::OnPickComplete() {
    Hex_MapMgr::GetInstance().RemoveActor(this);
}

void GridItemBase::OnRemove() {
    // Without a pick animation carrying it, the item's own object goes: an item taken off
    // the map must not stay in view.
    if (auto* anim = goAnim.Get()) {
        engine::Destroy(anim);
    } else {
        engine::Destroy(&sceneObject());
    }
}

}  // namespace game
