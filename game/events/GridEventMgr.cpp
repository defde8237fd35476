#include "game/events/GridEventMgr.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/frame/HexGameStarter.h"

namespace game {

void GridEventMgr::Init() {
    HexGameStarter* starter = HexGameStarter::GetInstance();
    if (!starter) return;
    // A copy: an event may edit the starter's lists.
    const std::vector<int> events = starter->StartEvents;
    for (int id : events)
        DoEvent({0, 0}, id);
}

void GridEventMgr::DoEvent(engine::Int2 pos, int eventId) {
    engine::Log::Info("位置:" + pos.ToString() + " 执行:" + std::to_string(eventId));
}

}  // namespace game
