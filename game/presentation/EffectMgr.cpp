#include "game/presentation/EffectMgr.h"

namespace game {

// Filled in with the subsystem; the start-up order already calls it.
void EffectMgr::Init() {}

}  // namespace game
