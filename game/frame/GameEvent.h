#pragma once

#include <any>
#include <string_view>

#include "engine/core/BoundHandler.h"

namespace game {

/// Keys of the global bus. Payloads (the one object argument) are noted per member.
enum class GameEvent : int {
    VIDEO_PLAYEND = 0,             // std::string: name of the finished clip
    SELECT_OPTION = 1,             // int: chosen option
    TIMELINE_END = 2,              // empty
    EVENT_Timeline_ShowGuide = 3,  // never posted
    EVENT_Scene_Handle = 4,        // never posted
    FightGame_End = 5,             // int
    Global_Event = 6,              // std::string: event id
    Timeline_Stop = 7,             // std::string: continue-set index
    Talk_End = 8,                  // int
    ResChanged = 9,                // pointer to the resource manager's change record
    ClickEvent = 10,               // engine::Int2: the tapped cell
    VeskUpdate = 11,               // float: seconds since the previous frame
    VeskFixUpdate = 12,            // never posted
    VeskLateUpdate = 13,           // never posted
};

constexpr int kGameEventCount = 14;

/// The member name, as log lines show it ("TIMELINE_END").
std::string_view GameEventName(GameEvent key);

/// The payload of a bus event: empty for null, otherwise one boxed value.
using EventParam = std::any;

/// A bus handler: a receiver and one of its methods taking the payload. Equal when both
/// the receiver and the method are equal.
///
///     GameMsgMgr::GetInstance().AddListener(GameEvent::VeskUpdate,
///                                           FGEventDelegate::Of<&TimerMgr::Update>(this));
using FGEventDelegate = engine::BoundHandler<const EventParam&>;

}  // namespace game
