#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/frame/BaseSingleton.h"

namespace engine {
class SceneObject;
}
namespace CsvHelper {
struct CsvAnimeData;
}

namespace game {

class ActorBase;

/// One running effect: the copy of its template and the actor it carries, if any.
class EffectData {
public:
    engine::Ref<engine::SceneObject> effectObj;
    int UID = 0;
    engine::Ref<engine::SceneObject> actor;  // carried while the effect plays
    engine::Int2 gridPos;
    std::string path;   // the template, for the runner's dump
    engine::Int2 cell;  // where it plays

    EffectData(const std::string& path, engine::Vec3 position, int id);
    /// A negative time keeps the effect until the scene ends.
    void SetDestoryTime(float time);
    void onWillDestory();
    void Destory();
};

/// Effects on cells: animation events place an effect for a set time, optionally carry the
/// occupant of the cell inside it, and fire follow-up grid events after their delays.
class EffectMgr : public game::BaseSingleton<EffectMgr> {
public:
    std::map<int, std::shared_ptr<EffectData>> allEffecDic;
    int curUID = 0;  // never reset: ids are unique for the whole run

    void Init() override;
    int AllocateUID() { return ++curUID; }
    void PlayAnimeEvent(const CsvHelper::CsvAnimeData& eventData, engine::Int2 gridPos);
    EffectData* PlayEffect(const std::string& path, engine::Int2 gridPos, float destoryTime,
                           bool EffectGridItem);
    void DestoryEffect(EffectData* data);
    /// Whether a running effect holds `actor` (it goes back to its cell when the effect ends).
    bool Carries(const engine::SceneObject* actor) const;

private:
    friend class game::BaseSingleton<EffectMgr>;
    EffectMgr() = default;
};

}  // namespace game
