#pragma once

#include <string>
#include <string_view>

#include "engine/core/BoundHandler.h"
#include "engine/core/Math.h"

namespace game {

struct ResChangedData;

/// Keys of the global bus. Each member's payload type is in the table below it.
enum class GameEvent : int {
    VIDEO_PLAYEND = 0,             // name of the finished clip
    SELECT_OPTION = 1,             // chosen option
    TIMELINE_END = 2,              // no payload
    EVENT_Timeline_ShowGuide = 3,  // never posted
    EVENT_Scene_Handle = 4,        // never posted
    FightGame_End = 5,             // a button's number
    Global_Event = 6,              // event id
    Timeline_Stop = 7,             // continue-set index
    Talk_End = 8,                  // a button's number
    ResChanged = 9,                // the resource manager's one change record
    ClickEvent = 10,               // the tapped cell
    VeskUpdate = 11,               // seconds since the previous frame
    VeskFixUpdate = 12,            // never posted
    VeskLateUpdate = 13,           // never posted
};

constexpr int kGameEventCount = 14;

/// The member name, as log lines show it ("TIMELINE_END").
std::string_view GameEventName(GameEvent key);

/// The payload of an event that carries none.
struct NoPayload {
    bool operator==(const NoPayload&) const = default;
};

/// The payload type of each event, fixed here so that a poster or listener of the wrong
/// type does not compile.
template <GameEvent E>
struct GameEventPayload {
    using type = NoPayload;
};
template <>
struct GameEventPayload<GameEvent::VIDEO_PLAYEND> {
    using type = std::string;
};
template <>
struct GameEventPayload<GameEvent::SELECT_OPTION> {
    using type = int;
};
template <>
struct GameEventPayload<GameEvent::FightGame_End> {
    using type = int;
};
template <>
struct GameEventPayload<GameEvent::Global_Event> {
    using type = std::string;
};
template <>
struct GameEventPayload<GameEvent::Timeline_Stop> {
    using type = std::string;
};
template <>
struct GameEventPayload<GameEvent::Talk_End> {
    using type = int;
};
template <>
struct GameEventPayload<GameEvent::ResChanged> {
    using type = ResChangedData*;
};
template <>
struct GameEventPayload<GameEvent::ClickEvent> {
    using type = engine::Int2;
};
template <>
struct GameEventPayload<GameEvent::VeskUpdate> {
    using type = float;
};

template <GameEvent E>
using EventParam = typename GameEventPayload<E>::type;

/// A bus handler of event E: a receiver and one of its methods taking E's payload. Equal
/// when both the receiver and the method are equal.
///
///     GameMsgMgr::GetInstance().AddListener<GameEvent::VeskUpdate>(
///         FGEventDelegate<GameEvent::VeskUpdate>::Of<&TimerMgr::Update>(this));
template <GameEvent E>
using FGEventDelegate = engine::BoundHandler<const EventParam<E>&>;

}  // namespace game
