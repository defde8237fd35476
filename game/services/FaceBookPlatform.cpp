#include "game/services/FaceBookPlatform.h"

namespace game {

// Filled in with the subsystem; the start-up order already calls it.
void FaceBookPlatform::Init() {}

}  // namespace game
