/*
 * Forwards the text argument of an animation event unchanged to the message manager, as a
 * Global_Event or a Timeline_Stop.
 */
#include "game/story/StoryAnimationEvent.h"

#include "game/frame/GameMsgMgr.h"

namespace game {

void StoryAnimationEvent::SendEvent(const std::string& eventIds) {
    GameMsgMgr::GetInstance().DispatchEvent<GameEvent::Global_Event>(eventIds);
}

void StoryAnimationEvent::StopTimeline(const std::string& index) {
    GameMsgMgr::GetInstance().DispatchEvent<GameEvent::Timeline_Stop>(index);
}

}  // namespace game
