#include "game/events/ResourceMgr.h"

namespace game {

// Filled in with the subsystem; the start-up order already calls it.
void ResourceMgr::Init() {}

}  // namespace game
