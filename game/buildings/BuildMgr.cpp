#include "game/buildings/BuildMgr.h"

namespace game {

// Filled in with the subsystem; the start-up order already calls it.
void BuildMgr::Init() {}

}  // namespace game
