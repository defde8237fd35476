#include "game/ui/UIMgr.h"

namespace game {

// Filled in with the subsystem; the start-up order already calls it.
void UIMgr::Init() {}

}  // namespace game
