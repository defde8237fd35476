#pragma once

#include <functional>
#include <vector>

#include "game/frame/BaseSingleton.h"
#include "game/frame/GameEvent.h"

namespace game {

/// One pending timer.
class TimerData {
public:
    TimerData(float time, std::function<void()> callback)
        : totalTime(time), callBack(std::move(callback)) {}
    void SetUID(int id) { uid = id; }

    float existTime = 0;  // seconds summed from frame times since registration
    float totalTime = 0;  // delay in seconds
    std::function<void()> callBack;
    int uid = 0;

private:
    friend class TimerMgr;
    unsigned m_tickedIn = 0;  // last tick that advanced it, so no tick advances it twice
};

/// One-shot callbacks on game time, advanced by the hex game's per-frame VeskUpdate.
class TimerMgr : public BaseSingleton<TimerMgr> {
public:
    void Init() override;
    /// Returns the new timer's id; ids are never reused within a run.
    int RegisterUpdateEvent(float time, std::function<void()> callBack);
    /// Removes by swapping with the last timer; an unknown id does nothing.
    void UnRegisterUpdateEvent(int eventId);
    /// An id without a timer.
    int AllocateUID();
    /// The VeskUpdate listener: `obj` holds the frame time as a float.
    void Update(float dt);

    int PendingCount() const { return static_cast<int>(UpdateList.size()); }

    std::vector<TimerData> UpdateList;

private:
    friend class BaseSingleton<TimerMgr>;
    TimerMgr() = default;

    int curTimerId = 0;
    unsigned m_tick = 0;
};

}  // namespace game
