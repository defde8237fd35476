#include "game/presentation/SoundManager.h"

namespace HexProject {

// Filled in with the subsystem; the start-up order already calls it.
void SoundManager::Init() {}

}  // namespace HexProject
