#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/frame/GameEvent.h"

namespace game {

/// The global event bus: synchronous, re-entrant, unlocked, main thread only. Keys are
/// template arguments, so each event's payload type is checked where it is posted and heard.
/// Misuse (duplicates, unknown removals, dispatch of a key nobody registered) is logged
/// as an error line and otherwise ignored.
class GameMsgMgr {
public:
    static GameMsgMgr& GetInstance();

    template <GameEvent E>
    void AddListener(FGEventDelegate<E> func) {
        auto& slot = Slot<E>();
        if (!slot) slot.emplace();
        if (std::find(slot->begin(), slot->end(), func) != slot->end()) {
            LogDuplicate(E);
            return;
        }
        slot->push_back(func);
    }

    /// Removes every equal handler by moving the list's last one into its place.
    template <GameEvent E>
    void RemoveListener(FGEventDelegate<E> func) {
        auto& slot = Slot<E>();
        if (!slot) {
            LogRemoveWithoutList();
            return;
        }
        auto& list = *slot;
        bool removed = false;
        for (size_t i = 0; i < list.size();) {
            if (list[i] == func) {
                list[i] = list.back();
                list.pop_back();
                removed = true;
                ++m_removals;
            } else {
                ++i;
            }
        }
        if (!removed) LogNotRegistered(E);
    }

    /// Calls the listeners registered when the dispatch began, in list order, skipping any
    /// removed before its turn; listeners added meanwhile wait for the next dispatch. So a
    /// listener may remove itself (or add another) without making a neighbour miss the event
    /// or hear it twice. An exception from a listener ends the dispatch and reaches the caller.
    template <GameEvent E>
    void DispatchEvent(const EventParam<E>& param = {}) {
        const auto& slot = Slot<E>();
        if (!slot) {
            LogDispatchWithoutList(E);
            return;
        }
        // A snapshot: removal swaps the last listener into the freed slot, so walking the live
        // list by position would skip that one and could reach listeners added meanwhile.
        // Membership is looked up only once some listener was removed meanwhile.
        const auto snapshot = *slot;
        const unsigned removalsBefore = m_removals;
        for (const auto& handler : snapshot) {
            if (m_removals != removalsBefore &&
                std::find(slot->begin(), slot->end(), handler) == slot->end())
                continue;
            handler(param);
        }
    }

    /// For a key known only when the game runs (a button's configured event): posts param
    /// when P is the key's payload type and returns true; otherwise posts nothing.
    template <class P>
    bool DispatchAs(GameEvent key, const P& param) {
        return [&]<size_t... I>(std::index_sequence<I...>) {
            bool posted = false;
            (TryDispatch<static_cast<GameEvent>(I)>(key, param, posted), ...);
            return posted;
        }
        (std::make_index_sequence<kGameEventCount>{});
    }

    /// Listeners of a key now (0 for a key that never had a list).
    int ListenerCount(GameEvent key) const {
        return [&]<size_t... I>(std::index_sequence<I...>) {
            int count = 0;
            ((I == static_cast<size_t>(key) && std::get<I>(eventDics)
                  ? count = static_cast<int>(std::get<I>(eventDics)->size())
                  : 0),
             ...);
            return count;
        }
        (std::make_index_sequence<kGameEventCount>{});
    }

private:
    GameMsgMgr() = default;

    template <GameEvent E>
    using List = std::vector<FGEventDelegate<E>>;

    // A key gets its list at its first AddListener and keeps it, empty or not.
    template <size_t... I>
    static auto ListsOf(std::index_sequence<I...>)
        -> std::tuple<std::optional<List<static_cast<GameEvent>(I)>>...>;
    using Lists = decltype(ListsOf(std::make_index_sequence<kGameEventCount>{}));

    template <GameEvent E>
    auto& Slot() {
        return std::get<static_cast<size_t>(E)>(eventDics);
    }

    template <GameEvent E, class P>
    void TryDispatch(GameEvent key, const P& param, bool& posted) {
        if constexpr (std::is_same_v<EventParam<E>, P>) {
            if (key == E) {
                DispatchEvent<E>(param);
                posted = true;
            }
        }
    }

    static void LogDuplicate(GameEvent key);
    static void LogRemoveWithoutList();
    static void LogNotRegistered(GameEvent key);
    static void LogDispatchWithoutList(GameEvent key);

    Lists eventDics;
    unsigned m_removals = 0;  // removals so far, on any key
};

}  // namespace game
