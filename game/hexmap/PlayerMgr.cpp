#include "game/hexmap/PlayerMgr.h"

namespace game {

// Filled in with the subsystem; the start-up order already calls it.
void PlayerMgr::Init() {}

}  // namespace game
