#include "game/frame/TimerMgr.h"

#include "engine/core/Log.h"
#include "game/frame/GameMsgMgr.h"

namespace game {

void TimerMgr::Init() {
    GameMsgMgr::GetInstance().AddListener<GameEvent::VeskUpdate>(
        FGEventDelegate<GameEvent::VeskUpdate>::Of<&TimerMgr::Update>(this));
    UpdateList.clear();
    curTimerId = 0;
}

int TimerMgr::RegisterUpdateEvent(float time, std::function<void()> callBack) {
    const int id = ++curTimerId;
    TimerData data(time, std::move(callBack));
    data.SetUID(id);
    data.m_tickedIn = m_tick;  // registered during a tick: first ticked by the next one
    UpdateList.push_back(std::move(data));
    return id;
}

void TimerMgr::UnRegisterUpdateEvent(int eventId) {
    for (size_t i = 0; i < UpdateList.size(); ++i) {
        if (UpdateList[i].uid != eventId) continue;
        std::swap(UpdateList[i], UpdateList.back());
        UpdateList.pop_back();
        return;
    }
}

int TimerMgr::AllocateUID() {
    return ++curTimerId;
}

void TimerMgr::Update(float dt) {
    const unsigned tick = ++m_tick;
    // From the last timer down; callbacks may register (appended, ticked next time) or
    // cancel timers, so the index is checked against the live size at every step.
    for (size_t i = UpdateList.size(); i-- > 0;) {
        if (i >= UpdateList.size()) continue;
        TimerData& timer = UpdateList[i];
        if (timer.m_tickedIn >= tick) continue;  // new this tick, or moved by a cancel
        timer.m_tickedIn = tick;
        timer.existTime += dt;
        if (timer.existTime < timer.totalTime) continue;
        const int uid = timer.uid;
        std::function<void()> callBack = timer.callBack;  // the list may change under it
        if (callBack) callBack();
        for (size_t j = 0; j < UpdateList.size(); ++j) {
            if (UpdateList[j].uid == uid) {
                UpdateList.erase(UpdateList.begin() + static_cast<std::ptrdiff_t>(j));
                break;
            }
        }
    }
}

}  // namespace game
