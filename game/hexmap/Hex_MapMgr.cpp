#include "game/hexmap/Hex_MapMgr.h"

namespace game {

// Filled in with the subsystem; the start-up order already calls it.
void Hex_MapMgr::Init() {}

}  // namespace game
