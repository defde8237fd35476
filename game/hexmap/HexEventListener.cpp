#include "game/hexmap/HexEventListener.h"

#include "game/frame/HexGameStarter.h"

namespace game {

void HexEventListener::Start() {
    if (HexGameStarter* starter = HexGameStarter::GetInstance())
        starter->EventListeners.Add(engine::Ref<HexEventListener>(this));
}

}  // namespace game
