#pragma once

namespace game {

/// Registers the fight's components, the unit template and the cut-scene track kinds.
void RegisterFightComponents();

}  // namespace game
