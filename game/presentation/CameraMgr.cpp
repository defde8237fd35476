#include "game/presentation/CameraMgr.h"

namespace game {

// Filled in with the subsystem; the start-up order already calls it.
void CameraMgr::Init() {}

}  // namespace game
