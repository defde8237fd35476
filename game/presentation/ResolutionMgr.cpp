#include "game/presentation/ResolutionMgr.h"

namespace game {

// Filled in with the subsystem; the start-up order already calls it.
void ResolutionMgr::Init() {}

}  // namespace game
