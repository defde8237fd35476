#pragma once

#include <array>
#include <optional>
#include <vector>

#include "game/frame/GameEvent.h"

namespace game {

/// The global event bus: synchronous, re-entrant, unlocked, main thread only.
/// Misuse (duplicates, unknown removals, dispatch of a key nobody registered) is logged
/// as an error line and otherwise ignored.
class GameMsgMgr {
public:
    static GameMsgMgr& GetInstance();

    void AddListener(GameEvent key, FGEventDelegate func);
    /// Removes every equal handler by moving the list's last one into its place.
    void RemoveListener(GameEvent key, FGEventDelegate func);
    /// Calls the listeners registered when the dispatch began, in list order, skipping any
    /// removed before its turn; listeners added meanwhile wait for the next dispatch. So a
    /// listener may remove itself (or add another) without making a neighbour miss the event
    /// or hear it twice. An exception from a listener ends the dispatch and reaches the caller.
    void DispatchEvent(GameEvent key, const EventParam& param = {});

    /// Listeners of a key now (0 for a key that never had a list).
    int ListenerCount(GameEvent key) const;

private:
    GameMsgMgr() = default;

    using List = std::vector<FGEventDelegate>;
    // A key gets its list at its first AddListener and keeps it, empty or not.
    std::array<std::optional<List>, kGameEventCount> eventDics;
};

}  // namespace game
