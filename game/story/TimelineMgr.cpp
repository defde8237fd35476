#include "game/story/TimelineMgr.h"

namespace game {

// Filled in with the subsystem; the start-up order already calls it.
void TimelineMgr::Init() {}

}  // namespace game
