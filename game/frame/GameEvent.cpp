/*
 * Turns a bus key into its log name, using the enum value as table index; the names must therefore
 * stay in enum order.
 */
#include "game/frame/GameEvent.h"

namespace game {

std::string_view GameEventName(GameEvent key) {
    static constexpr std::string_view kNames[kGameEventCount] = {
        "VIDEO_PLAYEND",      "SELECT_OPTION",  "TIMELINE_END", "EVENT_Timeline_ShowGuide",
        "EVENT_Scene_Handle", "FightGame_End",  "Global_Event", "Timeline_Stop",
        "Talk_End",           "ResChanged",     "ClickEvent",   "VeskUpdate",
        "VeskFixUpdate",      "VeskLateUpdate",
    };
    const int i = static_cast<int>(key);
    // 9 gives "ResChanged"; 14 or -1 gives "Unknown".
    return i >= 0 && i < kGameEventCount ? kNames[i] : std::string_view("Unknown");
}

}  // namespace game
