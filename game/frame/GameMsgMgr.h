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
    /// Calls the listeners in list order, reading the count before each call, so handlers
    /// appended meanwhile are called too. An exception from a listener ends the dispatch
    /// and reaches the caller.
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
