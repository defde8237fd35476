/*
 * Places copies of effect templates on cells and keeps their records by id until a timer or a
 * caller ends them. PlayEffect builds the record, starts its timer, may hang the cell's actor
 * under the copy, and registers the record. The timer leads through onWillDestory to
 * DestoryEffect, which unregisters the record, returns the actor and only then destroys the copy.
 */
#include "game/hexmap/EffectMgr.h"

#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/config/CsvAnimeEventConfig.h"
#include "game/frame/HexGameStarter.h"
#include "game/frame/Link.h"
#include "game/frame/TimerMgr.h"
#include "game/hexmap/ActorBase.h"
#include "game/hexmap/GridEventRunner.h"
#include "game/hexmap/Hex_MapMgr.h"

namespace game {

EffectData::EffectData(const std::string& templatePath, engine::Vec3 position, int id)
    : UID(id), path(templatePath) {
    engine::SceneObject* copy = engine::Templates::Instantiate(templatePath);
    if (copy) copy->SetPosition(position);
    effectObj = copy;
}

void EffectData::SetDestoryTime(float time) {
    if (time < 0) return;
    // The timer captures the id, not the object, which may be freed before it fires.
    const int uid = UID;
    TimerMgr::GetInstance().RegisterUpdateEvent(time, [uid] {
        EffectMgr& mgr = EffectMgr::GetInstance();
        // Looked up by id: a new start-up may have dropped the effect meanwhile.
        if (auto it = mgr.allEffecDic.find(uid); it != mgr.allEffecDic.end())
            it->second->onWillDestory();
    });
}

void EffectData::onWillDestory() {
    EffectMgr::GetInstance().DestoryEffect(this);
}

void EffectData::Destory() {
    if (engine::SceneObject* obj = effectObj.Get()) engine::Destroy(obj);
    effectObj = nullptr;
}

void EffectMgr::Init() {
    // Only the records go here. curUID keeps counting, so a timer started earlier cannot hit a
    // newer effect.
    allEffecDic.clear();
}

void EffectMgr::PlayAnimeEvent(const CsvHelper::CsvAnimeData& eventData, engine::Int2 gridPos) {
    PlayEffect(eventData.ResPath, gridPos, eventData.DestroyTime, eventData.EffectGridItem);
    for (const CsvHelper::AnimeEventPair& e : eventData.EventParams) {
        const int eventId = e.eventId;
        // Each event runs on its own timer from this call, whether or not the effect still plays:
        // delays of 0.5 and 2 run side by side. Copies of the cell and id free it from eventData.
        TimerMgr::GetInstance().RegisterUpdateEvent(e.delayTime, [gridPos, eventId] {
            Link<GridEventRunner>::Get().DoEvent(gridPos, eventId);
        });
    }
}

EffectData* EffectMgr::PlayEffect(const std::string& path, engine::Int2 gridPos, float destoryTime,
                                  bool EffectGridItem) {
    const Hex_MapMgr& map = Hex_MapMgr::GetInstance();
    const engine::Vec3 w = Hex_MapMgr::Grid2WorldPos(gridPos);
    const engine::Vec3 position{w.x, map.GetGridHeight(gridPos), w.z};
    const int id = AllocateUID();
    auto data = std::make_shared<EffectData>(path, position, id);
    data->cell = gridPos;
    data->SetDestoryTime(destoryTime);
    if (EffectGridItem) {
        if (ActorBase* actor = map.GetActorByGridPos(gridPos)) {
            engine::SceneObject* effect = data->effectObj.Get();
            engine::SceneObject* root = effect ? effect->Find("Root") : nullptr;
            if (root) {
                // DestoryEffect needs both the actor and its cell to undo this parenting.
                data->actor = &actor->sceneObject();
                data->gridPos = gridPos;
                actor->sceneObject().SetParent(root, false);
                actor->sceneObject().SetLocalPosition({0, 0, 0});
            } else {
                // Nothing to hold it: the actor stays on its cell.
                engine::Log::Error("特效没有Root节点,无法携带格子上的物体:" + path);
            }
        }
    }
    // Taken before the move empties `data`. The map owns the record, so the pointer is good only
    // until the effect ends.
    EffectData* raw = data.get();
    allEffecDic[id] = std::move(data);
    return raw;
}

bool EffectMgr::Carries(const engine::SceneObject* actor) const {
    // Effects that carry nothing hold an empty reference; without the null test, a null actor
    // would match them.
    for (const auto& [uid, data] : allEffecDic)
        if (actor && data->actor.Get() == actor) return true;
    return false;
}

void EffectMgr::DestoryEffect(EffectData* data) {
    if (!data) return;
    // Kept alive until the end of this call: the map may hold the last reference.
    std::shared_ptr<EffectData> keep;
    // The pointer is compared as well as the id, so another record under the same id is not
    // erased.
    if (auto it = allEffecDic.find(data->UID);
        it != allEffecDic.end() && it->second.get() == data) {
        keep = it->second;
        allEffecDic.erase(it);
    }
    // The actor must leave before Destory, since it sits under the copy and would be destroyed
    // with it.
    if (engine::SceneObject* actor = data->actor.Get(); actor && !actor->IsDestroying()) {
        const HexGameStarter* starter = HexGameStarter::GetInstance();
        actor->SetParent(starter ? starter->GridRoot.Get() : nullptr, false);
        actor->SetLocalPosition(Hex_MapMgr::Grid2WorldPos(data->gridPos));
    }
    data->Destory();
}

}  // namespace game
