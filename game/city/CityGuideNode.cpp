/*
 * Bridges the gap between a node's enter events and the moment its buildings can be found.
 * OnEnterConditionMet calls TryStart once; after a failure UpdateNode repeats it on each call, and
 * passes time to Tick only while nothing is being waited for.
 */
#include "game/city/CityGuideNode.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "game/city/SLG_GameMgr.h"
#include "game/city/SceneEventListener2.h"
#include "game/frame/GameMsgMgr.h"

namespace game {

void CityGuideNode::OnEnter() {
    // Cleared before the base call, so that a start made inside that call is not wiped afterwards.
    m_waitingForTarget = false;
    m_reported = false;
    ResetRunTime();
    BaseEventNode::OnEnter();
}

void CityGuideNode::OnEnterConditionMet() {
    if (TryStart()) return;
    m_waitingForTarget = true;
    m_failedFrame = engine::Time::frameCount();
}

void CityGuideNode::UpdateNode(float time) {
    // Also false before the first attempt, so a Tick must check for itself that work is under way.
    if (!m_waitingForTarget) {
        Tick(time);
        return;
    }
    if (TryStart()) {
        m_waitingForTarget = false;
        return;
    }
    // If the first try failed in frame 10, a retry in frame 10 stays silent and one failing in
    // frame 11 logs, once per entry.
    if (!m_reported && engine::Time::frameCount() > m_failedFrame) {
        m_reported = true;
        engine::Log::Error("城市引导节点 " + ToString() +
                           " 找不到建筑 id:" + std::to_string(m_missingId));
    }
}

engine::SceneObject* CityGuideNode::Target(int buildingId, const std::string& objectName) {
    engine::SceneObject* o = SLG_GameMgr::GetInstance().GetObjectById(buildingId, objectName);
    if (!o || o->IsDestroying() || !o->GetComponent<SceneEventListener2>()) {
        m_missingId = buildingId;
        return nullptr;
    }
    return o;
}

SceneEventListener2* CityGuideNode::ListenerOf(engine::SceneObject* building) {
    return building ? building->GetComponent<SceneEventListener2>() : nullptr;
}

void CityGuideNode::StopListening() {
    GameMsgMgr::GetInstance().RemoveListener<GameEvent::Global_Event>(
        FGEventDelegate<GameEvent::Global_Event>::Of<&CityGuideNode::OnGlobalEvent>(
            static_cast<BaseEventNode*>(this)));
}

}  // namespace game
