#include "game/buildings/PreBuildMgr.h"

namespace game {

// Filled in with the subsystem; the start-up order already calls it.
void PreBuildMgr::Init() {}

}  // namespace game
